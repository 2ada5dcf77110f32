#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>

class QPainter;

// How one glass surface is painted: an opaque fill, a hairline inside the outline, an
// optional white highlight fading down from the top edge, and a drop shadow.
struct OV3GlassLook {
    QColor fill;
    QColor stroke;
    // White opacity of the top highlight; 0 draws none.
    qreal highlight = 0;
    QColor shadow;
    qreal shadowRadius = 0;
    QPointF shadowOffset;

    // The glass card of lists, notices and most cards.
    static OV3GlassLook card();
    // The floating action bar of the cleaning screens.
    static OV3GlassLook footer();
    // The card that is one button, at rest or hovered.
    static OV3GlassLook taskCard(bool hovered);
    // The toast card.
    static OV3GlassLook toast();

    // How far the shadow reaches beyond the body on each side, rounded up.
    int shadowMargin() const;
    // Shadow and fill of a body of the given corner radius.
    void paintBackground(QPainter& painter, const QRectF& body, qreal radius) const;
    // The same from a picture kept at the pixels it is shown at, for a surface that stays
    // still while something moves over it (the home's floating orb): its shadow is blended
    // from stretched pieces, which a frame would otherwise blend again.
    void paintStillBackground(QPainter& painter, const QRectF& body, qreal radius) const;
    // The hairline and the highlight, laid inside the outline so the surface never grows.
    void paintBorder(QPainter& painter, const QRectF& body, qreal radius) const;
};
