#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

// Reading the colours a view paints, for tests that check chosen pixels.
namespace Pixels
{

// Paints into a fresh image of the given size (transparent unless a background is given).
inline QImage paint(
    QSize size, const std::function<void(QPainter&)>& draw, QColor background = Qt::transparent)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return image;
}

// What a widget and its children paint, at a pixel ratio of 1, over transparency (a widget
// that fills its own background still does).
inline QImage grab(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

inline QColor at(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

// Perceived lightness, 0…255.
inline double lightness(const QColor& color)
{
    return 0.299 * color.red() + 0.587 * color.green() + 0.114 * color.blue();
}

// Whether two colours differ by at most tolerance in every component, alpha included.
inline bool near(const QColor& a, const QColor& b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance
        && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// Counts the pixels for which the test holds.
template <typename Test> int count(const QImage& image, Test test)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += test(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

} // namespace Pixels

inline std::ostream& operator<<(std::ostream& out, const QColor& color)
{
    return out << "rgba(" << color.red() << ',' << color.green() << ',' << color.blue() << ','
               << color.alpha() << ')';
}
