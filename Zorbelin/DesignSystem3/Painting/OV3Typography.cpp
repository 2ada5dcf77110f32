/*
 * Rewrites some plain spaces as no-break spaces in a copy of the text, judging each by the
 * character before it.
 */
#include "DesignSystem3/Painting/OV3Typography.h"

namespace
{

bool isOneLetterWord(QChar letter)
{
    static const QString words = QStringLiteral("wziouaWZIOUA");
    return words.contains(letter);
}

// A word starts after whitespace, at the start, or after an opening mark ("(w", "„i").
bool startsWord(const QString& text, qsizetype at)
{
    if (at == 0)
        return true;
    const QChar before = text.at(at - 1);
    return before.isSpace() || before.category() == QChar::Punctuation_Open
        || before.category() == QChar::Punctuation_InitialQuote || before == QLatin1Char('"');
}

} // namespace

namespace OV3Typography
{

QString withPolishBreaks(const QString& text)
{
    QString bound = text;
    // Both neighbours of a position must exist, so texts under three characters come back
    // unchanged.
    for (qsizetype at = 1; at + 1 < bound.size(); ++at) {
        if (bound.at(at) != QLatin1Char(' ') || bound.at(at + 1).isSpace())
            continue;
        const QChar before = bound.at(at - 1);
        const bool afterNumber = before.isDigit();
        // Earlier replacements still count as whitespace for startsWord: in "a i b" the first
        // space is joined, then the second as well.
        const bool afterOneLetter = isOneLetterWord(before) && startsWord(bound, at - 1);
        if (afterNumber || afterOneLetter)
            bound[at] = QChar(0x00A0);
    }
    return bound;
}

} // namespace OV3Typography
