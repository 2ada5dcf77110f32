#pragma once

#include "Platform/ProcessTable.h"

#include <mutex>

// The processes a test lists; process() answers from the same list.
class FakeProcessTable : public Platform::ProcessTable
{
public:
    void set(QList<Platform::ProcessEntry> entries)
    {
        std::lock_guard lock(mutex_);
        entries_ = std::move(entries);
    }

    QList<Platform::ProcessEntry> processes(Detail detail = Detail::basic) const override
    {
        std::lock_guard lock(mutex_);
        if (detail == Detail::footprint)
            return entries_;
        QList<Platform::ProcessEntry> basic = entries_;
        for (Platform::ProcessEntry& entry : basic)
            entry.footprint.reset();
        return basic;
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
};
