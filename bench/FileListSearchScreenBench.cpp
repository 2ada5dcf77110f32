// The junk screen's full file list searched as a user types, on 400,000 paths:
//
//   FileListSearchScreenBench [PATHS]
//
// Types "cache_42/f_0" one key every 120 ms into the list's model, as the sheet's search field
// does, while a 1 ms timer ticks on the main thread. Reported: the longest the main thread was
// away from the timer (a frame is 16 ms), the time from each key to its rows, and the peer on
// the same paths and keys: the whole list looked at on the main thread at every key, as the
// list did before its search moved to another thread.
#include "Views3/Screens/Junk/FullFileListModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

QStringList junkPaths(int count)
{
    QStringList paths;
    paths.reserve(count);
    for (int i = 0; i < count; ++i)
        paths << QStringLiteral("/Users/tester/Library/Caches/com.example.App%1/Cache_%2/f_%3.bin")
                     .arg(i % 211)
                     .arg(i % 977)
                     .arg(i, 6, 10, QLatin1Char('0'));
    return paths;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 400'000;
    const QString typed = QStringLiteral("cache_42/f_0");
    const QStringList paths = junkPaths(count);

    // The peer: every key looks at the whole list before the next event is handled.
    std::vector<double> peer;
    qsizetype peerRows = 0;
    for (qsizetype length = 1; length <= typed.size(); ++length) {
        const QString lower = typed.left(length).toLower();
        QElapsedTimer timer;
        timer.start();
        qsizetype rows = 0;
        for (const QString& path : paths)
            rows += path.toLower().contains(lower) ? 1 : 0;
        peer.push_back(double(timer.nsecsElapsed()) / 1e6);
        peerRows = rows;
    }

    FullFileListModel model;
    model.appendBatch(paths);
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = clock.nsecsElapsed();
    qint64 longestGap = 0;
    QTimer ticks;
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longestGap = std::max(longestGap, now - lastTick);
        lastTick = now;
    });
    std::vector<double> answers;
    qint64 typedAt = 0;
    qsizetype length = 0;
    QObject::connect(&model, &FullFileListModel::countsChanged, [&] {
        if (length > 0 && !model.searching() && model.filterText().size() == length
            && qsizetype(answers.size()) < length)
            answers.push_back(double(clock.nsecsElapsed() - typedAt) / 1e6);
    });
    QTimer keys;
    keys.setInterval(120);
    QObject::connect(&keys, &QTimer::timeout, [&] {
        if (length == typed.size()) {
            if (!model.searching())
                app.quit();
            return;
        }
        ++length;
        typedAt = clock.nsecsElapsed();
        model.setFilterText(typed.left(length));
    });
    ticks.start();
    keys.start();
    lastTick = clock.nsecsElapsed();
    app.exec();

    std::printf("paths %d, keys %lld, rows at the end %d (peer %lld)\n", count,
        static_cast<long long>(typed.size()), model.rowCount(), static_cast<long long>(peerRows));
    std::printf("main thread away at most %.1f ms (a frame is 16 ms)\n", double(longestGap) / 1e6);
    std::printf("key to rows: median %.1f ms, at most %.1f ms\n", median(answers),
        answers.empty() ? 0 : *std::max_element(answers.begin(), answers.end()));
    std::printf("peer, the whole list on the main thread: median %.1f ms a key, at most %.1f ms\n",
        median(peer), *std::max_element(peer.begin(), peer.end()));
    return model.rowCount() == peerRows ? 0 : 1;
}
