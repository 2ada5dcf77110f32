/*
 * Reads, writes and inspects real files, partly through Qt and partly through POSIX calls where
 * links, block counts or very deep paths matter.
 */
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TestFiles
{

QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(contents);
}

qint64 occupied(const QByteArray& path)
{
    struct stat st {
    };
    // st_blocks counts units of 512 bytes, so 8 blocks give 4096; this is allocated space, which
    // can differ from the file's length.
    return ::lstat(path.constData(), &st) == 0 ? qint64(st.st_blocks) * 512 : -1;
}

qint64 occupied(const QString& path)
{
    return occupied(QFile::encodeName(path));
}

int permissions(const QString& path)
{
    struct stat status {
    };
    // stat follows a link, so these are the target's bits, unlike occupied(), which looks at the
    // link itself.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}

void writeDeepChain(const QString& folder, int levels)
{
    QDir().mkpath(folder);
    // Each step works relative to the descriptor of the current folder, so no path grows with the
    // depth.
    int at = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; at >= 0 && level < levels; ++level) {
        const int file = ::openat(at, "f", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (file >= 0) {
            [[maybe_unused]] const ssize_t written = ::write(file, "x", 1);
            ::close(file);
        }
        ::mkdirat(at, "d", 0755);
        const int next = ::openat(at, "d", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(at);
        // The parent is already closed, so one folder descriptor stays open between levels; a
        // failed open leaves -1 here and ends the loop.
        at = next;
    }
    if (at >= 0)
        ::close(at);
}

bool existsRaw(const QByteArray& path)
{
    struct stat st;
    // lstat does not follow links, so a link whose target is gone still counts.
    return ::lstat(path.constData(), &st) == 0;
}

} // namespace TestFiles
