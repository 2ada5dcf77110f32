#pragma once

#include "Foundation/Clock.h"

#include <QPointer>

#include <list>
#include <memory>

// A clock that moves only when the test says so. advance() fires everything that falls
// due, in time order, including work scheduled by the work it fires.
class FakeClock : public Clock
{
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC));

    QDateTime now() const override { return now_; }
    void after(
        std::chrono::milliseconds delay, QObject* context, std::function<void()> action) override;
    std::unique_ptr<Timer> start(
        std::chrono::milliseconds delay, bool repeating, std::function<void()> action) override;

    void advance(std::chrono::milliseconds by);
    // Work scheduled and not yet fired (stopped timers and work of dead contexts excluded).
    int pendingCount() const;

private:
    struct Entry {
        QDateTime due;
        std::chrono::milliseconds interval { 0 };
        bool repeating = false;
        bool hasContext = false;
        QPointer<QObject> context;
        std::shared_ptr<bool> alive;
        std::function<void()> action;
    };
    class FakeTimer;

    bool live(const Entry& entry) const;

    QDateTime now_;
    std::list<Entry> entries_;
};
