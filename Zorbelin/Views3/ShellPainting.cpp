/*
 * Makes the fonts, labels, buttons and sheet background that the shell's widgets share, with
 * colours from the palette. Text too long for its place goes through two stages: shrunkToFit
 * scales the font down to a floor, and drawFittedLine then elides what still sticks out.
 */
#include "Views3/ShellPainting.h"

#include "DesignSystem3/Theme/OV3Font.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <algorithm>

namespace ShellPainting
{

QFont font(double pointSize, QFont::Weight weight)
{
    return OV3Fonts::system(pointSize, weight).font;
}

QFont shrunkToFit(const QFont& face, const QString& text, double width, double minimumScale)
{
    const double natural = QFontMetricsF(face).horizontalAdvance(text);
    // A text without any advance must leave here even if the width is negative, since the advance
    // is the divisor below.
    if (natural <= width || natural <= 0)
        return face;
    QFont smaller = face;
    // With a floor of 0.85, a text 200 wide gets the factor 0.9 in a width of 180, but 0.85 and
    // not 0.5 in a width of 100. The face must have a point size: one set in pixels reports -1
    // here.
    smaller.setPointSizeF(face.pointSizeF() * std::max(minimumScale, width / natural));
    return smaller;
}

void drawFittedLine(QPainter& painter, const QRectF& rect, const QFont& face, const QString& text)
{
    const QFont fitted = shrunkToFit(face, text, rect.width(), 0.85);
    painter.setFont(fitted);
    const QString shown = QFontMetricsF(fitted).elidedText(text, Qt::ElideRight, rect.width());
    painter.drawText(rect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
}

QLabel* plainLabel(const QString& text, const QFont& face, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(face);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

QPushButton* button(const QString& title, bool primary, QWidget* parent)
{
    auto* push = new QPushButton(title, parent);
    push->setFont(font(13, QFont::DemiBold));
    push->setCursor(Qt::PointingHandCursor);
    push->setMinimumHeight(34);
    const QColor fill = primary ? OV3::Palette::blue() : OV3::Palette::glassSoft();
    // HexArgb carries the alpha into the style sheet; the plain name() used for the ink leaves it
    // out.
    push->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3;"
                       " border-radius: 10px; padding: 6px 16px; }"
                       "QPushButton:disabled { color: %4; }")
            .arg(fill.name(QColor::HexArgb), OV3::Palette::ink().name(),
                OV3::Palette::lineGlass().name(QColor::HexArgb),
                OV3::Palette::ink3().name(QColor::HexArgb)));
    return push;
}

void drawSheetPanel(QPainter& painter, const QRect& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Half a pixel in on each side centres the 1 wide pen on whole pixels, so the straight edges
    // stay sharp and inside rect.
    shape.addRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    painter.fillPath(shape, OV3::Palette::windowBgEnd());
    painter.setPen(QPen(OV3::Palette::lineGlass(), 1));
    painter.drawPath(shape);
    painter.restore();
}

} // namespace ShellPainting
