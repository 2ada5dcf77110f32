// The large-file finder on a folder, two ways:
//   LargeFilesFinderBench --find FOLDER [HELPERS]
//                                          one run; prints "<bytes> <path>" per file found,
//                                          largest first, then "seconds S"; HELPERS threads
//                                          besides the calling one (the standard number
//                                          when not given, 0 for one thread)
//   LargeFilesFinderBench FOLDER           Google Benchmark runs of the whole finder
#include "Foundation/CancellationToken.h"
#include "Services/LargeFiles/LargeFilesFinder.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <QThreadPool>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

QByteArray benchFolder;

QList<LargeFilePtr> findOnce(const QByteArray& folder, int helpers = -1)
{
    LargeFilesFinder::Options options = LargeFilesFinder::Options::standard();
    if (helpers >= 0) {
        options.walkPool->setMaxThreadCount(std::max(1, helpers));
        options.helpers = helpers;
    }
    LargeFilesFinder finder(std::make_shared<CancellationToken>(), options);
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
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--find") == 0) {
        const int helpers = argc == 4 ? std::atoi(argv[3]) : -1;
        QElapsedTimer timer;
        timer.start();
        const QList<LargeFilePtr> files = findOnce(QByteArray(argv[2]), helpers);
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
