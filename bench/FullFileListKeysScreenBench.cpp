// The junk screen's full file list of 400,000 paths searched key by key, as the sheet's search
// field drives it, with the list view shown over the model: what each key costs the main
// thread, from the key to the rows painted, against the 16 ms of a frame. The search itself
// runs on another thread; this counts only the main thread's own processor time (time spent
// waiting for the answer is not the main thread's and does not count).
//
// One benchmark per kind of key: narrowing keys ("cache_42/f_0" typed a letter at a time),
// broad keys (one letter that matches nearly every path, and the filter emptied), and
// Backspace from the full word down to nothing. Counters: the most main-thread time one key
// took (max_ms) and the median (median_ms); a key within a frame keeps max_ms under 16.
#include "Views3/Screens/Junk/FullFileListModel.h"
#include "Views3/Screens/Junk/FullFileListView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <time.h>

namespace
{

constexpr int kPaths = 400'000;

QStringList junkPaths()
{
    QStringList paths;
    paths.reserve(kPaths);
    for (int i = 0; i < kPaths; ++i)
        paths << QStringLiteral("/Users/tester/Library/Caches/com.example.App%1/Cache_%2/f_%3.bin")
                     .arg(i % 211)
                     .arg(i % 977)
                     .arg(i, 6, 10, QLatin1Char('0'));
    return paths;
}

double threadMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The list as the sheet holds it: every path in, the view shown at the sheet's size.
struct List {
    FullFileListModel model;
    FullFileListView view { model };

    List()
    {
        model.appendBatch(junkPaths());
        model.setLoading(false);
        view.resize(720, 520);
        view.show();
        QCoreApplication::processEvents();
    }
};

// Made at the first benchmark and gone before the application object.
std::unique_ptr<List> shownList;

List& list()
{
    if (!shownList)
        shownList = std::make_unique<List>();
    return *shownList;
}

// One key: the field's text changes, the answer comes back and the rows are painted. The
// main thread's processor time over all of it.
double key(const QString& text)
{
    List& shown = list();
    const double before = threadMs();
    shown.model.setFilterText(text);
    if (shown.model.searching()) {
        // Asleep in the event loop until the answer comes: waiting is no work of this thread.
        QEventLoop answered;
        const QMetaObject::Connection done
            = QObject::connect(&shown.model, &FullFileListModel::countsChanged, &answered, [&] {
                  if (!shown.model.searching())
                      answered.quit();
              });
        answered.exec();
        QObject::disconnect(done);
    }
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    shown.view.viewport()->repaint();
    return threadMs() - before;
}

void report(benchmark::State& state, std::vector<double> costs)
{
    std::sort(costs.begin(), costs.end());
    state.counters["max_ms"] = costs.empty() ? 0 : costs.back();
    state.counters["median_ms"] = costs.empty() ? 0 : costs[costs.size() / 2];
    state.counters["keys"] = double(costs.size());
}

const QString kTyped = QStringLiteral("cache_42/f_0");

void BM_NarrowingKeys(benchmark::State& state)
{
    std::vector<double> costs;
    for (auto _ : state) {
        key(QString());
        for (qsizetype length = 1; length <= kTyped.size(); ++length)
            costs.push_back(key(kTyped.left(length)));
    }
    report(state, costs);
}

void BM_BroadKeys(benchmark::State& state)
{
    std::vector<double> costs;
    for (auto _ : state) {
        for (const QString& text : { QStringLiteral("c"), QString(), QStringLiteral("/"), QString(),
                 QStringLiteral("a"), QStringLiteral("x"), QStringLiteral(".bin") })
            costs.push_back(key(text));
    }
    report(state, costs);
}

void BM_Backspace(benchmark::State& state)
{
    std::vector<double> costs;
    for (auto _ : state) {
        key(kTyped);
        for (qsizetype length = kTyped.size() - 1; length >= 0; --length)
            costs.push_back(key(kTyped.left(length)));
    }
    report(state, costs);
}

} // namespace

BENCHMARK(BM_NarrowingKeys)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BroadKeys)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Backspace)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shownList.reset();
    return 0;
}
