#include "DesignSystem3/Graphics/OV3ObjectIcon.h"

#include "DesignSystem3/Graphics/OV3Icon3D.h"
#include "DesignSystem3/Graphics/OV3Initials.h"
#include "DesignSystem3/Graphics/OV3ObjectIconLoader.h"
#include "DesignSystem3/Painting/OV3Accessible.h"
#include "DesignSystem3/Painting/OV3Blur.h"
#include "DesignSystem3/Painting/OV3Overflow.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QPainter>

#include <cmath>

OV3ObjectIcon::OV3ObjectIcon(std::optional<QString> path, const QString& name, qreal size,
    std::optional<QString> fallbackSymbol, OV3::IconStyle fallbackStyle, QWidget* parent,
    OV3ObjectIconLoader* loader)
    : QWidget(parent)
    , path_(std::move(path))
    , name_(name)
    , size_(size)
    , fallbackSymbol_(std::move(fallbackSymbol))
    , fallbackStyle_(fallbackStyle)
    , loader_(loader ? loader : new OV3ObjectIconLoader(this))
{
    // A loader passed in is taken over as well: it becomes a child of this icon and is deleted
    // with it.
    loader_->setParent(this);
    setFixedSize(sizeHint());
    ov3MarkDecorative(this);
    // The initials tile casts the same shadow as a 3-D tile of this size or less.
    overflow_ = new OV3Overflow(this, OV3Icon3D::overflow(size_),
        [this](QPainter& painter, const QRectF& body) { paintBody(painter, body); });
    // Repainted through overflow_, since a picture may replace a tile whose shadow lies outside
    // this widget.
    connect(loader_, &OV3ObjectIconLoader::imageChanged, this, [this] { overflow_->update(); });
}

void OV3ObjectIcon::setPath(std::optional<QString> path)
{
    if (path == path_)
        return;
    path_ = std::move(path);
    // While hidden, only the path is stored; showEvent loads whichever path is set by then.
    if (isVisible())
        loader_->load(path_);
}

void OV3ObjectIcon::setName(const QString& name)
{
    if (name == name_)
        return;
    name_ = name;
    // The initials lie within the tile and the shadow does not depend on them, so the widget's own
    // area is enough.
    update();
}

bool OV3ObjectIcon::showsImage() const
{
    return loader_->image().has_value();
}

QSize OV3ObjectIcon::sizeHint() const
{
    const int side = int(std::ceil(size_));
    return { side, side };
}

void OV3ObjectIcon::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    loader_->load(path_);
}

void OV3ObjectIcon::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Nobody sees the result now; the next showEvent asks for it again.
    loader_->cancel();
}

void OV3ObjectIcon::paintInitials(QPainter& painter, const QRectF& rect, const QString& name)
{
    // The corner and the text grow with the side, 12.6 and 14.4 for a side of 40, while the shadow
    // keeps its blur of 6 and drop of 3.
    const qreal s = rect.width();
    const QPainterPath tile = OV3Shapes::continuousRect(rect, 0.315 * s);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    OV3Blur::drawShadow(painter, tile, QColor(0, 0, 0, 77), 6, QPointF(0, 3));
    QLinearGradient fill(rect.topLeft(), rect.bottomRight());
    fill.setStops({ { 0, OV3::rgb(111, 140, 255) }, { 1, OV3::rgb(59, 91, 219) } });
    painter.fillPath(tile, fill);
    painter.setPen(Qt::white);
    OV3Text::draw(painter, rect, Qt::AlignCenter, OV3Fonts::system(0.36 * s, QFont::ExtraBold),
        ov3Initials(name));
    painter.restore();
}

void OV3ObjectIcon::paintBody(QPainter& painter, const QRectF& rect) const
{
    // The order is the preference: picture, symbol, initials. A fallback symbol therefore also
    // stands in while the picture is still loading, and the name is drawn only without one.
    if (const auto& image = loader_->image()) {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The whole picture is kept: one of 200 by 100 in a square of 40 is drawn 40 by 20, with
        // 10 left free above and below.
        const QSizeF fitted = QSizeF(image->size()).scaled(rect.size(), Qt::KeepAspectRatio);
        const QRectF target(
            rect.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        painter.drawImage(target, *image);
        painter.restore();
    } else if (fallbackSymbol_) {
        OV3Icon3D::paint(painter, rect, fallbackStyle_, *fallbackSymbol_);
    } else {
        paintInitials(painter, rect, name_);
    }
}

void OV3ObjectIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    overflow_->paintInOwner(painter);
}
