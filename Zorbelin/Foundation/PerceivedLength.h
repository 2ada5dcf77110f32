#pragma once

#include <QString>

// The length of a text in characters as a reader sees them (grapheme clusters), not in
// UTF-16 units: "é" written as "e" and a combining accent is one, and so is an emoji.
qsizetype perceivedLength(const QString& text);
