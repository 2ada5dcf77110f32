#pragma once

#include <QString>

// What the progress ring draws, shows and speaks for a progress value.
namespace OV3RingValues
{

// The progress clamped to 0…1; a value that is not a number draws as 0.
double drawn(double progress);
// The pill's text: the drawn share rounded to a whole per cent ("46 %").
QString pillText(double progress);
// The spoken value: the drawn share's whole per cents, truncated ("45 procent" for 0.456).
QString spokenValue(double progress);

} // namespace OV3RingValues
