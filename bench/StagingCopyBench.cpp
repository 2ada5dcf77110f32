// What the installer's staging copy of a bundle costs.
//   StagingCopyBench --copy FROM TO   copies the folder FROM to the new path TO, once
// Without arguments, Google Benchmark times copies of a generated bundle.
#include "Platform/Descriptor.h"
#include "Platform/TreeCopy.h"
#include "Platform/TreeRemoval.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include <fcntl.h>

namespace
{

// Copies `from` to `to` as the installer stages its payload; errno when it fails, else 0.
int copyOnce(const QByteArray& from, const QByteArray& to)
{
    // Cuts a path into its parent folder and last name: "/tmp/a.app" gives "/tmp" and "a.app", and
    // "/a.app" gives "/" and "a.app".
    const auto split = [](const QByteArray& path) {
        const qsizetype slash = path.lastIndexOf('/');
        return std::pair(slash > 0 ? path.left(slash) : QByteArray("/"), path.mid(slash + 1));
    };
    const auto [fromFolder, fromName] = split(from);
    const auto [toFolder, toName] = split(to);
    const Platform::Descriptor source(::open(fromFolder.constData(), O_RDONLY | O_DIRECTORY));
    const Platform::Descriptor target(::open(toFolder.constData(), O_RDONLY | O_DIRECTORY));
    int error = source && target ? 0 : errno;
    // The copy works on names relative to the two open parent folders. Its outcome is taken from
    // error, which is 0 on entry.
    if (!error)
        Platform::FileSystem::copyTreeAt(
            source.get(), fromName.constData(), target.get(), toName.constData(), &error);
    return error;
}

// The bundle is 500 files of 40,000 bytes, 20 MB in all, made once before the timing starts.
void BM_StageBundle(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString bundle = dir.filePath(QStringLiteral("Zorbelin.app"));
    for (int i = 0; i < 500; ++i) {
        // Spreads the files over 25 folders, 20 in each: f27 goes into folder 2. mkpath also
        // succeeds when the folder is already there.
        const QString folder = bundle + QStringLiteral("/Contents/Resources/%1").arg(i % 25);
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/f%1").arg(i));
        file.open(QIODevice::WriteOnly);
        // The data reaches the disk file at the latest when QFile closes at the end of this pass,
        // so the bundle is complete before the first copy.
        file.write(QByteArray(40'000, 'x'));
    }
    const QByteArray from = QFile::encodeName(bundle);
    // Beside the bundle in the same temporary folder, so the copy stays within one file system.
    const QByteArray to = QFile::encodeName(dir.filePath(QStringLiteral(".staging.app")));
    const Platform::Descriptor folder(
        ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY));
    for (auto _ : state) {
        benchmark::DoNotOptimize(copyOnce(from, to));
        state.PauseTiming();
        // Every iteration copies to the same name, so the previous copy has to go first; the pause
        // keeps its removal out of the result.
        Platform::FileSystem::removeTreeAt(folder.get(), ".staging.app");
        state.ResumeTiming();
    }
}
// Wall time, since a copy can spend much of its time waiting for the disk, which processor time
// would miss.
BENCHMARK(BM_StageBundle)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Handled before Google Benchmark sees the arguments, so a single copy can be run as a process
    // of its own, with exit code 1 on failure.
    if (argc == 4 && std::strcmp(argv[1], "--copy") == 0) {
        const int error = copyOnce(QByteArray(argv[2]), QByteArray(argv[3]));
        if (error)
            std::fprintf(stderr, "StagingCopyBench: %s\n", std::strerror(error));
        return error ? 1 : 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
