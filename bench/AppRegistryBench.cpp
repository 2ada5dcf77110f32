// The uninstaller's list scan (every bundle of the application folders, measured) two ways:
//   AppRegistryBench --scan           one run; prints "<bytes> <path>" per bundle, then
//                                     "seconds S"
//   AppRegistryBench                  Google Benchmark runs of the whole scan
// The folders are those of the fake Mac that ZORBELIN_SYSTEM_ROOT and HOME name.
#include "Models/InstalledApp.h"
#include "Services/Uninstaller/AppRegistry.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace
{

void BM_ScanInstalledApps(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(AppRegistry::scanInstalledApps());
}
BENCHMARK(BM_ScanInstalledApps)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--scan") == 0) {
        QElapsedTimer timer;
        timer.start();
        const QList<InstalledAppPtr> apps = AppRegistry::scanInstalledApps();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        for (const InstalledAppPtr& found : apps)
            std::printf("%lld %s\n", static_cast<long long>(found->size), found->path.constData());
        std::printf("seconds %.6f\n", seconds);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
