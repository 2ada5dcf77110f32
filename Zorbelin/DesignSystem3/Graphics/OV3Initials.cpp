/*
 * Splits a name into the characters a reader sees and picks the first one and the next letter
 * after it.
 */
#include "DesignSystem3/Graphics/OV3Initials.h"

#include <QList>
#include <QTextBoundaryFinder>

#include <vector>

namespace
{

std::vector<QString> graphemes(const QString& text)
{
    std::vector<QString> result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    // Each round cuts out the text between two boundaries; -1 comes after the last, so an empty
    // text gives an empty list.
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        result.push_back(text.mid(start, end - start));
        start = end;
    }
    return result;
}

bool isLetter(const QString& grapheme)
{
    // Only the first code point is judged, so a letter followed by combining marks still counts.
    return !grapheme.isEmpty() && QChar::isLetter(grapheme.toUcs4().value(0));
}

} // namespace

QString ov3Initials(const QString& name)
{
    const auto characters = graphemes(name.trimmed());
    if (characters.empty())
        return QStringLiteral("?");
    QString result = characters.front().toUpper();
    for (auto it = characters.begin() + 1; it != characters.end(); ++it) {
        if (isLetter(*it))
            return result + it->toLower();
    }
    return result;
}
