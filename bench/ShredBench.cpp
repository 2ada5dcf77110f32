// The shredder's removal of a generated tree. With --shred FOLDER it measures and shreds that
// one folder once and prints what it removed and how long each half took (the measure made
// when the folder is queued, then the removal), for bench/compare-shred.py to time the whole
// process against rm -rf and each half against its own peer; otherwise a Google Benchmark of
// the same on a fresh copy each time.
#include "Services/Core/AppLogger.h"
#include "Services/Shredder/FileShredder.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

struct Halves {
    FileShredder::Result result;
    double measureSeconds = 0;
    double removalSeconds = 0;
};

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Halves shredOnce(const QByteArray& folder, AppLogger& logger)
{
    Halves halves;
    const auto measureStart = std::chrono::steady_clock::now();
    const ShredItemPtr item = FileShredder::makeItem(folder);
    halves.measureSeconds = secondsSince(measureStart);
    if (!item)
        return halves;
    FileShredder::RunOptions options;
    options.logger = &logger;
    const auto removalStart = std::chrono::steady_clock::now();
    halves.result = FileShredder::shred({ item->target() }, {}, options);
    halves.removalSeconds = secondsSince(removalStart);
    return halves;
}

void makeTree(const QByteArray& root, int folders, int filesPerFolder)
{
    ::mkdir(root.constData(), 0755);
    for (int f = 0; f < folders; ++f) {
        const QByteArray folder = root + "/d" + QByteArray::number(f);
        ::mkdir(folder.constData(), 0755);
        for (int i = 0; i < filesPerFolder; ++i) {
            const QByteArray file = folder + "/f" + QByteArray::number(i);
            const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (fd >= 0) {
                if (i % 10 == 0)
                    (void)::write(fd, "shred", 5);
                ::close(fd);
            }
        }
    }
}

void BM_ShredTree(benchmark::State& state)
{
    QTemporaryDir logs;
    AppLogger logger(logs.path());
    QTemporaryDir scratch;
    const QByteArray tree = QFile::encodeName(scratch.path()) + "/tree";
    for (auto _ : state) {
        state.PauseTiming();
        makeTree(tree, 200, 20);
        state.ResumeTiming();
        benchmark::DoNotOptimize(shredOnce(tree, logger));
    }
}

} // namespace

BENCHMARK(BM_ShredTree)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--shred") == 0) {
        QTemporaryDir logs;
        AppLogger logger(logs.path());
        const Halves halves = shredOnce(QByteArray(argv[2]), logger);
        logger.flush();
        std::printf("%d %lld %.6f %.6f\n", halves.result.shredded,
            static_cast<long long>(halves.result.bytesFreed), halves.measureSeconds,
            halves.removalSeconds);
        return halves.result.shredded == 1 ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
