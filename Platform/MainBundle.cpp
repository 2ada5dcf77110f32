/*
 * Works out which bundle a program's folder belongs to and looks up files among a bundle's
 * resources. The two paths are fixed when a Bundle is made, by open or mainBundleFor, while url
 * asks the file system again at each lookup.
 */
#include "Platform/MainBundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Platform
{

template <> std::shared_ptr<Bundle> Seam<Bundle>::makeDefault()
{
    // applicationDirPath needs a QCoreApplication, so one must exist before this runs.
    return std::make_shared<Bundle>(mainBundleFor(QCoreApplication::applicationDirPath()));
}

Bundle::Bundle(QString bundlePath, std::optional<QString> resourcePath)
    : bundlePath_(std::move(bundlePath))
    , resourcePath_(std::move(resourcePath))
{
}

std::optional<Bundle> Bundle::open(const QString& path)
{
    if (!QFileInfo(path).isDir())
        return std::nullopt;
    const QString contents = QDir(path).filePath(QStringLiteral("Contents/Resources"));
    return Bundle(path, QFileInfo(contents).isDir() ? contents : path);
}

std::optional<QString> Bundle::url(const QString& name, const QString& extension) const
{
    if (!resourcePath_ || name.isEmpty())
        return std::nullopt;
    const QString file = extension.isEmpty() ? name : name + QLatin1Char('.') + extension;
    const QString path = QDir(*resourcePath_).filePath(file);
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return path;
}

Bundle mainBundleFor(const QString& programFolder)
{
    const QDir program(QDir::cleanPath(programFolder));
    QDir contents = program;
    // For /opt/X.app/Contents/MacOS, contents steps up to /opt/X.app/Contents and app to
    // /opt/X.app.
    if (program.dirName() == u"MacOS" && contents.cdUp() && contents.dirName() == u"Contents") {
        QDir app = contents;
        if (app.cdUp() && app.dirName().endsWith(QLatin1String(".app"))) {
            const QString resources = contents.filePath(QStringLiteral("Resources"));
            // Without a Resources folder there is no fallback to the bundle folder, unlike in
            // open, so url finds nothing.
            return { app.path(),
                QFileInfo(resources).isDir() ? std::optional<QString>(resources) : std::nullopt };
        }
    }
    return { program.path(), program.path() };
}

} // namespace Platform
