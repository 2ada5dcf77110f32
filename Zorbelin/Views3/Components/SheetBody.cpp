#include "Views3/Components/SheetBody.h"

#include "DesignSystem3/Theme/OV3Palette.h"

#include <QFrame>
#include <QScrollArea>

namespace SheetBody
{

QScrollArea* scrollArea(QWidget* content)
{
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // No stop of its own in the Tab chain: it draws no focus ring, so the keyboard would
    // seem lost between the sheet's controls.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(content);
    // The scroll area turns filling on for what it holds.
    content->setAutoFillBackground(false);
    return scroll;
}

QFrame* divider(double opacity)
{
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    QColor colour = OV3::Palette::lineGlass();
    colour.setAlphaF(float(colour.alphaF() * opacity));
    palette.setColor(QPalette::Window, colour);
    line->setPalette(palette);
    return line;
}

} // namespace SheetBody
