#pragma once

#include "Platform/SystemLog.h"

#include <QString>

#include <mutex>
#include <vector>

// Keeps every line the program sends to the system log; safe from the loggers' threads.
class FakeSystemLog : public Platform::SystemLog
{
public:
    struct Entry {
        QString subsystem;
        QString category;
        QString line;
        bool operator==(const Entry&) const = default;
    };

    void info(const QString& subsystem, const QString& category, const QString& line) override
    {
        std::lock_guard lock(mutex_);
        entries_.push_back({ subsystem, category, line });
    }

    std::vector<Entry> entries() const
    {
        std::lock_guard lock(mutex_);
        return entries_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};
