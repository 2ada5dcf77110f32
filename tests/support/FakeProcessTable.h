#pragma once

#include "Platform/ProcessTable.h"

#include <mutex>

// The processes a test lists; process() answers from the same list.
class FakeProcessTable : public Platform::ProcessTable
{
public:
    // One process as a listing gives it; its start time follows the pid unless given.
    static Platform::ProcessEntry entry(qint32 pid, QByteArray executable, quint64 cpuTimeNs,
        qint64 footprint, quint64 startTime = 0)
    {
        Platform::ProcessEntry process;
        process.pid = pid;
        process.startTime = startTime ? startTime : 7000 + quint64(pid);
        process.executable = std::move(executable);
        process.cpuTimeNs = cpuTimeNs;
        process.footprint = footprint;
        return process;
    }

    void set(QList<Platform::ProcessEntry> entries)
    {
        std::lock_guard lock(mutex_);
        entries_ = std::move(entries);
    }

    QList<Platform::ProcessEntry> processes(Detail detail = Detail::basic) const override
    {
        std::lock_guard lock(mutex_);
        listings_.append(detail);
        if (detail == Detail::footprint)
            return entries_;
        QList<Platform::ProcessEntry> basic = entries_;
        for (Platform::ProcessEntry& entry : basic)
            entry.footprint.reset();
        return basic;
    }

    // What each listing asked for, in order.
    QList<Detail> listings() const
    {
        std::lock_guard lock(mutex_);
        return listings_;
    }

    std::optional<Platform::ProcessEntry> process(qint32 pid) const override
    {
        std::lock_guard lock(mutex_);
        for (const Platform::ProcessEntry& entry : entries_)
            if (entry.pid == pid)
                return entry;
        return std::nullopt;
    }

private:
    mutable std::mutex mutex_;
    QList<Platform::ProcessEntry> entries_;
    mutable QList<Detail> listings_;
};
