// What one append costs once the cleanup journal is full: 200 entries of 1,000 moved items
// each, about 25 MB on disk. Each iteration appends one more such entry, so the oldest goes,
// as in a long-used copy. The time reported is the main thread's share of an append (the
// call, which hands the list to the journal's writer); "onDiskMs" is the time until the
// entry is in the file, and "mainCpuMs" the main thread's CPU time in the call.
#include "Models/CleanupEntry.h"
#include "Services/Core/CleanupJournal.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <optional>

namespace
{

constexpr int kItemsPerEntry = 1000;

CleanupEntry entryOfItems(int serial)
{
    CleanupEntry entry;
    entry.id = QUuid::createUuid();
    entry.date = QDateTime::currentDateTimeUtc().addSecs(serial);
    entry.module = QStringLiteral("junk");
    for (int i = 0; i < kItemsPerEntry; ++i) {
        const QString name = QStringLiteral("cache-%1-%2.db").arg(serial).arg(i);
        entry.moved.append({ QStringLiteral("/Users/tester/Library/Caches/com.example.app/") + name,
            QStringLiteral("/Users/tester/.Trash/") + name });
    }
    entry.count = kItemsPerEntry;
    entry.bytes = qint64(kItemsPerEntry) * 4096;
    return entry;
}

void BM_AppendToFullJournal(benchmark::State& state)
{
    QTemporaryDir dir;
    int serial = 0;
    // Written in one go: filling it through the journal would cost every append above.
    QJsonArray full;
    for (; serial < CleanupJournal::maxEntries; ++serial)
        full.append(entryOfItems(serial).toJson());
    QFile file(QDir(dir.path()).filePath(QStringLiteral("cleanup-journal.json")));
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QJsonDocument(full).toJson(QJsonDocument::Compact)) < 0) {
        state.SkipWithError("the journal could not be written");
        return;
    }
    file.close();
    CleanupJournal journal(dir.path());
    if (journal.entries().size() != CleanupJournal::maxEntries) {
        state.SkipWithError("the journal was not read back");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double onDisk = 0;
    double mainCpu = 0;
    bool allSaved = true;
    for (auto _ : state) {
        const CleanupEntry next = entryOfItems(serial++);
        std::optional<Clock::time_point> saved;
        timespec cpuBefore {};
        timespec cpuAfter {};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuBefore);
        const Clock::time_point began = Clock::now();
        journal.append(next, [&saved, &allSaved](std::optional<int> failure) {
            saved = Clock::now();
            allSaved = allSaved && !failure;
        });
        const Clock::time_point returned = Clock::now();
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuAfter);
        journal.waitForSaves();
        state.SetIterationTime(std::chrono::duration<double>(returned - began).count());
        onDisk += std::chrono::duration<double, std::milli>(saved.value_or(began) - began).count();
        mainCpu += double(cpuAfter.tv_sec - cpuBefore.tv_sec) * 1e3
            + double(cpuAfter.tv_nsec - cpuBefore.tv_nsec) / 1e6;
    }
    if (!allSaved) {
        state.SkipWithError("an append was not saved");
        return;
    }
    state.counters["onDiskMs"] = onDisk / double(state.iterations());
    state.counters["mainCpuMs"] = mainCpu / double(state.iterations());
    const CleanupJournal settled(dir.path());
    state.counters["entries"] = double(settled.entries().size());
    state.counters["fileMB"] = double(QFileInfo(journal.filePath()).size()) / 1e6;
}
BENCHMARK(BM_AppendToFullJournal)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

} // namespace

BENCHMARK_MAIN();
