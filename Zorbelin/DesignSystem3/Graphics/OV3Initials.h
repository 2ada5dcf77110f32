#pragma once

#include <QString>

// The one or two characters an object's initials tile shows: the first character of the
// trimmed name upper-cased, then the first later letter lower-cased ("Safari" → "Sa",
// "1Password 7" → "1p", "42" → "4"); "?" for a blank name. Characters are what a reader
// sees as one (grapheme clusters), never halves of a surrogate pair.
QString ov3Initials(const QString& name);
