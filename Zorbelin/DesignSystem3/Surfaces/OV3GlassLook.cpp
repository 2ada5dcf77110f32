/*
 * Holds the preset looks and paints them in two separate steps, background and border, so that a
 * caller can put content between the two. The background can be drawn directly or through a cached
 * picture, and both ways run the same painting code. shadowMargin tells how much room the shadow
 * needs, for the cached picture as well as for callers that reserve space around a body.
 */
#include "DesignSystem3/Surfaces/OV3GlassLook.h"

#include "DesignSystem3/Painting/OV3Blur.h"
#include "DesignSystem3/Painting/OV3DevicePicture.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

OV3GlassLook OV3GlassLook::card()
{
    return { OV3::Palette::glass(), OV3::Palette::line(), 0.08, OV3::rgb(0, 0, 0, 0.35), 15,
        { 0, 5 } };
}

OV3GlassLook OV3GlassLook::footer()
{
    return { OV3::Palette::glassStrong(), OV3::Palette::lineGlass(), 0, OV3::rgb(0, 0, 0, 0.6), 20,
        { 0, 7 } };
}

OV3GlassLook OV3GlassLook::taskCard(bool hovered)
{
    if (hovered)
        return { OV3::Palette::glass(), OV3::Palette::lineGlass(), 0.10, OV3::rgb(0, 0, 0, 0.6), 22,
            { 0, 9 } };
    return { OV3::Palette::glass(), OV3::Palette::line(), 0.08, OV3::rgb(0, 0, 0, 0.4), 13,
        { 0, 8 } };
}

OV3GlassLook OV3GlassLook::toast()
{
    return { OV3::Palette::glassStrong(), OV3::Palette::lineGlass(), 0, OV3::rgb(0, 0, 0, 0.6), 20,
        { 0, 8 } };
}

int OV3GlassLook::shadowMargin() const
{
    // A fully transparent shadow needs no room, whatever its radius and offset.
    if (shadow.alpha() == 0)
        return 0;
    const qreal reach = OV3Blur::shadowReach(shadowRadius);
    // One margin serves all four sides, so the larger offset is added everywhere: for an offset of
    // (0, 7) it is the blur's reach plus 7, even above the body.
    return int(std::ceil(reach + std::max(std::abs(shadowOffset.x()), std::abs(shadowOffset.y()))));
}

void OV3GlassLook::paintBackground(QPainter& painter, const QRectF& body, qreal radius) const
{
    OV3Blur::drawRoundedRectShadow(painter, body, radius, shadow, shadowRadius, shadowOffset);
    painter.fillPath(OV3Shapes::continuousRect(body, radius), fill);
}

void OV3GlassLook::paintStillBackground(QPainter& painter, const QRectF& body, qreal radius) const
{
    const int margin = shadowMargin();
    QString look = QStringLiteral("glass");
    // The key carries the values paintBackground takes from the look, and the radius. Stroke and
    // highlight stay out because they are painted in paintBorder; a new value used by the
    // background has to be added here, or a stale picture could be shown.
    OV3DevicePicture::appendToKey(look,
        { double(fill.rgba()), double(shadow.rgba()), shadowRadius, shadowOffset.x(),
            shadowOffset.y(), radius });
    OV3DevicePicture::drawCached(painter, body.adjusted(-margin, -margin, margin, margin), look,
        [&](QPainter& p) { paintBackground(p, body, radius); });
}

void OV3GlassLook::paintBorder(QPainter& painter, const QRectF& body, qreal radius) const
{
    const QRectF inset = OV3Shapes::insetForStroke(body, 1);
    // Half the pen's width comes off the radius, held at 0 for radii below 0.5.
    const QPainterPath outline = OV3Shapes::continuousRect(inset, std::max<qreal>(0, radius - 0.5));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(stroke, 1));
    painter.drawPath(outline);
    if (highlight > 0) {
        // Runs over the body's full height: a highlight of 0.08 has faded to 0.04 halfway down.
        QLinearGradient gradient(body.topLeft(), body.bottomLeft());
        gradient.setColorAt(0, OV3::rgb(255, 255, 255, highlight));
        gradient.setColorAt(1, OV3::rgb(255, 255, 255, 0));
        painter.setPen(QPen(QBrush(gradient), 1));
        painter.drawPath(outline);
    }
    painter.restore();
}
