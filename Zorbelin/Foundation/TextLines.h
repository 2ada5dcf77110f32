#pragma once

#include <QString>
#include <QStringList>

// The lines of a text split at every newline character (line feed, vertical tab, form feed,
// carriage return, next line, the line and paragraph separators), each one a break of its
// own: a carriage return followed by a line feed ends two lines, the second empty.
QStringList splitAtNewlines(const QString& text, Qt::SplitBehavior behavior);
// Whether the character is one of those newline characters.
bool isNewlineCharacter(QChar c);
