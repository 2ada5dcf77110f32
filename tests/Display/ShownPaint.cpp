/*
 * Takes two pictures of one window, one from the X server and one rendered anew, and counts where
 * they disagree. Both are turned into Format_RGB32, so that compare() and marked() can read each
 * scan line as an array of QRgb.
 */
#include "ShownPaint.h"

#include "support/Screenshots.h"

#include <QScreen>

#include <algorithm>
#include <cstdlib>

namespace ShownPaint
{

QImage shown(QWidget& window)
{
    return window.screen()
        ->grabWindow(window.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage fresh(QWidget& window)
{
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

namespace
{

// A channel has to differ by more than the tolerance: at 40, red 100 against 140 is equal and 100
// against 141 is not.
bool differs(QRgb p, QRgb q, int tolerance)
{
    return std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance
        || std::abs(qBlue(p) - qBlue(q)) > tolerance;
}

} // namespace

Difference compare(const QImage& a, const QImage& b, int tolerance)
{
    Difference difference;
    // Pictures of different sizes count as wholly different: 520 × 480 against 520 × 400 gives
    // 249,600 pixels and bounds of 520 × 480.
    if (a.size() != b.size()) {
        difference.pixels = std::max(a.width() * a.height(), b.width() * b.height());
        difference.bounds = QRect(QPoint(), a.size().expandedTo(b.size()));
        return difference;
    }
    for (int y = 0; y < a.height(); ++y) {
        const auto* left = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* right = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (differs(left[x], right[x], tolerance)) {
                ++difference.pixels;
                // Uniting with the initial null rectangle gives the pixel's own, so the bounds
                // start at the first difference.
                difference.bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return difference;
}

QImage marked(const QImage& shown, const QImage& fresh, int tolerance)
{
    QImage out = shown.convertToFormat(QImage::Format_RGB32);
    // Without equal sizes there is nothing to compare with, and every pixel comes out red.
    const bool comparable = shown.size() == fresh.size();
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const auto* other
            = comparable ? reinterpret_cast<const QRgb*>(fresh.constScanLine(y)) : nullptr;
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            line[x] = other && !differs(p, other[x], tolerance)
                ? qRgb(qRed(p) / 3, qGreen(p) / 3, qBlue(p) / 3)
                : qRgb(255, 0, 0);
        }
    }
    return out;
}

QString folder()
{
    return Screenshots::folder();
}

void save(const QImage& image, const QString& name)
{
    Screenshots::save(image, QStringLiteral("display-") + name);
}

} // namespace ShownPaint
