#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QWidget>

// Saves what a widget shows under <build>/tests/screens, for people to look at.
inline void saveScreen(QWidget& widget, const QString& name)
{
    QCoreApplication::processEvents();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screens");
    QDir().mkpath(folder);
    widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}
