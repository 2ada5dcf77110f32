/*
 * Fits one sentence into the widget's current width. wrap() breaks the text for a given font,
 * fittedPoints() tries smaller sizes until two lines are enough, and lines() elides what still
 * does not fit. Nothing is cached: each paint repeats the search, so a resize needs no extra
 * bookkeeping.
 */
#include "Views3/Screens/Onboarding/GuideInstructionText.h"

#include "DesignSystem3/Painting/OV3Typography.h"
#include "DesignSystem3/Theme/OV3Fonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace
{

constexpr int maximumLines = 2;
constexpr double smallestScale = 0.8;

} // namespace

GuideInstructionText::GuideInstructionText(const QString& text, double points, QWidget* parent)
    : QWidget(parent)
    , text_(text)
    , points_(points)
{
    setAccessibleName(text_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QFont GuideInstructionText::fontAt(double points) const
{
    return OV3Fonts::system(points, QFont::DemiBold).font;
}

QStringList GuideInstructionText::wrap(const QFont& font, double width) const
{
    QTextLayout layout(OV3Typography::withPolishBreaks(text_), font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList result;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Line positions found in the prepared string are used to cut the original text_, so
        // withPolishBreaks must keep every character at its index.
        result.append(text_.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return result;
}

// From 15 points the sizes tried are 15, 14.5 and so on down to 12. The 1e-9 keeps rounding from
// skipping that last size, which is also the result when nothing fits.
double GuideInstructionText::fittedPoints() const
{
    // Half-point steps are fine enough for the eye and keep the search short.
    for (double points = points_; points >= points_ * smallestScale - 1e-9; points -= 0.5) {
        if (wrap(fontAt(points), width()).size() <= maximumLines)
            return points;
    }
    return points_ * smallestScale;
}

QStringList GuideInstructionText::lines() const
{
    const QFont font = fontAt(fittedPoints());
    QStringList all = wrap(font, width());
    if (all.size() <= maximumLines)
        return all;
    // Keeps the first line and elides all the others as one: lines A, B and C become A and a
    // shortened "B C".
    QStringList kept = all.mid(0, maximumLines - 1);
    const QString rest = all.mid(maximumLines - 1).join(QLatin1Char(' '));
    kept.append(QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width()));
    return kept;
}

QSize GuideInstructionText::sizeHint() const
{
    const QFontMetricsF metrics(fontAt(points_));
    // Asks for the unwrapped width at full size, but always for two lines of height, so shrinking
    // the font never changes the row's height.
    return QSize(int(std::ceil(metrics.horizontalAdvance(text_))),
        int(std::ceil(metrics.lineSpacing() * maximumLines)));
}

QSize GuideInstructionText::minimumSizeHint() const
{
    // Zero width lets a layout squeeze the text, which is what makes wrapping and shrinking
    // happen.
    return QSize(0, sizeHint().height());
}

void GuideInstructionText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = fontAt(fittedPoints());
    const QFontMetricsF metrics(font);
    const QStringList shown = lines();
    painter.setFont(font);
    painter.setPen(Qt::white);
    // drawText takes a baseline, hence the ascent. For height 40, spacing 18, ascent 14 and two
    // lines, y starts at (40 - 36) / 2 + 14 = 16, then 34.
    double y = (height() - metrics.lineSpacing() * shown.size()) / 2 + metrics.ascent();
    for (const QString& line : shown) {
        painter.drawText(QPointF(0, y), line);
        y += metrics.lineSpacing();
    }
}
