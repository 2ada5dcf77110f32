// One pass of the monitor's application lists over this machine's processes: the memory
// list and the processor list from one listing, each limited as the monitor limits them. With
// --once it runs the pass a single time and prints how many entries each list has, for
// bench/compare-monitor-lists.py to time as a whole process against ps; otherwise a Google
// Benchmark of the same pass.
#include "Services/Monitor/ProcessCPUService.h"
#include "Services/Monitor/ProcessMemoryService.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace
{

struct Pass {
    qsizetype memoryEntries = 0;
    qsizetype processorEntries = 0;
};

Pass listsOnce(ProcessCPUService::Baseline& baseline)
{
    // As the monitor's pass does: one listing with the footprints serves both lists.
    const QList<Platform::ProcessEntry> listing
        = Platform::processTable().processes(Platform::ProcessTable::Detail::footprint);
    Pass pass;
    pass.memoryEntries = ProcessMemoryService::topApps(30, listing).size();
    pass.processorEntries
        = ProcessCPUService::topApps(30, baseline, std::chrono::steady_clock::now(), listing)
              .size();
    return pass;
}

void BM_MonitorListsPass(benchmark::State& state)
{
    ProcessCPUService::Baseline baseline;
    for (auto _ : state)
        benchmark::DoNotOptimize(listsOnce(baseline));
}

} // namespace

BENCHMARK(BM_MonitorListsPass)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--once") == 0) {
        ProcessCPUService::Baseline baseline;
        const Pass pass = listsOnce(baseline);
        std::printf("%lld %lld\n", static_cast<long long>(pass.memoryEntries),
            static_cast<long long>(pass.processorEntries));
        return pass.memoryEntries > 0 ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
