// Walks a folder with the disk-tree engine inside a Qt event loop, as the space map does.
//
//   DiskWalkBench --walk FOLDER    one walk; prints total bytes, nodes, seconds, peak RSS
//   DiskWalkBench [benchmark flags] FOLDER    Google Benchmark over repeated walks
#include "Foundation/CancellationToken.h"
#include "Models/FileTree.h"
#include "Services/DiskTree/DirectoryScanner.h"

#include "ProcessMemory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace
{

// Set by main before the benchmarks run, since a registered benchmark function is handed only its
// State.
QString benchFolder;

struct WalkOutcome {
    qint64 bytes = 0;
    qint64 nodes = 0;
    qint64 nameBytes = 0;
};

// Adds to the outcome without resetting it and counts the node it starts from: a folder holding
// two files gives 3 nodes.
void countNodes(const FileNode* node, WalkOutcome& outcome)
{
    ++outcome.nodes;
    outcome.nameBytes += node->nameBytes().size();
    for (const FileNode* child : node->children())
        countNodes(child, outcome);
}

// The callback has to arrive through the event loop, because exit() has no effect before exec()
// has started. Counting the nodes falls within the callers' timing.
WalkOutcome walkOnce(const QString& folder, std::shared_ptr<FileNode>* keep = nullptr)
{
    auto token = std::make_shared<CancellationToken>();
    DirectoryScanner scanner(token);
    WalkOutcome outcome;
    std::shared_ptr<FileNode> root = FileTree::create(folder);
    scanner.scan(root, {}, [&](ScanResult result) {
        outcome.bytes = result.root->sizeBytes();
        QCoreApplication::exit(0);
    });
    QCoreApplication::exec();
    countNodes(root.get(), outcome);
    // A caller that passes keep holds the tree past its timer; otherwise this reference is dropped
    // on return, inside the timed loop.
    if (keep)
        *keep = root;
    return outcome;
}

void BM_Walk(benchmark::State& state)
{
    qint64 bytes = 0;
    for (auto _ : state)
        bytes = walkOnce(benchFolder).bytes;
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Walk)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--walk") == 0) {
        // Read before the walk, so that what the process already occupies can be subtracted from
        // the peak.
        const qint64 baseline = rssKiB("VmRSS:");
        QElapsedTimer timer;
        timer.start();
        std::shared_ptr<FileNode> keep;
        const WalkOutcome outcome = walkOnce(QString::fromLocal8Bit(argv[2]), &keep);
        const double seconds = timer.nsecsElapsed() / 1e9;
        const qint64 peak = rssKiB("VmHWM:");
        // The last figure is memory growth less the name bytes, per node: from 20,000 to 120,000
        // KiB with 2,400,000 name bytes and 1,000,000 nodes gives 100.0.
        std::printf("bytes %lld\nnodes %lld\nseconds %.4f\nname_bytes %lld\nbaseline_kib %lld\n"
                    "peak_kib %lld\nbytes_per_node %.1f\n",
            static_cast<long long>(outcome.bytes), static_cast<long long>(outcome.nodes), seconds,
            static_cast<long long>(outcome.nameBytes), static_cast<long long>(baseline),
            static_cast<long long>(peak),
            ((peak - baseline) * 1024.0 - outcome.nameBytes) / std::max<qint64>(1, outcome.nodes));
        return 0;
    }
    // Takes the benchmark flags out of argv, so it must precede the argument check; the folder is
    // then the last argument left.
    benchmark::Initialize(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s [--walk] FOLDER\n", argv[0]);
        return 2;
    }
    benchFolder = QString::fromLocal8Bit(argv[argc - 1]);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
