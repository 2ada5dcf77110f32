#pragma once

#include "App/DupRemovalStore.h"
#include "App/DupScanStore.h"
#include "App/WynikiSkanow.h"
#include "DesignSystem3/Overlays/OV3ToastCenter.h"
#include "Foundation/CancellationToken.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/CleanupJournal.h"
#include "Views3/Screens/Duplicates/DupScreenState.h"
#include "support/FakeBookmarks.h"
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
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <memory>

// The duplicates screen's state over the real stores, finder and Trash on a fake Mac home,
// with the journal, the log and the toasts in a temporary folder. The finder hashes on the
// thread that runs it; a test can hold it at one of its pause checks to look at a scan that
// is still running.
class DupScreenFixture : public StoreScreenFixture<DupScanStore, DupRemovalStore>
{
protected:
    std::shared_ptr<FakeBookmarks> bookmarks = std::make_shared<FakeBookmarks>();
    Platform::ScopedSeam<Platform::Bookmarks> bookmarksSeam { bookmarks };
    // The finder's pause check of this number (1 is the first of the fixture's first scan)
    // waits until releasedThrough reaches it; heldAt tells which check waits.
    std::atomic<int> holdAtCheck { 0 };
    std::atomic<int> checks { 0 };

    void SetUp() override
    {
        StoreScreenFixture::SetUp();
        DupScanStore::Services scanServices;
        scanServices.logger = &logger;
        scanServices.pool = &pool;
        scanServices.clock = tickingClock();
        scanServices.makeFinder = [this](std::shared_ptr<CancellationToken> token) {
            DuplicateFinder::Options options;
            options.ownerThread = QCoreApplication::instance()->thread();
            options.waitWhilePaused = [this](const CancellationToken& t) {
                const int number = ++checks;
                if (number == holdAtCheck) {
                    heldAt = number;
                    while (releasedThrough < number)
                        QThread::msleep(2);
                }
                return t.isCancelled();
            };
            return std::make_unique<DuplicateFinder>(std::move(token), options);
        };
        scan = std::make_unique<DupScanStore>(results, scanServices);
        removal = std::make_unique<DupRemovalStore>(results,
            DupRemovalStore::Services { .logger = &logger, .journal = &journal, .pool = &pool });
    }
    DupScreenState::Services services()
    {
        return { &results, scan.get(), removal.get(), &toasts, mac.home() };
    }

    std::unique_ptr<DupScreenState> makeState()
    {
        return std::make_unique<DupScreenState>(services());
    }

    // Bytes that differ for every seed.
    static QByteArray content(int seed, qint64 size)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        quint32 value = 2166136261u ^ quint32(seed);
        for (qint64 i = 0; i < size; ++i) {
            value = value * 16777619u + 1013904223u;
            bytes[i] = char(value >> 24);
        }
        return bytes;
    }

    QString put(const QString& path, int seed, qint64 size)
    {
        return mac.file(path, content(seed, size));
    }

    bool heldAtItsCheck()
    {
        return waitUntil([this] { return heldAt != 0 && heldAt == holdAtCheck; });
    }
    // Lets the held check go on, holding next at `next` (0: nowhere).
    void releaseHeld(int next = 0)
    {
        holdAtCheck = next;
        releasedThrough = heldAt.load();
    }

    // A group of its own making, for tests of what the state derives.
    static DuplicateGroupPtr group(
        const QStringList& paths, qint64 size, const QList<std::optional<QDateTime>>& dates = {})
    {
        QList<DuplicateFilePtr> files;
        for (qsizetype i = 0; i < paths.size(); ++i)
            files << std::make_shared<DuplicateFile>(
                paths[i], size, i < dates.size() ? dates[i] : std::nullopt);
        return std::make_shared<DuplicateGroup>(QStringLiteral("ab"), files);
    }
};
