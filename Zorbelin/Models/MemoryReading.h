#pragma once

#include <QString>
#include <QtGlobal>

// The memory figures of one sample, in bytes.
struct MemoryReading {
    qint64 total = 0;
    // Anonymous memory less what the system may purge, never below 0.
    qint64 app = 0;
    qint64 wired = 0;
    // What the compressor occupies, not the data it stands for.
    qint64 compressed = 0;

    // The memory situation in words: packed memory first, then the used share.
    QString pressureLabel() const;

    bool operator==(const MemoryReading&) const = default;
};
