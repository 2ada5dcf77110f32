#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>

// Folders of the build the test programs belong to; they run from <build>/tests.
namespace BuildFolders
{

// The build folder, or empty when the program does not run from one.
inline QString build()
{
    const QDir up(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    const QString build = QDir::cleanPath(up.absolutePath());
    return QFileInfo::exists(build + QStringLiteral("/CMakeCache.txt")) ? build : QString();
}

// Where the application program is built, with its resource bundle beside it.
inline QString program()
{
    return build() + QStringLiteral("/Zorbelin");
}

} // namespace BuildFolders
