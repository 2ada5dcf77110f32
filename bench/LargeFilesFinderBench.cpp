// The large-file finder on a folder, two ways:
//   LargeFilesFinderBench --find FOLDER    one run; prints "<bytes> <path>" per file found,
//                                          largest first, then "seconds S"
//   LargeFilesFinderBench FOLDER           Google Benchmark runs of the whole finder
#include "Foundation/CancellationToken.h"
#include "Services/LargeFiles/LargeFilesFinder.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace
{

QByteArray benchFolder;

QList<LargeFilePtr> findOnce(const QByteArray& folder)
{
    LargeFilesFinder finder(
        std::make_shared<CancellationToken>(), LargeFilesFinder::Options::standard());
    return finder.find({ folder }, [](const LargeFileProgress&) {});
}

void BM_FindLargeFiles(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(findOnce(benchFolder));
}
BENCHMARK(BM_FindLargeFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--find") == 0) {
        QElapsedTimer timer;
        timer.start();
        const QList<LargeFilePtr> files = findOnce(QByteArray(argv[2]));
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        for (const LargeFilePtr& file : files)
            std::printf(
                "%lld %s\n", static_cast<long long>(file->size()), file->nativePath().constData());
        std::printf("seconds %.6f\n", seconds);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s [--find] FOLDER\n", argv[0]);
        return 2;
    }
    benchFolder = QByteArray(argv[argc - 1]);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
