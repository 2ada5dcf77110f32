// The shredder's removal of a generated tree. With --shred FOLDER it measures and shreds that
// one folder once and prints what it removed, for bench/compare-shred.py to time as a whole
// process against rm -rf; otherwise a Google Benchmark of the same on a fresh copy each time.
#include "Services/Core/AppLogger.h"
#include "Services/Shredder/FileShredder.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

FileShredder::Result shredOnce(const QByteArray& folder, AppLogger& logger)
{
    const ShredItemPtr item = FileShredder::makeItem(folder);
    if (!item)
        return {};
    FileShredder::RunOptions options;
    options.logger = &logger;
    return FileShredder::shred({ item->target() }, {}, options);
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
        const FileShredder::Result result = shredOnce(QByteArray(argv[2]), logger);
        logger.flush();
        std::printf("%d %lld\n", result.shredded, static_cast<long long>(result.bytesFreed));
        return result.shredded == 1 ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
