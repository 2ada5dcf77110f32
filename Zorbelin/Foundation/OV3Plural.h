#pragma once

#include "Foundation/OV3Nouns.h"

#include <QString>

// A count followed by the Polish form of the counted noun: `one` after 1 ("plik"), `few`
// after numbers ending in 2, 3 or 4 except 12 to 14 ("pliki"), `many` otherwise ("plików"),
// negative numbers included. The count is written as OV3::Format::count writes it.
QString ov3Plural(qint64 n, const QString& one, const QString& few, const QString& many);
QString ov3Plural(qint64 n, const OV3Noun& noun);
