/*
 * Draws the two dashed signs of a drag over the screen: a frame to lay over other content and the
 * empty screen's glass card. Neither runs an animation or handles drag events here; the caller
 * feeds in an opacity or a progress, and the painting works from the stored value.
 */
#include "Views3/Screens/Shredder/ShredDropZone.h"

#include "DesignSystem3/Graphics/SymbolGlyph.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "DesignSystem3/Theme/OV3Theme.h"

#include <QPainter>
#include <QPainterPath>

namespace
{

QColor dropAccent()
{
    return OV3::a1(OV3::Theme::shredder);
}

QPen dropDashedPen(const QColor& color)
{
    QPen pen(color, 2);
    pen.setDashPattern({ 4, 3 }); // 8 on, 6 off at a width of 2
    return pen;
}

} // namespace

ShredDropFrame::ShredDropFrame(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("drop-frame"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Starts hidden; setOpacity does not show it, so the caller has to.
    hide();
}

void ShredDropFrame::setOpacity(qreal opacity)
{
    opacity_ = opacity;
    update();
}

void ShredDropFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(opacity_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(dropDashedPen(dropAccent()));
    painter.drawPath(OV3Shapes::continuousRect(QRectF(rect()).adjusted(1, 1, -1, -1), 26));
}

ShredDropZone::ShredDropZone()
    : OV3GlassCard(26, 24)
{
    setObjectName(QStringLiteral("drop-zone"));
    setMinimumHeight(340);
}

void ShredDropZone::setTargeted(bool targeted, qreal progress)
{
    // Compared before targeted_ is overwritten, so the glyph is recoloured once per flip rather
    // than at each step of progress. A null symbol_ is skipped.
    if (targeted != targeted_ && symbol_)
        symbol_->setSymbol(symbol_->symbol(), targeted ? dropAccent() : OV3::Palette::ink3());
    targeted_ = targeted;
    if (progress == progress_)
        return;
    progress_ = progress;
    setTint(OV3::withOpacity(dropAccent(), 0.07 * progress));
    update();
}

void ShredDropZone::paintEvent(QPaintEvent* event)
{
    OV3GlassCard::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The white border gives way to the accent's as the files come over it.
    const QPainterPath border
        = OV3Shapes::continuousRect(QRectF(rect()).adjusted(1, 1, -1, -1), 26);
    // The two borders cross-fade: at a progress of 0.25 the white one is drawn at 0.75 and the
    // accent one at 0.25.
    painter.setOpacity(1 - progress_);
    painter.setPen(dropDashedPen(OV3::rgb(255, 255, 255, 0.325)));
    painter.drawPath(border);
    painter.setOpacity(progress_);
    painter.setPen(dropDashedPen(dropAccent()));
    painter.drawPath(border);
}
