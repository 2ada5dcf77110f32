/*
 * Counts the steps a grapheme boundary finder makes through the text, none when empty.
 */
#include "Foundation/PerceivedLength.h"

#include <QTextBoundaryFinder>

qsizetype perceivedLength(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}
