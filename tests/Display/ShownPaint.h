#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

// What the window system holds for a top-level window, against what the window paints when
// asked afresh. A widget that lets stale pixels through (a background nobody repaints, a
// scroll that moves old pixels, an overlay that leaves its trace) shows the difference.
namespace ShownPaint
{

struct Difference {
    int pixels = 0;
    QRect bounds;
};

// The window's pixels as the X server has them.
QImage shown(QWidget& window);
// The window rendered now, at the same size.
QImage fresh(QWidget& window);

// Pixels differing by more than `tolerance` in any colour channel.
Difference compare(const QImage& a, const QImage& b, int tolerance = 40);

// `shown` darkened, with the pixels that differ from `fresh` in red.
QImage marked(const QImage& shown, const QImage& fresh, int tolerance = 40);

// The folder under the build where the pictures go, the one every test's screenshots share.
QString folder();
// Saves an image as <folder>/display-<name>.png.
void save(const QImage& image, const QString& name);

} // namespace ShownPaint
