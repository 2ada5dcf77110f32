#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

#include <sys/types.h>

// What a file looked like when it was read, without following a final link. The
// duplicate finder records size and date from here and removal compares with them again,
// so both sides read the same values at the same precision.
struct FileStamp {
    bool regularFile = false;
    bool symbolicLink = false;
    qint64 size = -1;
    std::optional<QDateTime> modificationDate;
    dev_t device = 0;
    ino_t inode = 0;
    // The file's names: its bytes are freed only when the last one goes.
    nlink_t links = 0;

    bool sameFileAs(const FileStamp& other) const
    {
        return device == other.device && inode == other.inode;
    }
};

// None when the path cannot be read.
std::optional<FileStamp> readFileStamp(const QString& path);
// The same for a path as the file system spells it, bytes that need not be UTF-8.
std::optional<FileStamp> readFileStamp(const QByteArray& nativePath);
