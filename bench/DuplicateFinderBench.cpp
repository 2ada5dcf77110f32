// The duplicate finder on a folder, two ways:
//   DuplicateFinderBench --find FOLDER    one run; prints each group (its files, one per
//                                         line, then an empty line), then "seconds S"
//   DuplicateFinderBench FOLDER           Google Benchmark runs of the whole finder
#include "Foundation/CancellationToken.h"
#include "Services/Duplicates/DuplicateFinder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace
{

QByteArray benchFolder;

QList<DuplicateGroupPtr> findOnce(const QByteArray& folder)
{
    DuplicateFinder finder(
        std::make_shared<CancellationToken>(), DuplicateFinder::Options::standard());
    return finder.find({ folder }, [](const DuplicateProgress&) {});
}

void BM_FindDuplicates(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(findOnce(benchFolder));
}
BENCHMARK(BM_FindDuplicates)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--find") == 0) {
        QElapsedTimer timer;
        timer.start();
        const QList<DuplicateGroupPtr> groups = findOnce(QByteArray(argv[2]));
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        for (const DuplicateGroupPtr& group : groups) {
            for (const DuplicateFilePtr& file : group->files())
                std::printf("%s\n", file->nativePath().constData());
            std::printf("\n");
        }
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
