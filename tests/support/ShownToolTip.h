#pragma once

#include <QString>
#include <QTextDocument>

// What a tooltip shows for its text: a text that looks like markup is rendered as rich
// text, everything else as it is written.
inline QString shownToolTip(const QString& toolTip)
{
    if (!Qt::mightBeRichText(toolTip))
        return toolTip;
    QTextDocument document;
    document.setHtml(toolTip);
    return document.toPlainText();
}
