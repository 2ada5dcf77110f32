// The file list sheet opened on the app caches of a generated home of 100,000 files: how long
// the main thread stays away from a 16 ms frame timer while the sheet is built, shown and
// loads its rows in batches, and closed. The sheet opens as in the app: built when asked for, in
// the sheet host of a window already on screen that has drawn text in the faces the junk screen
// uses. Counters: the largest gap between two ticks (ms), the most CPU time the main thread spent
// between two ticks (ms), both also for the process's first opening alone, the ticks seen,
// the rows loaded, and the time until the last row arrived.
#include "DesignSystem3/Overlays/OV3ToastCenter.h"
#include "JunkBenchEnvironment.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/CleanupJournal.h"
#include "Services/Junk/SafeTrashCleaner.h"
#include "Views3/Screens/Junk/FullFileListModel.h"
#include "Views3/Screens/Junk/FullFileListSheet.h"
#include "Views3/Screens/Junk/JunkScreen3.h"
#include "Views3/Screens/Junk/JunkScreenState.h"
#include "Views3/SheetHost3.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>

#include <time.h>

namespace
{

constexpr int folders = 200;
constexpr int filesPerFolder = 500;
constexpr int frameMs = 16;

struct Home {
    QTemporaryDir dir;
    QString home = dir.path() + QStringLiteral("/Users/bench");
    QString caches = home + QStringLiteral("/Library/Caches");

    Home()
    {
        for (int f = 0; f < folders; ++f) {
            const QString folder = caches + QStringLiteral("/com.example.app%1/data").arg(f);
            QDir().mkpath(folder);
            for (int i = 0; i < filesPerFolder; ++i)
                QFile(folder + QStringLiteral("/blob%1.cache").arg(i)).open(QIODevice::WriteOnly);
        }
    }
};

Home& home()
{
    static Home instance;
    return instance;
}

SafeTrashCleaner cleaner()
{
    return SafeTrashCleaner(junkBenchEnvironment(home().dir.path(), home().home));
}

// CPU time of the calling thread: a gap with little of it is the machine's scheduling, not
// work the sheet does on the main thread.
double mainThreadCpuMs()
{
    timespec now {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

QString cachesTargetId(const SafeTrashCleaner& cleaner)
{
    for (const SafeTrashCleaner::Target& target : cleaner.targets())
        if (target.url == home().caches)
            return target.id();
    return {};
}

// The junk screen the sheet opens from, on screen in a window with its sheet host, its
// estimate of the generated home finished: the state in which a user can ask for the list.
struct Window {
    QTemporaryDir data;
    CleanupJournal journal { data.filePath(QStringLiteral("journal")) };
    AppLogger logger { data.filePath(QStringLiteral("log")) };
    OV3ToastCenter toasts;
    QWidget window;
    SheetHost3* host = nullptr;
    JunkScreen3* screen = nullptr;

    explicit Window(const SafeTrashCleaner& cleaner)
    {
        window.resize(1200, 820);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        host = new SheetHost3(&window);
        JunkScreenState::Services services;
        services.cleaner = cleaner;
        services.journal = &journal;
        services.toasts = &toasts;
        services.logger = &logger;
        services.homeTrashPath = home().home + QStringLiteral("/.Trash");
        screen = new JunkScreen3(services, nullptr, host);
        column->addWidget(screen);
        window.show();
        QElapsedTimer shown;
        shown.start();
        while ((screen->state().scanning() || shown.elapsed() < 300) && shown.elapsed() < 60'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // The screen's row that stands for the app caches.
    std::optional<JunkDisplayRow> cachesRow(const QString& id) const
    {
        for (const JunkDisplayRow& row : screen->state().displayRows())
            if (row.targetIDs.contains(id))
                return row;
        return std::nullopt;
    }
};

void BM_FullFileListSheetOpens(benchmark::State& state)
{
    const SafeTrashCleaner junk = cleaner();
    const QString id = cachesTargetId(junk);
    if (id.isEmpty()) {
        state.SkipWithError("no cleaning target for ~/Library/Caches");
        return;
    }
    const int expected = folders * filesPerFolder;
    static Window* windowOnScreen = new Window(junk);
    const std::optional<JunkDisplayRow> row = windowOnScreen->cachesRow(id);
    if (!row) {
        state.SkipWithError("the junk screen shows no row for ~/Library/Caches");
        return;
    }
    // The first opening of the process also pays for fonts, styles and symbols that every
    // later window finds ready; it is counted apart.
    qint64 largestGap = 0, largestGapFirst = 0;
    double largestBusy = 0, largestBusyFirst = 0;
    bool first = true;
    qint64 ticks = 0;
    qint64 rows = 0;
    qint64 loadMs = 0;
    for (auto _ : state) {
        rows = 0;
        Window& window = *windowOnScreen;
        FullFileListSheet* sheet = nullptr;
        QElapsedTimer sinceTick;
        QElapsedTimer sinceOpen;
        double lastCpu = mainThreadCpuMs();
        QTimer frames;
        frames.setInterval(frameMs);
        QObject::connect(&frames, &QTimer::timeout, [&] {
            qint64& gapMax = first ? largestGapFirst : largestGap;
            double& busyMax = first ? largestBusyFirst : largestBusy;
            gapMax = std::max(gapMax, sinceTick.restart());
            const double cpu = mainThreadCpuMs();
            busyMax = std::max(busyMax, cpu - lastCpu);
            lastCpu = cpu;
            ++ticks;
        });
        frames.start();
        sinceTick.start();
        // Opened, loaded, drawn and closed again. The loop waits rather than spins, so the
        // main thread's CPU time is the sheet's own work.
        QEventLoop loop;
        loadMs = 0;
        // Asked for as a click on the row does: between two frames.
        const QMetaObject::Connection shown
            = QObject::connect(window.host, &SheetHost3::sheetShown, &loop, [&] {
                  sheet = qobject_cast<FullFileListSheet*>(window.host->currentSheet());
                  if (!sheet)
                      return;
                  QObject::connect(&sheet->model(), &FullFileListModel::countsChanged, &loop, [&] {
                      if (!sheet->model().loading() && loadMs == 0) {
                          loadMs = sinceOpen.elapsed();
                          rows = sheet->model().rowCount();
                          // Closed once the last batch is drawn, as the user would.
                          QTimer::singleShot(10 * frameMs, &loop, [&] {
                              window.screen->state().closeDetailRow();
                              QTimer::singleShot(10 * frameMs, &loop, &QEventLoop::quit);
                          });
                      }
                  });
              });
        QTimer::singleShot(frameMs / 2, &loop, [&] {
            sinceOpen.start();
            window.screen->state().openRow(*row);
        });
        QTimer::singleShot(120'000, &loop, &QEventLoop::quit);
        loop.exec();
        first = false;
        frames.stop();
        QObject::disconnect(shown);
    }
    if (rows != expected)
        state.SkipWithError("the sheet did not load every path");
    state.counters["largest_gap_ms"] = double(largestGap);
    state.counters["largest_busy_ms"] = largestBusy;
    state.counters["first_open_gap_ms"] = double(largestGapFirst);
    state.counters["first_open_busy_ms"] = largestBusyFirst;
    state.counters["ticks"] = double(ticks);
    state.counters["rows"] = double(rows);
    state.counters["load_ms"] = double(loadMs);
}

} // namespace

BENCHMARK(BM_FullFileListSheetOpens)->Iterations(4)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    home();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
