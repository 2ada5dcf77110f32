#include "DesignSystem3/Painting/OV3Blur.h"

#include "DesignSystem3/Painting/OV3Shapes.h"

#include <QCache>
#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace OV3Blur
{

namespace
{

std::vector<float> kernel(qreal sigma)
{
    const int reach = int(std::ceil(3 * sigma));
    std::vector<float> weights(std::size_t(2 * reach + 1));
    float sum = 0;
    for (int i = -reach; i <= reach; ++i) {
        const float w = float(std::exp(-(i * i) / (2 * sigma * sigma)));
        weights[std::size_t(i + reach)] = w;
        sum += w;
    }
    for (float& w : weights)
        w /= sum;
    return weights;
}

// A pixel's four channels as floats, unpacked once per line so that the kernel's inner loop
// is four multiply-adds the compiler can do side by side.
using Channels = std::array<float, 4>;

// Blurs one row or column in place of `out`. Where the kernel's whole window lies in a run of
// equal pixels the result is that pixel, so the flat inside of a large shadow costs nothing
// and only its edges pay for the kernel.
void blurLine(const std::vector<QRgb>& in, std::vector<QRgb>& out,
    const std::vector<float>& weights, std::vector<int>& runEnd, std::vector<Channels>& unpacked)
{
    const int reach = int(weights.size() / 2);
    const int length = int(in.size());
    runEnd.resize(in.size());
    unpacked.resize(in.size());
    for (int i = length - 1; i >= 0; --i) {
        const QRgb px = in[std::size_t(i)];
        runEnd[std::size_t(i)]
            = (i + 1 < length && in[std::size_t(i + 1)] == px) ? runEnd[std::size_t(i + 1)] : i;
        unpacked[std::size_t(i)]
            = { float(qAlpha(px)), float(qRed(px)), float(qGreen(px)), float(qBlue(px)) };
    }
    for (int at = 0; at < length; ++at) {
        const int lo = std::max(at - reach, 0);
        const int hi = std::min(at + reach, length - 1);
        const QRgb first = in[std::size_t(lo)];
        // Beyond the edges the image counts as transparent, so a clipped window is flat
        // only when its pixels are transparent too.
        const bool clipped = at - reach < 0 || at + reach >= length;
        if (runEnd[std::size_t(lo)] >= hi && (!clipped || first == 0)) {
            out[std::size_t(at)] = first;
            continue;
        }
        Channels acc { 0, 0, 0, 0 };
        const float* w = weights.data() + (lo - at + reach);
        for (int p = lo; p <= hi; ++p, ++w) {
            const Channels& px = unpacked[std::size_t(p)];
            for (int c = 0; c < 4; ++c)
                acc[std::size_t(c)] += *w * px[std::size_t(c)];
        }
        out[std::size_t(at)]
            = qRgba(qRound(acc[1]), qRound(acc[2]), qRound(acc[3]), qRound(acc[0]));
    }
}

// One pass along rows (horizontal) or columns, edges treated as transparent.
QImage pass(const QImage& source, const std::vector<float>& weights, bool horizontal)
{
    QImage result(source.size(), QImage::Format_ARGB32_Premultiplied);
    const int width = source.width();
    const int height = source.height();
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    std::vector<QRgb> in(static_cast<std::size_t>(length));
    std::vector<QRgb> out(static_cast<std::size_t>(length));
    std::vector<int> runEnd;
    std::vector<Channels> unpacked;
    for (int line = 0; line < lines; ++line) {
        for (int at = 0; at < length; ++at) {
            const int x = horizontal ? at : line;
            const int y = horizontal ? line : at;
            in[std::size_t(at)] = reinterpret_cast<const QRgb*>(source.constScanLine(y))[x];
        }
        blurLine(in, out, weights, runEnd, unpacked);
        for (int at = 0; at < length; ++at) {
            const int x = horizontal ? at : line;
            const int y = horizontal ? line : at;
            reinterpret_cast<QRgb*>(result.scanLine(y))[x] = out[std::size_t(at)];
        }
    }
    return result;
}

QByteArray keyFor(const QPainterPath& shape, const QColor& color, qreal radius, qreal ratio)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << shape << quint64(color.rgba64()) << radius << ratio;
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

} // namespace

QImage gaussian(const QImage& image, qreal sigma)
{
    QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (sigma <= 0 || source.isNull())
        return source;
    const auto weights = kernel(sigma);
    QImage result = pass(pass(source, weights, true), weights, false);
    result.setDevicePixelRatio(image.devicePixelRatio());
    return result;
}

qreal sigmaForRadius(qreal radius)
{
    return radius / 2;
}

qreal shadowReach(qreal radius)
{
    return std::ceil(3 * sigmaForRadius(radius));
}

Shadow shadow(const QPainterPath& shape, const QColor& color, qreal radius, qreal pixelRatio)
{
    static QCache<QByteArray, Shadow> cache(64 * 1024 * 1024);
    const QByteArray key = keyFor(shape, color, radius, pixelRatio);
    if (const Shadow* hit = cache.object(key))
        return *hit;

    const qreal margin = shadowReach(radius);
    const QRectF area = shape.boundingRect().adjusted(-margin, -margin, margin, margin);
    QImage image(
        (area.size() * pixelRatio).toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(pixelRatio, pixelRatio);
        painter.translate(-area.topLeft());
        painter.fillPath(shape, color);
    }
    Shadow result { gaussian(image, sigmaForRadius(radius) * pixelRatio), area.topLeft() };
    result.image.setDevicePixelRatio(pixelRatio);
    const qsizetype bytes = result.image.sizeInBytes();
    cache.insert(key, new Shadow(result), bytes);
    return result;
}

void drawShadow(
    QPainter& painter, const QPainterPath& shape, const QColor& color, qreal radius, QPointF offset)
{
    if (color.alpha() == 0 || shape.isEmpty())
        return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    if (radius <= 0) {
        painter.fillPath(shape.translated(offset), color);
        return;
    }
    const Shadow s = shadow(shape, color, radius, ratio);
    painter.drawImage(s.topLeft + offset, s.image);
}

namespace
{

// How one axis of a card's shadow is copied from the small card's: a long side as three spans
// (the near part as it is, a one-point middle stretched, the far part), a short one whole.
// A span takes `length` points of the small shadow from `from` and draws them over `span`
// points from `to`.
struct Span {
    qreal from = 0;
    qreal length = 0;
    qreal to = 0;
    qreal span = 0;
};

struct AxisSpans {
    qreal sourceLength = 0; // the small card's side along this axis
    int count = 0;
    std::array<Span, 3> spans {};
};

AxisSpans axisSpans(qreal start, qreal length, qreal edge, qreal margin)
{
    const qreal small = 2 * edge + 1;
    const qreal whole = length + 2 * margin;
    if (length < small)
        return { length, 1, { Span { 0, whole, start - margin, whole } } };
    const qreal side = margin + edge;
    return { small, 3,
        { Span { 0, side, start - margin, side },
            Span { side, 1, start - margin + side, whole - 2 * side },
            Span { side + 1, side, start + length + margin - side, side } } };
}

} // namespace

void drawRoundedRectShadow(QPainter& painter, const QRectF& rect, qreal cornerRadius,
    const QColor& color, qreal radius, QPointF offset)
{
    // Past this distance from a side, along that side, neither the corner's curve nor its blur
    // reaches: the shadow repeats itself.
    const qreal edge
        = std::ceil(OV3Shapes::continuousCornerReach * cornerRadius + shadowReach(radius)) + 1;
    const qreal small = 2 * edge + 1;
    if (radius <= 0 || color.alpha() == 0 || (rect.width() < small && rect.height() < small)) {
        drawShadow(painter, OV3Shapes::continuousRect(rect, cornerRadius), color, radius, offset);
        return;
    }
    // A long side is stitched, a short one (a wide, low bar) is blurred whole.
    const qreal margin = shadowReach(radius);
    const QRectF target = rect.translated(offset);
    const AxisSpans across = axisSpans(target.left(), target.width(), edge, margin);
    const AxisSpans down = axisSpans(target.top(), target.height(), edge, margin);
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QRectF card(0, 0, across.sourceLength, down.sourceLength);
    const Shadow s = shadow(OV3Shapes::continuousRect(card, cornerRadius), color, radius, ratio);
    for (int row = 0; row < down.count; ++row)
        for (int column = 0; column < across.count; ++column) {
            const Span& x = across.spans[std::size_t(column)];
            const Span& y = down.spans[std::size_t(row)];
            const QRectF source(x.from * ratio, y.from * ratio, x.length * ratio, y.length * ratio);
            painter.drawImage(QRectF(x.to, y.to, x.span, y.span), s.image, source);
        }
}

} // namespace OV3Blur
