/*
 * Gives the shredder tests real files in a temporary folder of their own. Tests name files
 * relative to that folder, and at() turns such a name into a full path. The creating helpers
 * report a failure to the test, except folder(), which ignores it.
 */
#pragma once

#include "Platform/Volumes.h"
#include "support/TemporaryFolder.h"

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Only the path is set; the other fields keep their defaults.
inline Platform::MountedVolume volumeAt(const QString& path)
{
    Platform::MountedVolume volume;
    volume.path = path;
    return volume;
}

// Real files in a temporary folder, named by bytes so a name that is not UTF-8 is made as
// it is written.
class ShredFixture : public ::testing::Test
{
protected:
    TemporaryFolder dir;

    QByteArray root() const { return QFile::encodeName(dir.path()); }
    QByteArray at(const QByteArray& relative) const { return root() + '/' + relative; }

    void folder(const QByteArray& relative)
    {
        // For "a/b/c" this makes a, then a/b, and the last call makes a/b/c. Results are ignored
        // because a folder may already exist.
        for (qsizetype slash = relative.indexOf('/'); slash > 0;
             slash = relative.indexOf('/', slash + 1))
            ::mkdir(at(relative.left(slash)).constData(), 0755);
        ::mkdir(at(relative).constData(), 0755);
    }
    // Creates missing parent folders and replaces the contents of an existing file, so it also
    // serves to grow one.
    void file(const QByteArray& relative, int bytes)
    {
        const qsizetype slash = relative.lastIndexOf('/');
        if (slash > 0)
            folder(relative.left(slash));
        const int fd
            = ::open(at(relative).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << relative.toStdString();
        const QByteArray contents(bytes, 'w');
        ASSERT_EQ(::write(fd, contents.constData(), contents.size()), contents.size());
        ::close(fd);
    }
    // The target is stored exactly as given, so callers use at() for one inside the folder.
    void link(const QByteArray& target, const QByteArray& relative)
    {
        ASSERT_EQ(::symlink(target.constData(), at(relative).constData()), 0)
            << relative.toStdString();
    }
    bool exists(const QByteArray& relative) const
    {
        struct stat st;
        // lstat looks at the link itself, so a link with no target still exists.
        return ::lstat(at(relative).constData(), &st) == 0;
    }
    qint64 allocated(const QByteArray& relative) const
    {
        struct stat st;
        // st_blocks counts units of 512 bytes. A missing file gives -1, which tells it from an
        // empty one.
        return ::lstat(at(relative).constData(), &st) == 0 ? qint64(st.st_blocks) * 512 : -1;
    }
};
