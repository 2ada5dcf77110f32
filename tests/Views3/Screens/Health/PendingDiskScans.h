#pragma once

#include "Views3/Screens/Health/HealthScreenState.h"

#include <QCoreApplication>
#include <QPromise>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Disk scans that end only when the test says so, oldest first.
class PendingDiskScans
{
public:
    HealthScreenState::ScanRun run()
    {
        return [this] {
            auto promise = std::make_shared<QPromise<QList<DiskHealthInfo>>>();
            promise->start();
            pending_.push_back(promise);
            return promise->future();
        };
    }

    std::size_t count() const { return pending_.size(); }

    // Ends the oldest scan with the list and lets its continuation run.
    void finish(const QList<DiskHealthInfo>& disks)
    {
        ASSERT_FALSE(pending_.empty());
        auto promise = pending_.front();
        pending_.erase(pending_.begin());
        promise->addResult(disks);
        promise->finish();
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }

private:
    std::vector<std::shared_ptr<QPromise<QList<DiskHealthInfo>>>> pending_;
};
