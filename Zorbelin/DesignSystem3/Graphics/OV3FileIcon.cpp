/*
 * Draws a file-kind tile whose label and shadow may reach outside the widget's own square. The
 * widget keeps its fixed size, and overflow_ is told by overflowFor how much room is needed around
 * it. The setters change the stored label or style and pass the change on to overflow_, which
 * calls the static paint with the current values.
 */
#include "DesignSystem3/Graphics/OV3FileIcon.h"

#include "DesignSystem3/Painting/OV3Accessible.h"
#include "DesignSystem3/Painting/OV3Blur.h"
#include "DesignSystem3/Painting/OV3OffscreenLayer.h"
#include "DesignSystem3/Painting/OV3Overflow.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Theme/OV3Fonts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace
{

constexpr qreal corner = 11;
constexpr qreal shadowRadius = 6;
constexpr qreal shadowDrop = 3;

// Used for measuring as well as for drawing, so the margins fit the text as it is really set,
// letter spacing included.
QFont labelFont()
{
    QFont font = OV3Fonts::system(10, QFont::ExtraBold).font;
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    return font;
}

// The light rim along the top: the outline, faded out towards the vertical centre.
QImage rim(const QRectF& rect, const QPainterPath& shape, qreal ratio)
{
    // The layer has only the size of rect, so rect and shape must start at the origin.
    QImage layer = OV3OffscreenLayer::make(rect.size(), ratio);
    QPainter painter(&layer);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(shape, QPen(QColor(255, 255, 255, 89), 1));
    QLinearGradient mask(rect.topLeft(), QPointF(rect.left(), rect.center().y()));
    mask.setStops({ { 0, QColor(255, 255, 255, 255) }, { 1, QColor(255, 255, 255, 0) } });
    // Keeps the stroke's colour and multiplies its alpha by the mask's: all of it at the top edge,
    // none from the centre down.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.fillRect(rect, mask);
    return layer;
}

} // namespace

OV3FileIcon::OV3FileIcon(const QString& label, OV3::FileIconStyle style, QWidget* parent)
    : QWidget(parent)
    , label_(label)
    , style_(style)
{
    setFixedSize(sizeHint());
    ov3MarkDecorative(this);
    overflow_ = new OV3Overflow(this, overflowFor(label_),
        [this](QPainter& painter, const QRectF& body) { paint(painter, body, label_, style_); });
}

void OV3FileIcon::setLabel(const QString& label)
{
    label_ = label;
    // The new label may be wider than the last one, so the room at the sides is measured again.
    overflow_->setMargins(overflowFor(label_));
}

void OV3FileIcon::setStyle(OV3::FileIconStyle style)
{
    style_ = style;
    overflow_->update();
}

QSize OV3FileIcon::sizeHint() const
{
    return { side, side };
}

QMargins OV3FileIcon::overflowFor(const QString& label) const
{
    const int reach = int(std::ceil(OV3Blur::shadowReach(shadowRadius)));
    // A label wider than the tile runs out over both sides.
    const qreal text = QFontMetricsF(labelFont()).horizontalAdvance(label);
    // A text 70 wide on the 40-point tile runs out by 15 on each side and gets 16. For a short
    // label this number is negative and the shadow's reach decides.
    const int sideways = std::max(reach, int(std::ceil((text - side) / 2)) + 1);
    // The shadow is moved down, so only the bottom needs the extra 3.
    return { sideways, reach, sideways, reach + int(shadowDrop) };
}

void OV3FileIcon::paint(
    QPainter& painter, const QRectF& rect, const QString& label, OV3::FileIconStyle style)
{
    const qreal ratio = OV3OffscreenLayer::pixelRatio(painter);
    const QRectF tile(QPointF(), rect.size());
    const QPainterPath shape = OV3Shapes::continuousRect(tile, corner);
    const auto [first, second] = OV3::gradient(style);
    const QFont font = labelFont();
    const qreal textWidth = QFontMetricsF(font).horizontalAdvance(label);
    // The same overhang as in overflowFor, but never below 0. With a text of 70 it is 16, so the
    // group becomes 72 wide and holds the whole label.
    const qreal spill = std::max(0.0, std::ceil((textWidth - tile.width()) / 2) + 1);

    QImage group = OV3OffscreenLayer::make(QSizeF(tile.width() + 2 * spill, tile.height()), ratio);
    {
        QPainter p(&group);
        p.setRenderHint(QPainter::Antialiasing);
        // From here on the tile starts at x 0 again, and the left overhang lies at negative x.
        p.translate(spill, 0);
        QLinearGradient fill(tile.topLeft(), tile.bottomRight());
        fill.setStops({ { 0, first }, { 1, second } });
        p.fillPath(shape, fill);
        p.drawImage(QPointF(), rim(tile, shape, ratio));
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(tile.adjusted(-spill, 0, spill, 0), Qt::AlignCenter | Qt::TextSingleLine, label);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn first and from the tile's outline alone, so it lies under the group and the label
    // casts no shadow.
    OV3Blur::drawShadow(painter, shape.translated(rect.topLeft()), QColor(0, 0, 0, 77),
        shadowRadius, QPointF(0, shadowDrop));
    // Moved left by the overhang, so that the tile within the group lands exactly on rect.
    painter.drawImage(rect.topLeft() - QPointF(spill, 0), group);
    painter.restore();
}

void OV3FileIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    overflow_->paintInOwner(painter);
}
