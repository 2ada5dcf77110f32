#pragma once

#include "Views3/Screens/Startup/AutoRowState.h"

#include <QCoreApplication>
#include <QPromise>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Switch requests that end only when the test says so, oldest first.
class PendingToggles
{
public:
    struct Request {
        QString name;
        bool enable;
        std::shared_ptr<QPromise<StartupToggleResult>> promise;
    };

    AutoRowState::Toggle run()
    {
        return [this](const StartupItem& item, bool enable) {
            auto promise = std::make_shared<QPromise<StartupToggleResult>>();
            promise->start();
            pending_.push_back({ item.name(), enable, promise });
            return promise->future();
        };
    }

    const std::vector<Request>& pending() const { return pending_; }

    // Ends the oldest request with the result and lets its continuation run.
    void finish(const StartupToggleResult& result)
    {
        ASSERT_FALSE(pending_.empty());
        auto promise = pending_.front().promise;
        pending_.erase(pending_.begin());
        promise->addResult(result);
        promise->finish();
        settle();
    }

    static void settle()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }

private:
    std::vector<Request> pending_;
};
