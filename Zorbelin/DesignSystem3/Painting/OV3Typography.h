#pragma once

#include <QString>

// Polish line breaking: a number keeps the word after it (its unit: "15,5 MB", "9 %"), and a
// one-letter word (w, z, i, o, u, a) never ends a line, so it goes down with the next word.
// Every view that wraps text lays it out through this; the text keeps its length, each
// joining space becoming a no-break space, so positions in it stay valid.
namespace OV3Typography
{

QString withPolishBreaks(const QString& text);

} // namespace OV3Typography
