#pragma once

#include <QList>
#include <QString>

#include <optional>

// One application of the processor list: the processes grouped under one key, with their
// share of the whole machine's processor capacity over the last interval (0.001 to 1).
struct ProcessCPUEntry {
    QString id;
    QString name;
    double fraction = 0;
    std::optional<QString> iconPath;
    QList<qint32> pids;
    // Each pid's start time, in the same order: a pid taken over by a later process is
    // never signalled in its place.
    QList<quint64> startTimes;
    bool canQuit = false;

    bool operator==(const ProcessCPUEntry&) const = default;
};

// One application of the memory list, with the summed footprint of its processes.
struct ProcessMemoryEntry {
    QString id;
    QString name;
    qint64 bytes = 0;
    std::optional<QString> iconPath;
    int processCount = 0;
    QList<qint32> pids;
    QList<quint64> startTimes;
    bool canQuit = false;

    bool operator==(const ProcessMemoryEntry&) const = default;
};
