// What one append costs the thread that makes it (the main thread in the application) once
// the cleanup journal is full: 200 entries of 1,000 moved items each, about 19 MB on disk.
// Each iteration appends one more such entry, so the oldest goes, as in a long-used copy.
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
    for (auto _ : state) {
        state.PauseTiming();
        const CleanupEntry next = entryOfItems(serial++);
        state.ResumeTiming();
        benchmark::DoNotOptimize(journal.append(next));
    }
    const CleanupJournal settled(dir.path());
    state.counters["entries"] = double(settled.entries().size());
    state.counters["fileMB"] = double(QFileInfo(journal.filePath()).size()) / 1e6;
}
BENCHMARK(BM_AppendToFullJournal)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

} // namespace

BENCHMARK_MAIN();
