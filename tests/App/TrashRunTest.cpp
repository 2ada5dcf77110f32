#include "App/TrashRun.h"

#include "Services/Core/CleanupJournal.h"
#include "support/FakeClock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPromise>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace
{

Platform::TrashResult landsAt(const QByteArray& trashed)
{
    return { QString::fromUtf8(trashed), {}, trashed };
}

TEST(TrashRunTest, TheEntryIsDatedWhenTheRunFinishedNotWhenItBegan)
{
    QTemporaryDir dir;
    CleanupJournal journal(dir.filePath(QStringLiteral("journal")));
    FakeClock clock;
    TrashRun run(
        QStringLiteral("junk"), QStringLiteral("trash"), { nullptr, &journal, false, &clock });
    QPromise<int> work;
    work.start();
    std::optional<TrashRun::Recorder> recorder;
    ASSERT_TRUE(run.start<int>(
        [&](TrashRun::Recorder given) {
            recorder = given;
            return work.future();
        },
        [](const int&, const QList<TrashRun::Pair>& pairs) {
            return TrashRun::Tally { 10, pairs.size(), {} };
        },
        {}, {}));
    ASSERT_TRUE(recorder);
    const QDateTime began = clock.now();
    ASSERT_TRUE(recorder->moveThrough(
        "/Users/tester/a", [](const QByteArray&) { return landsAt("/Users/tester/.Trash/a"); }));
    // The clean takes ten minutes.
    clock.advance(std::chrono::minutes(10));
    work.addResult(1);
    work.finish();
    const QDeadlineTimer bound(60'000);
    while (run.running() && !bound.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_FALSE(run.running());

    ASSERT_EQ(journal.entries().size(), 1);
    EXPECT_EQ(journal.entries().first().date, began.addSecs(600));
    EXPECT_EQ(CleanupJournal(journal.folder()).entries().first().date, began.addSecs(600))
        << "as saved";
}

} // namespace
