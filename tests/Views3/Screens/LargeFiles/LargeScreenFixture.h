#pragma once

#include "App/LargeRemovalStore.h"
#include "App/LargeScanStore.h"
#include "App/WynikiSkanow.h"
#include "DesignSystem3/Overlays/OV3ToastCenter.h"
#include "Foundation/ByteCountText.h"
#include "Foundation/CancellationToken.h"
#include "Foundation/OV3Format.h"
#include "Models/LargeFile.h"
#include "Models/LargeFileProgress.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/CleanupJournal.h"
#include "Services/FileWalk/EntryFacts.h"
#include "Services/LargeFiles/LargeFilesFinder.h"
#include "Views3/Screens/LargeFiles/LargeScreenState.h"
#include "support/FakeFileDialogs.h"
#include "support/FakeTrash.h"
#include "support/LoggedLines.h"
#include "support/MacHomeBuilder.h"
#include "support/ManualScheduler.h"
#include "support/ScopedTestSettings.h"
#include "support/ShownToasts.h"
#include "support/StoreScreenFixture.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <memory>

// The large-files screen's state over the real stores, finder and Trash on a fake Mac home
// (the finder reads each file as occupying kScale times its length),
// with the journal, the log and the toasts in a temporary folder and the time fixed. A test
// can hold the running finder at one of its progress reports to look at a scan that is
// still going.
class LargeScreenFixture : public StoreScreenFixture<LargeScanStore, LargeRemovalStore>
{
protected:
    static constexpr qint64 GiB = qint64(1) << 30;
    // The finder is told that every file occupies this many times its length, so a file of
    // 1 MiB counts as 1 GiB without taking that space.
    static constexpr qint64 kScale = 1024;

    // The finder's progress report of this number (counted over the fixture's life, from 1)
    // waits until releasedThrough reaches it; heldAt tells which report waits.
    std::atomic<int> holdAtReport { 0 };
    std::atomic<int> reports { 0 };
    // The same for the report of this found file (from 1), whatever its number.
    std::atomic<int> holdAtFound { 0 };
    std::atomic<int> foundReports { 0 };
    // The roots each scan was asked to walk, appended on the scan's thread: read it while no
    // scan runs, or once the running one is held.
    QList<QList<QByteArray>> walked;
    QDateTime fixedNow { QDate(2026, 8, 31), QTime(12, 0), QTimeZone::systemTimeZone() };

    void SetUp() override
    {
        StoreScreenFixture::SetUp();
        LargeScanStore::Services scanServices;
        scanServices.logger = &logger;
        scanServices.pool = &pool;
        scanServices.clock = tickingClock();
        scanServices.find = [this](std::shared_ptr<CancellationToken> token,
                                const QList<QByteArray>& roots,
                                const LargeScanStore::ProgressCallback& onProgress) {
            walked.append(roots);
            LargeFilesFinder::Options options = LargeFilesFinder::Options::standard();
            options.readFacts = [](int folder, const char* name) {
                FileWalk::EntryFacts facts = FileWalk::factsAt(folder, name);
                if (facts.isRegular)
                    facts.allocatedSize = facts.logicalSize * kScale;
                return facts;
            };
            LargeFilesFinder finder(std::move(token), options);
            LargeScanStore::Found found;
            found.files = finder.find(roots, [this, onProgress](const LargeFileProgress& progress) {
                const int number = ++reports;
                if (progress.foundFile && ++foundReports == holdAtFound)
                    holdAtReport = number;
                if (number == holdAtReport) {
                    heldAt = number;
                    while (releasedThrough < number)
                        QThread::msleep(2);
                }
                onProgress(progress);
            });
            found.readIssues = finder.readIssues();
            return found;
        };
        scan = std::make_unique<LargeScanStore>(results, scanServices);
        removal = std::make_unique<LargeRemovalStore>(results,
            LargeRemovalStore::Services { .logger = &logger, .journal = &journal, .pool = &pool });
    }
    LargeScreenState::Services services()
    {
        LargeScreenState::Services s;
        s.results = &results;
        s.scan = scan.get();
        s.removal = removal.get();
        s.toasts = &toasts;
        s.home = mac.home();
        s.now = [this] { return fixedNow; };
        return s;
    }

    std::unique_ptr<LargeScreenState> makeState()
    {
        return std::make_unique<LargeScreenState>(services());
    }

    // A file of its own making, for tests of what the state derives.
    static std::shared_ptr<LargeFile> file(
        const QString& path, qint64 size, std::optional<QDateTime> modified = std::nullopt)
    {
        return std::make_shared<LargeFile>(path, size, modified);
    }

    bool heldAtItsReport()
    {
        return waitUntil([this] { return heldAt != 0 && heldAt == holdAtReport; });
    }
    // Lets the held report go on, holding next at `next` (0: nowhere).
    void releaseHeld(int next = 0)
    {
        holdAtReport = next;
        releasedThrough = heldAt.load();
    }
};
