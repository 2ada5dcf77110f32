#pragma once

#include <QByteArray>
#include <QFile>

#include <cstring>

// One figure of this process's memory from /proc/self/status, in KiB: "VmRSS:" for what is
// resident now, "VmHWM:" for the peak so far; 0 when it cannot be read.
inline qint64 rssKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field)))
                .trimmed()
                .split(' ')
                .first()
                .toLongLong();
    }
    return 0;
}
