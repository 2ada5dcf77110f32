#pragma once

#include "Foundation/OV3Nouns.h"

#include <QString>

// The Polish form of a noun after a count, without the count: `one` after 1, `few` after
// numbers ending in 2, 3 or 4 except 12 to 14, `many` otherwise (negative numbers and 0
// included). For texts that write the count themselves.
QString ov3PluralForm(qint64 n, const QString& one, const QString& few, const QString& many);
QString ov3PluralForm(qint64 n, const OV3Noun& noun);
