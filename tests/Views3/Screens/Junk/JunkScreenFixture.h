/*
 * Lets a test drive JunkScreenState step by step by taking over its two engine calls, the estimate
 * and the clean. Each call puts a started promise in a queue and returns its future;
 * finishEstimate and finishClean later answer the oldest one and run the event loop until the
 * state has dealt with it. Moves are played through the callback the state supplied, so real
 * journal entries arise without files to move. Small builders turn short target descriptions into
 * estimates.
 */
#pragma once

#include "DesignSystem3/Overlays/OV3ToastCenter.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/CleanupJournal.h"
#include "Views3/Screens/Junk/JunkScreenState.h"
#include "support/LoggedLines.h"
#include "support/ManualScheduler.h"
#include "support/ShownToasts.h"
#include "support/TestFiles.h"
#include "support/UndosEnded.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPromise>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

// What the hero says until the first estimate is in.
inline const QString kChecking = QStringLiteral("Sprawdzam pliki tymczasowe, raporty i dzienniki…");

// The junk screen's state over an engine the test answers by hand: every estimate and clean
// waits until the test finishes it, so the test decides what comes back and when. The
// journal, the toast centre and the log are real, in a temporary folder.
class JunkScreenFixture : public ::testing::Test
{
protected:
    // Held by shared pointer, because a QPromise can be moved but not copied, and a test may keep
    // a run in hand while it is still in the queue.
    struct PendingEstimate {
        QPromise<SafeTrashEstimate> promise;
        SafeTrashCleaner::ProgressCallback onProgress;
    };
    struct PendingClean {
        QPromise<SafeTrashCleanResult> promise;
        QSet<QString> targets;
        // Empty when the state wants no moves recorded, as when a Trash is emptied; finishClean
        // then plays none.
        SafeTrashCleaner::MoveCallback move;
        SafeTrashCleaner::CleanProgressCallback onProgress;
    };

    // Declared ahead of the journal and the logger, so it is removed only after they are gone.
    QTemporaryDir dir;
    CleanupJournal journal { dir.filePath("journal") };
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    OV3ToastCenter toasts { scheduler };
    AppLogger logger { dir.filePath("log") };
    std::deque<std::shared_ptr<PendingEstimate>> estimates;
    std::deque<std::shared_ptr<PendingClean>> cleans;
    // The state's clock, read afresh at each call. It stands still until a test moves it, which
    // makes the coalescing of progress exact.
    std::chrono::steady_clock::time_point now {};
    QString homeTrash = QStringLiteral("/Users/tester/.Trash");
    std::unique_ptr<JunkScreenState> state;
    // A default-made QLocale takes on the default of that moment, so this remembers the one in
    // force before SetUp changes it.
    QLocale previousLocale;

    // The Polish locale is set before the state exists, because expected texts such as "1,5 MB"
    // depend on its decimal comma.
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        state = std::make_unique<JunkScreenState>(services());
    }
    void TearDown() override { QLocale::setDefault(previousLocale); }

    // Returned by value, so a test can replace single functions and build its own state from the
    // rest. The functions capture the fixture and must not be called after it is gone.
    JunkScreenState::Services services()
    {
        JunkScreenState::Services s;
        s.estimate = [this](SafeTrashCleaner::ProgressCallback onProgress) {
            auto pending = std::make_shared<PendingEstimate>();
            pending->onProgress = std::move(onProgress);
            // Started before the future is handed out, so the state sees a run that is under way.
            pending->promise.start();
            estimates.push_back(pending);
            return pending->promise.future();
        };
        s.clean = [this](QSet<QString> targets, SafeTrashCleaner::MoveCallback move,
                      SafeTrashCleaner::CleanProgressCallback onProgress) {
            auto pending = std::make_shared<PendingClean>();
            pending->targets = std::move(targets);
            pending->move = std::move(move);
            pending->onProgress = std::move(onProgress);
            pending->promise.start();
            cleans.push_back(pending);
            return pending->promise.future();
        };
        s.journal = &journal;
        s.toasts = &toasts;
        s.logger = &logger;
        s.homeTrashPath = homeTrash;
        s.clock = [this] { return now; };
        return s;
    }

    // Several rounds, so that work posted while one event is handled gets its turn too. It does
    // not wait for other threads; finishClean waits for the journal separately.
    static void settle()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }

    // Answers the oldest waiting estimate.
    void finishEstimate(const SafeTrashEstimate& result)
    {
        ASSERT_FALSE(estimates.empty()) << "no estimate is running";
        auto pending = estimates.front();
        // Taken off before it is answered, so that estimates.size() afterwards counts only what
        // the state has asked for since.
        estimates.pop_front();
        pending->promise.addResult(result);
        pending->promise.finish();
        settle();
    }

    // Answers the oldest waiting clean after reporting its moves.
    void finishClean(
        const SafeTrashCleanResult& result, const QList<std::pair<QString, QString>>& moves = {})
    {
        ASSERT_FALSE(cleans.empty()) << "no clean is running";
        auto pending = cleans.front();
        cleans.pop_front();
        // Each pair goes through the state's callback with a move that merely reports `to` as the
        // new place, so the files named need not exist. The callback's answer is ignored here; a
        // test that cares about it calls `move` itself.
        for (const auto& [from, to] : moves)
            if (pending->move)
                pending->move(
                    QFile::encodeName(from),
                    [to](const QByteArray&) {
                        return Platform::TrashResult { to, {}, QFile::encodeName(to) };
                    },
                    1, 0);
        pending->promise.addResult(result);
        pending->promise.finish();
        settle();
        // The run ends once its entry is on disk.
        journal.waitForSaves();
        // Runs what the state does once the save is over. With the screen still open, cleaning()
        // is then false and the next estimate is in the queue.
        settle();
    }

    // The first estimate of the screen, answered with `result`.
    void showScreenWith(const SafeTrashEstimate& result)
    {
        state->appeared();
        finishEstimate(result);
    }

    QStringList logLines() { return loggedLines(logger); }

    // The toasts shown so far, the one on screen first, then the queue in order.
    QList<OV3ToastItem> shownToasts() { return drainToasts(toasts, *scheduler); }

    // Tests fill this by position, as in { "a", Cat::system, 1'500'000, 2 }, so the order of the
    // fields is part of its use. The defaults let a test name only what it checks.
    struct Target {
        QString id {};
        SafeTrashCategory category = SafeTrashCategory::system;
        qint64 size = 1000;
        int count = 1;
        std::optional<QString> group {};
        bool hardDelete = false;
        bool defaultSelected = true;
        bool fullDiskAccess = false;
        QString title {};
    };

    // The texts and the path derive from the id: "a" gets the path /Users/tester/a and, when no
    // title is set, the title "a".
    static SafeTrashTargetEstimate target(const Target& t)
    {
        SafeTrashTargetEstimate e;
        e.id = t.id;
        e.title = t.title.isEmpty() ? t.id : t.title;
        e.subtitle = t.id + QStringLiteral(" detail");
        e.icon = QStringLiteral("folder");
        e.path = QStringLiteral("/Users/tester/") + t.id;
        e.sizeBytes = t.size;
        e.fileCount = t.count;
        e.category = t.category;
        e.hardDelete = t.hardDelete;
        e.requiresFullDiskAccess = t.fullDiskAccess;
        e.parentGroup = t.group;
        e.defaultSelected = t.defaultSelected;
        return e;
    }

    // Sums the totals from the targets so that they agree: 1,500,000 bytes in 2 files and 500,000
    // in 1 give 2,000,000 bytes in 3 files.
    static SafeTrashEstimate estimateOf(std::initializer_list<Target> targets)
    {
        SafeTrashEstimate estimate;
        for (const Target& t : targets) {
            estimate.targetEstimates.append(target(t));
            estimate.sizeBytes += t.size;
            estimate.fileCount += t.count;
        }
        return estimate;
    }

    // The home Trash as the table names it.
    Target homeTrashTarget(qint64 size = 5000, int count = 3) const
    {
        // The three flags say hard delete, not selected by default, and no full disk access
        // needed.
        return { QStringLiteral("trash"), SafeTrashCategory::system, size, count, {}, true, false,
            false, QStringLiteral("Kosz") };
    }
    // Gives the target "trash" the same path that services() passes as homeTrashPath; target()
    // alone would have made it /Users/tester/trash. Other targets are left as they are.
    SafeTrashEstimate withHomeTrashPath(SafeTrashEstimate estimate) const
    {
        for (SafeTrashTargetEstimate& t : estimate.targetEstimates)
            if (t.id == QStringLiteral("trash"))
                t.path = homeTrash;
        return estimate;
    }

    // Finds a row by its id, Trash rows included. An unknown id is recorded as a failure and gives
    // a default row, so the test goes on with empty fields.
    JunkDisplayRow row(const QString& id) const
    {
        for (const JunkDisplayRow& r : state->displayRows())
            if (r.id == id)
                return r;
        ADD_FAILURE() << "no row " << id.toStdString();
        return {};
    }
};
