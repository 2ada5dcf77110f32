#include "support/MacHomeBuilder.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

MacHomeBuilder::MacHomeBuilder(const QString& userName)
    : dir_(TestEnvironment::root() + QStringLiteral("/mac-XXXXXX")), userName_(userName),
      paths_(std::make_shared<FakePaths>())
{
    paths_->root = dir_.path();
    paths_->homeFolder = dir_.path() + QStringLiteral("/Users/") + userName_;
    paths_->applicationSupportFolder = paths_->homeFolder + QStringLiteral("/Library/Application Support");
    paths_->desktopFolder = paths_->homeFolder + QStringLiteral("/Desktop");
    paths_->temporaryFolder = dir_.path() + QStringLiteral("/tmp");
    paths_->macTemporaryFolder = dir_.path() + QStringLiteral("/private/var/folders/zb/uid501/T");
    for (const QString& path : {paths_->homeFolder, paths_->applicationSupportFolder,
                                paths_->desktopFolder, paths_->temporaryFolder})
        QDir().mkpath(path);
}

QString MacHomeBuilder::root() const
{
    return paths_->root;
}

QString MacHomeBuilder::home() const
{
    return paths_->homeFolder;
}

QString MacHomeBuilder::dataFolder() const
{
    return paths_->applicationSupportFolder + QStringLiteral("/Orvelune");
}

QString MacHomeBuilder::system(const QString& absoluteMacPath) const
{
    return root() + absoluteMacPath;
}

QString MacHomeBuilder::inHome(const QString& relativePath) const
{
    return QDir(home()).filePath(relativePath);
}

QString MacHomeBuilder::resolve(const QString& path) const
{
    return path.startsWith(u'/') ? system(path) : inHome(path);
}

QString MacHomeBuilder::folder(const QString& path)
{
    const QString absolute = resolve(path);
    QDir().mkpath(absolute);
    return absolute;
}

QString MacHomeBuilder::file(const QString& path, const QByteArray& contents)
{
    const QString absolute = resolve(path);
    QDir().mkpath(QFileInfo(absolute).absolutePath());
    QFile out(absolute);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(contents);
    return absolute;
}

QString MacHomeBuilder::fileOfSize(const QString& path, qint64 bytes)
{
    // Real bytes, not a sparse file, so allocated sizes are what a walker expects.
    const QString absolute = file(path);
    QFile out(absolute);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const QByteArray chunk(64 * 1024, 'z');
        for (qint64 left = bytes; left > 0; left -= chunk.size())
            out.write(chunk.constData(), std::min<qint64>(left, chunk.size()));
    }
    return absolute;
}

QString MacHomeBuilder::symlink(const QString& path, const QString& target)
{
    const QString absolute = resolve(path);
    QDir().mkpath(QFileInfo(absolute).absolutePath());
    ::symlink(target.toUtf8().constData(), absolute.toUtf8().constData());
    return absolute;
}

void MacHomeBuilder::touch(const QString& absolutePath, const QDateTime& modified)
{
    const qint64 ms = modified.toMSecsSinceEpoch();
    timeval times[2];
    times[0].tv_sec = times[1].tv_sec = ms / 1000;
    times[0].tv_usec = times[1].tv_usec = (ms % 1000) * 1000;
    ::lutimes(absolutePath.toUtf8().constData(), times);
}
