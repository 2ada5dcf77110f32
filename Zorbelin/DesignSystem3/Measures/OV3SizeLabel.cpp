/*
 * Measures and paints a main text with an optional second line below, both aligned to the right
 * edge. sizeHint() and paintEvent() use the same fonts and line gap, so a change to one has to be
 * made in the other.
 */
#include "DesignSystem3/Measures/OV3SizeLabel.h"

#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QPainter>
#include <QtMath>

namespace
{

constexpr qreal leastWidth = 74;
constexpr qreal labelLineSpacing = 1;

OV3Font subFont()
{
    return OV3Fonts::system(12.5, QFont::DemiBold);
}

} // namespace

OV3SizeLabel::OV3SizeLabel(const QString& size, std::optional<QString> sub, QWidget* parent)
    : QWidget(parent)
    , size_(size)
    , sub_(std::move(sub))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void OV3SizeLabel::setSize(const QString& size)
{
    if (size_ == size)
        return;
    size_ = size;
    // The width may change with the text, so the layout is told as well as the painting.
    updateGeometry();
    update();
}

QSize OV3SizeLabel::sizeHint() const
{
    const QSizeF main = OV3Text::size(OV3::Font2::rowSize(), size_);
    qreal width = main.width();
    qreal height = main.height();
    if (sub_) {
        const QSizeF sub = OV3Text::size(subFont(), *sub_);
        width = std::max(width, sub.width());
        height += labelLineSpacing + sub.height();
    }
    // The wider line decides, but never below the minimum: lines of 60 and 50 give 74, lines of 90
    // and 50 give 90.
    return { qCeil(std::max(width, leastWidth)), qCeil(height) };
}

void OV3SizeLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal mainHeight = OV3Text::lineHeight(OV3::Font2::rowSize());
    painter.setPen(OV3::Palette::ink());
    OV3Text::draw(painter, QRectF(0, 0, width(), mainHeight), Qt::AlignRight | Qt::AlignVCenter,
        OV3::Font2::rowSize(), size_);
    // Without a second line neither its height nor the gap above it is reserved.
    if (sub_) {
        painter.setPen(OV3::Palette::ink2());
        OV3Text::draw(painter,
            QRectF(0, mainHeight + labelLineSpacing, width(), OV3Text::lineHeight(subFont())),
            Qt::AlignRight | Qt::AlignVCenter, subFont(), *sub_);
    }
}
