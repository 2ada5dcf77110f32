/*
 * Draws widgets into pixmaps with grab() and renderOn() and passes them to save(), which asks
 * folder() for the directory each time and returns whether the PNG was written.
 */
#include "support/Screenshots.h"

#include "support/BuildFolders.h"

#include <QCoreApplication>
#include <QDir>

namespace Screenshots
{

QString folder()
{
    const QString build = BuildFolders::build();
    const QString path = build.isEmpty()
        ? QDir::tempPath() + QStringLiteral("/zorbelin-screenshots")
        : build + QStringLiteral("/screenshots");
    QDir().mkpath(path);
    return path;
}

bool save(const QImage& picture, const QString& name)
{
    return picture.save(folder() + QLatin1Char('/') + name + QStringLiteral(".png"));
}

bool save(const QPixmap& picture, const QString& name)
{
    return picture.save(folder() + QLatin1Char('/') + name + QStringLiteral(".png"));
}

bool grab(QWidget& widget, const QString& name)
{
    QCoreApplication::processEvents();
    return save(widget.grab(), name);
}

bool renderOn(QWidget& widget, const QColor& background, const QString& name)
{
    QPixmap picture(widget.size());
    picture.fill(background);
    // DrawChildren alone leaves out DrawWindowBackground, which render() includes by default and
    // which could paint the widget's own background over the fill.
    widget.render(&picture, {}, {}, QWidget::DrawChildren);
    return save(picture, name);
}

} // namespace Screenshots
