#pragma once

#include "App/WynikiSkanow.h"
#include "DesignSystem3/Overlays/OV3ToastCenter.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/CleanupJournal.h"
#include "support/FakeFileDialogs.h"
#include "support/FakeTrash.h"
#include "support/LoggedLines.h"
#include "support/MacHomeBuilder.h"
#include "support/ManualScheduler.h"
#include "support/ScopedTestSettings.h"
#include "support/ShownToasts.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <limits>
#include <memory>

// A results screen's state over its real scan and removal stores on a fake Mac home, with
// the journal, the log and the toasts in a temporary folder, the Polish locale and a pool of
// two threads. The fixture that builds the stores can hold the running scan at one of its
// callbacks: it waits there until releasedThrough reaches the callback's number and tells
// which one waits in heldAt.
template <typename ScanStore, typename RemovalStore>
class StoreScreenFixture : public ::testing::Test
{
protected:
    static constexpr qint64 MiB = 1 << 20;
    static constexpr int kWaitMs = 20000;

    MacHomeBuilder mac;
    Platform::ScopedSeam<Platform::Paths> pathsSeam { mac.paths() };
    ScopedTestSettings settings;
    std::shared_ptr<FakeFileDialogs> dialogs = std::make_shared<FakeFileDialogs>();
    Platform::ScopedSeam<Platform::FileDialogs> dialogsSeam { dialogs };
    std::shared_ptr<FakeTrash> trash = std::make_shared<FakeTrash>();
    Platform::ScopedSeam<Platform::Trash> trashSeam { trash };
    QTemporaryDir dir;
    CleanupJournal journal { dir.filePath("journal") };
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    OV3ToastCenter toasts { scheduler };
    AppLogger logger { dir.filePath("log") };
    QThreadPool pool;
    // Each reading of the throttle's clock is a second later, so every report is kept.
    std::shared_ptr<std::atomic<int>> ticks = std::make_shared<std::atomic<int>>(0);
    std::atomic<int> heldAt { 0 };
    std::atomic<int> releasedThrough { 0 };
    WynikiSkanow results;
    std::unique_ptr<ScanStore> scan;
    std::unique_ptr<RemovalStore> removal;
    QLocale previousLocale;

    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        pool.setMaxThreadCount(2);
    }
    void TearDown() override
    {
        releasedThrough = std::numeric_limits<int>::max();
        pool.waitForDone();
        QCoreApplication::processEvents();
        QLocale::setDefault(previousLocale);
    }

    // The scan stores' clock: a second later at each reading.
    auto tickingClock() const
    {
        return [ticks = ticks] {
            return std::chrono::steady_clock::time_point(std::chrono::seconds(++*ticks));
        };
    }

    bool waitUntil(const std::function<bool()>& done) { return QTest::qWaitFor(done, kWaitMs); }
    bool scanEnds()
    {
        return waitUntil([this] { return !scan->scanning(); });
    }
    bool removalEnds()
    {
        return waitUntil([this] { return !removal->removing(); });
    }

    QStringList logLines() { return loggedLines(logger); }

    // The toasts shown so far, the one on screen first, then the queue in order.
    QList<OV3ToastItem> shownToasts() { return drainToasts(toasts, *scheduler); }
};
