/*
 * Splits a text in one pass, with one newline test shared by both functions.
 */
#include "Foundation/TextLines.h"

bool isNewlineCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

QStringList splitAtNewlines(const QString& text, Qt::SplitBehavior behavior)
{
    QStringList lines;
    qsizetype start = 0;
    // Runs one step past the last character so that the end closes a line too: "a\n" gives "a"
    // and, with empty parts kept, "".
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isNewlineCharacter(text.at(i)))
            continue;
        if (behavior == Qt::KeepEmptyParts || i > start)
            lines.append(text.mid(start, i - start));
        start = i + 1;
    }
    return lines;
}
