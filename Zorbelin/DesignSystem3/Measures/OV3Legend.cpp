#include "DesignSystem3/Measures/OV3Legend.h"

#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>

namespace
{
constexpr qreal itemSpacing = 18;
constexpr qreal swatchSpacing = 7;
constexpr qreal swatch = 10;
} // namespace

OV3Legend::OV3Legend(OV3StorageSegments segments, QWidget* parent)
    : QWidget(parent)
    , segments_(std::move(segments))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void OV3Legend::setSegments(OV3StorageSegments segments)
{
    if (segments == segments_)
        return;
    // The legend shows no share: new shares with the same names, sizes and colours are not
    // drawn again.
    const bool drawnAlike
        = std::ranges::equal(segments, segments_, [](const auto& a, const auto& b) {
              return a.color == b.color && a.label == b.label && a.amount == b.amount;
          });
    const QSize before = sizeHint();
    segments_ = std::move(segments);
    if (drawnAlike)
        return;
    // A legend whose width its layout ignores (a live reading's, say) asks for a layout pass
    // only when its height changes.
    const bool widthRead = sizePolicy().horizontalPolicy() != QSizePolicy::Ignored;
    const QSize after = sizeHint();
    if (after.height() != before.height() || (widthRead && after.width() != before.width()))
        updateGeometry();
    update();
}

OV3Font OV3Legend::font()
{
    return OV3Fonts::system(12.5, QFont::DemiBold);
}

QString OV3Legend::itemText(const OV3StorageSegment& segment)
{
    return segment.label + QLatin1Char(' ') + segment.amount;
}

QSize OV3Legend::sizeHint() const
{
    qreal width = 0;
    qreal height = 0;
    for (const auto& segment : segments_) {
        const QSizeF text = OV3Text::size(font(), itemText(segment));
        width += swatch + swatchSpacing + text.width();
        height = std::max({ height, swatch, text.height() });
    }
    if (segments_.size() > 1)
        width += itemSpacing * qreal(segments_.size() - 1);
    return { qCeil(width), qCeil(height) };
}

void OV3Legend::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal centreY = height() / 2.0;
    qreal x = 0;
    for (const auto& segment : segments_) {
        painter.fillPath(
            OV3Shapes::continuousRect(QRectF(x, centreY - swatch / 2, swatch, swatch), 3),
            segment.color);
        x += swatch + swatchSpacing;
        const QString text = itemText(segment);
        const QSizeF size = OV3Text::size(font(), text);
        painter.setPen(OV3::Palette::ink2());
        OV3Text::draw(painter,
            QRectF(x, centreY - size.height() / 2, size.width() + 1, size.height()),
            Qt::AlignLeft | Qt::AlignVCenter, font(), text);
        x += size.width() + itemSpacing;
    }
}
