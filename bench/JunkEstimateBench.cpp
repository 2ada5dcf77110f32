// The junk estimate over a generated cache tree of 200,000 files, beside du on the same
// folders. Counters: the time ratio to `du -s -B1` (median of five warm runs), whether the
// bytes equal what `find … ! -type d -printf '%b'` × 512 gives (every link path counted, no
// folder blocks, unlike du), and the process's peak resident memory.
#include "JunkBenchEnvironment.h"
#include "Services/Junk/SafeTrashCleaner.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <sys/resource.h>

namespace
{

constexpr int folders = 400;
constexpr int filesPerFolder = 500;

// Building a Tree writes every file to disk, and the QTemporaryDir member deletes them again when
// the Tree is destroyed.
struct Tree {
    QTemporaryDir dir;
    QString home;
    QString caches;

    Tree()
    {
        home = dir.path() + QStringLiteral("/Users/bench");
        caches = home + QStringLiteral("/Library/Caches");
        // Sizes spread over a few blocks; every tenth folder one level deeper.
        for (int f = 0; f < folders; ++f) {
            // Folder 10 becomes com.example.app10/nested/deep, while folder 11 is plain
            // com.example.app11.
            const QString folder = caches
                + QStringLiteral("/com.example.app%1%2")
                      .arg(f)
                      .arg(f % 10 == 0 ? QStringLiteral("/nested/deep") : QString());
            QDir().mkpath(folder);
            // The length wraps at 9000 bytes: blob0 is empty, blob243 has 8991 bytes and blob244
            // starts over at 28.
            for (int i = 0; i < filesPerFolder; ++i) {
                QFile file(folder + QStringLiteral("/blob%1.cache").arg(i));
                if (file.open(QIODevice::WriteOnly))
                    file.write(QByteArray((i * 37) % 9000, 'j'));
            }
        }
    }
};

Tree& tree()
{
    // Built on the first call and shared from then on, so the estimate, du and find all see the
    // same files.
    static Tree instance;
    return instance;
}

JunkEnvironment environment()
{
    return junkBenchEnvironment(tree().dir.path(), tree().home);
}

QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // -1 waits without a limit; the default would give up after 30 seconds.
    process.waitForFinished(-1);
    return process.readAllStandardOutput();
}

// Each figure is wall time and includes starting the du process; with five sorted runs, index 2 is
// the median.
double medianSecondsOfDu()
{
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run(QStringLiteral("du"), { QStringLiteral("-s"), QStringLiteral("-B1"), tree().caches });
        runs.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(runs.begin(), runs.end());
    return runs[2];
}

qint64 bytesByFind()
{
    qint64 blocks = 0;
    const QByteArray out = run(QStringLiteral("find"),
        { tree().caches, QStringLiteral("!"), QStringLiteral("-type"), QStringLiteral("d"),
            QStringLiteral("-printf"), QStringLiteral("%b\n") });
    // The piece after the last newline is empty and converts to 0, so it adds nothing to the sum.
    for (const QByteArray& line : out.split('\n'))
        blocks += line.toLongLong();
    // find's %b counts units of 512 bytes whatever the file system's block size: a file holding
    // 4096 bytes on disk reports 8.
    return blocks * 512;
}

void BM_JunkEstimate(benchmark::State& state)
{
    // environment() creates the tree here, and du and find walk it before the loop, so none of
    // that falls into the timed iterations.
    const SafeTrashCleaner cleaner(environment());
    const double du = medianSecondsOfDu();
    const qint64 expected = bytesByFind();
    std::vector<double> runs;
    SafeTrashEstimate estimate;
    for (auto _ : state) {
        // Timed by hand as well, because the ratio needs a median over the separate runs.
        const auto start = std::chrono::steady_clock::now();
        estimate = cleaner.estimateBlocking([](qint64, QByteArrayView) {});
        runs.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(estimate.sizeBytes);
    }
    std::sort(runs.begin(), runs.end());
    // Compares the last iteration's estimate; a mismatch marks the whole benchmark as failed.
    if (estimate.sizeBytes != expected)
        state.SkipWithError("estimate bytes differ from find's block count");
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["files"] = estimate.fileCount;
    state.counters["bytes"] = double(estimate.sizeBytes);
    state.counters["ratio_to_du"] = runs[runs.size() / 2] / du;
    // Linux gives ru_maxrss in KiB. It is the peak since the process started, so building the tree
    // counts too, but the du and find children do not.
    state.counters["peak_rss_kib"] = double(usage.ru_maxrss);
}

} // namespace

// The fixed count gives the median five samples.
BENCHMARK(BM_JunkEstimate)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
