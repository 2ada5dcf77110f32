/*
 * Wraps and paints text without keeping any line breaks. layoutLines() breaks the text for a given
 * width, and the height, the line count and the painting all go through it, so the measured lines
 * are the drawn ones. A new text or a new width therefore needs no cache cleared.
 */
#include "Views3/Screens/Onboarding/ObText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

ObText::ObText(const QString& text, Style style, QWidget* parent)
    : QWidget(parent)
    , text_(text)
    , style_(std::move(style))
{
    setAccessibleName(text_);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ObText::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    setAccessibleName(text_);
    // The new text may wrap onto another number of lines, so the layout has to ask for the height
    // again; a repaint alone would keep the old one.
    updateGeometry();
    update();
}

double ObText::lineHeight() const
{
    return QFontMetricsF(style_.font).lineSpacing() + style_.lineSpacing;
}

QList<ObText::Line> ObText::layoutLines(double width) const
{
    QTextLayout layout(text_, style_.font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<Line> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Zero or negative widths are raised to 1, so the breaking has some room to work with.
        line.setLineWidth(std::max(1.0, width));
        lines.append({ line.textStart(), line.textLength(), line.naturalTextWidth() });
    }
    layout.endLayout();
    return lines;
}

int ObText::lineCount() const
{
    return int(layoutLines(width()).size());
}

int ObText::heightForWidth(int width) const
{
    // The added spacing lies only between lines: three lines of 16 with 4 added give 3 × 20 − 4 =
    // 56.
    const qsizetype lines = std::max<qsizetype>(1, layoutLines(width).size());
    return int(std::ceil(lines * lineHeight() - style_.lineSpacing));
}

QSize ObText::sizeHint() const
{
    const int width = int(std::ceil(QFontMetricsF(style_.font).horizontalAdvance(text_)));
    return { width, heightForWidth(width) };
}

QSize ObText::minimumSizeHint() const
{
    // Layouts ask heightForWidth() for the real height; one line is the least in any width.
    return { 0, int(std::ceil(QFontMetricsF(style_.font).lineSpacing())) };
}

void ObText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(style_.font);
    painter.setPen(style_.colour);
    const QFontMetricsF metrics(style_.font);
    double y = metrics.ascent();
    for (const Line& line : layoutLines(width())) {
        const QString part = text_.mid(line.start, line.length);
        // The space at a wrap belongs to the line before it; left in, it would push centred and
        // right-aligned lines off their place.
        const QString shown = part.trimmed();
        const double drawnWidth = metrics.horizontalAdvance(shown);
        double x = 0;
        if (style_.alignment & Qt::AlignHCenter)
            x = (width() - drawnWidth) / 2;
        else if (style_.alignment & Qt::AlignRight)
            x = width() - drawnWidth;
        painter.drawText(QPointF(x, y), shown);
        y += lineHeight();
    }
}
