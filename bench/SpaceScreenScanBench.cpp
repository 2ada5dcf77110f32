// Scans a folder as the space map's whole disk with the screen on show, and measures how
// long the main thread goes without running a 1 ms timer: the longest stall a user would
// feel while the list, the usage card and the path redraw from the growing tree. The screen
// is opened as a user opens it: chosen in a main window already on screen, whose first
// screen has been drawn; every scan builds the screen anew, as a change of screen does.
//
//   SpaceScreenScanBench [benchmark flags] FOLDER    (make FOLDER with generate-tree.py)
#include "App/AppState.h"
#include "App/SpaceScanStore.h"
#include "Models/ScanState.h"
#include "Services/Core/AppLogger.h"
#include "Services/Monitor/TemperatureMonitor.h"
#include "Views3/MainWindow3.h"
#include "support/FakeWholeDisk.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>

namespace
{

QString benchFolder;

struct Outcome {
    double longestGapMs = 0;
    // When the longest gap ended, in seconds from the screen's showing.
    double longestGapAt = 0;
    // Processor time the main thread itself spent inside the longest gap: close to the gap
    // when the main thread was busy, close to nothing when it waited or was not scheduled.
    double longestGapCpuMs = 0;
    double seconds = 0;
    int files = 0;
};

// The process's resident memory in MiB, as the kernel counts it; -1 when it cannot be read.
double residentMib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

qint64 threadCpuNs()
{
    timespec spent {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent);
    return qint64(spent.tv_sec) * 1000000000 + spent.tv_nsec;
}

void settle(int milliseconds)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

Outcome scanOnce(AppState& app)
{
    // Away from the space map and back, with no tree yet: the new screen's showing starts
    // the whole-disk scan by itself.
    app.setScreen3(OV3Screen::welcome);
    settle(200);
    app.spaceScan().state().setRootNode(nullptr);
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 lastCpu = threadCpuNs();
    Outcome outcome;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        const qint64 cpu = threadCpuNs();
        if ((now - last) / 1e6 > outcome.longestGapMs) {
            outcome.longestGapMs = (now - last) / 1e6;
            outcome.longestGapAt = now / 1e9;
            outcome.longestGapCpuMs = (cpu - lastCpu) / 1e6;
        }
        last = now;
        lastCpu = cpu;
    });
    ticker.start();
    bool started = false;
    QObject::connect(&app.spaceScan().state(), &ScanState::changed, [&](ScanState::Field field) {
        if (field != ScanState::Field::isScanning)
            return;
        if (app.spaceScan().state().isScanning())
            started = true;
        else if (started)
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    });
    QTimer::singleShot(0, qApp, [&app] { app.setScreen3(OV3Screen::space); });
    QCoreApplication::exec();
    outcome.seconds = clock.nsecsElapsed() / 1e9;
    outcome.files = app.spaceScan().state().filesProcessed();
    return outcome;
}

std::unique_ptr<AppState> makeState(AppLogger& logger)
{
    AppState::Services services;
    services.clock = &Clock::system();
    services.logger = &logger;
    services.ping = [](std::function<void()>) {};
    services.updates.checkUpdate = [](const QString&, UpdateChecker::Reply) {};
    services.updates.macStateChecks = [] {};
    services.updates.notifyUpdate = [](const QString&) {};
    services.updates.windowOnScreen = [] { return false; };
    // The home screen the window opens on reads the live monitor, as the app's does.
    services.monitor = &TemperatureMonitor::shared();
    return std::make_unique<AppState>(services);
}

void BM_ScanWithScreen(benchmark::State& state)
{
    QTemporaryDir logs;
    AppLogger logger(logs.path());
    auto app = makeState(logger);
    MainWindow3 window(*app);
    window.resize(1360, 850);
    window.show();
    settle(300);
    Outcome outcome;
    double worst = 0;
    for (auto _ : state) {
        outcome = scanOnce(*app);
        worst = std::max(worst, outcome.longestGapMs);
        std::fprintf(stderr,
            "scan: %.0f ms, longest gap %.1f ms (main thread busy %.1f ms of it) ending at "
            "%.3f s, resident %.1f MiB after it\n",
            outcome.seconds * 1000, outcome.longestGapMs, outcome.longestGapCpuMs,
            outcome.longestGapAt, residentMib());
    }
    state.counters["longest_gap_ms"] = worst;
    state.counters["files"] = outcome.files;
}
BENCHMARK(BM_ScanWithScreen)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // Settings, logs and the onboarding flag of a throwaway home, never the user's.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s [benchmark flags] FOLDER\n", argv[0]);
        return 2;
    }
    benchFolder = QString::fromLocal8Bit(argv[argc - 1]);
    auto disk = std::make_shared<FakeWholeDisk>();
    disk->root = benchFolder;
    Platform::Seam<Platform::WholeDisk>::set(disk);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
