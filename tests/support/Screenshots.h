#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

// Pictures the tests save for people to look at and to compare between runs, all in one
// folder: <build>/screenshots, or a folder under the temporary one when a test program runs
// outside a build. A name is the file's name without ".png"; a test that saves a name twice
// keeps the last picture.
namespace Screenshots
{

// The folder, made on first use.
QString folder();

// Saves the picture as <folder>/<name>.png; false when it cannot be written.
bool save(const QImage& picture, const QString& name);
bool save(const QPixmap& picture, const QString& name);

// What the widget shows once the events already posted to it have run, as grab() draws it.
bool grab(QWidget& widget, const QString& name);

// The widget and its children drawn over a plain background, for a view that leaves its
// backdrop to the window around it. The caller settles the view first.
bool renderOn(QWidget& widget, const QColor& background, const QString& name);

} // namespace Screenshots
