#include "DesignSystem3/Measures/OV3StorageBar.h"

#include "DesignSystem3/Painting/OV3Fraction.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QPainter>
#include <QtMath>

namespace
{
constexpr qreal cornerRadius = 9;
constexpr qreal separatorWidth = 2;
} // namespace

OV3StorageBar::OV3StorageBar(OV3StorageSegments segments, qreal height, QWidget* parent)
    : QWidget(parent)
    , segments_(std::move(segments))
    , height_(height)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void OV3StorageBar::setSegments(OV3StorageSegments segments)
{
    segments_ = std::move(segments);
    update();
}

QSize OV3StorageBar::sizeHint() const
{
    return { 200, qCeil(height_) };
}

QSize OV3StorageBar::minimumSizeHint() const
{
    return { 0, qCeil(height_) };
}

void OV3StorageBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bar(0, 0, width(), height_);
    const QPainterPath shape = OV3Shapes::continuousRect(bar, cornerRadius);
    painter.save();
    painter.setClipPath(shape);
    qreal x = 0;
    for (qsizetype i = 0; i < segments_.size(); ++i) {
        const qreal w = bar.width() * ov3ClampFraction(segments_[i].fraction);
        painter.fillRect(QRectF(x, 0, w, bar.height()), segments_[i].color);
        if (i > 0)
            painter.fillRect(
                QRectF(x, 0, separatorWidth, bar.height()), OV3::rgb(255, 255, 255, 0.144));
        x += w;
    }
    painter.restore();
    QPen border(OV3::rgb(255, 255, 255, 0.13), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    border.setMiterLimit(10);
    painter.strokePath(
        OV3Shapes::continuousRect(OV3Shapes::insetForStroke(bar, 1), cornerRadius - 0.5), border);
}
