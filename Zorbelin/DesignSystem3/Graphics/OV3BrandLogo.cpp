#include "DesignSystem3/Graphics/OV3BrandLogo.h"

#include "DesignSystem3/Graphics/OV3Orb.h"
#include "DesignSystem3/Painting/OV3Accessible.h"
#include "DesignSystem3/Painting/OV3OffscreenLayer.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Foundation/BrandLogoLocations.h"
#include "Platform/HandedOver.h"

#include <QFuture>
#include <QImageReader>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace
{

// Started by the first logo made, on a pool thread: the picture is decoded while the window
// is still being built, so that its first frame does not wait for the decoding.
const QFuture<std::optional<QImage>>& logoLoading()
{
    static const QFuture<std::optional<QImage>> loading = QtConcurrent::run(
        HandedOver([] { return OV3BrandLogo::loadLogo(brandLogoLocations()); }));
    return loading;
}

} // namespace

OV3BrandLogo::OV3BrandLogo(qreal size, qreal cornerRatio, QWidget* parent)
    : QWidget(parent)
    , size_(size)
    , cornerRatio_(cornerRatio)
{
    setFixedSize(sizeHint());
    ov3MarkDecorative(this);
    logoLoading();
}

QSize OV3BrandLogo::sizeHint() const
{
    const int side = int(std::ceil(size_));
    return { side, side };
}

std::optional<QImage> OV3BrandLogo::loadLogo(const QStringList& locations)
{
    for (const QString& location : locations) {
        QImageReader reader(location);
        QImage image = reader.read();
        if (!image.isNull())
            return image;
    }
    return std::nullopt;
}

const std::optional<QImage>& OV3BrandLogo::cachedLogo()
{
    // Also an absent logo is kept: the orb stays for the rest of the process.
    static const std::optional<QImage> logo = logoLoading().result();
    return logo;
}

void OV3BrandLogo::paint(
    QPainter& painter, const QRectF& rect, qreal cornerRatio, const std::optional<QImage>& logo)
{
    const QRectF square(QPointF(), rect.size());
    const qreal radius = rect.width() * cornerRatio;
    QImage layer = OV3OffscreenLayer::make(square.size(), OV3OffscreenLayer::pixelRatio(painter));
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (logo) {
            // Filled, not fitted: a picture that is not square loses its two longer edges.
            const QSizeF filled
                = QSizeF(logo->size()).scaled(square.size(), Qt::KeepAspectRatioByExpanding);
            p.drawImage(
                QRectF(square.center() - QPointF(filled.width() / 2, filled.height() / 2), filled),
                *logo);
        } else {
            OV3Orb::paint(p, square, OV3::OrbStyle::brand, QStringLiteral("sparkles"), 0.44);
        }
    }
    // The rounded clip, with smooth edges; it also cuts off the orb's glow.
    OV3OffscreenLayer::clipTo(layer, OV3Shapes::continuousRect(square, radius));
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        QColor edge = OV3::Palette::ink();
        edge.setAlphaF(0.08f);
        p.strokePath(
            OV3Shapes::continuousRect(OV3Shapes::insetForStroke(square, 0.5), radius - 0.25),
            QPen(edge, 0.5));
    }
    painter.drawImage(rect.topLeft(), layer);
}

void OV3BrandLogo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), cornerRatio_, cachedLogo());
}
