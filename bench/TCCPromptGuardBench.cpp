// The guard's answer for the paths a walk of a home folder meets: mostly ordinary folders
// in and out of the home, a few protected locations and library packages.
#include "Services/Core/TCCPromptGuard.h"

#include <QDir>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace
{

QStringList realisticPaths()
{
    const QString home = QDir::homePath();
    QStringList paths;
    for (const char* relative : { "Documents/Projekty/raport.pdf", "Downloads/instalator.dmg",
             "Library/Caches/com.apple.Safari", "Library/Caches/pl.example.editor/Cache.db",
             "Library/Containers/com.apple.mail/Data",
             "Library/Application Support/Code/User/settings.json", "Pictures/Wakacje/IMG_0001.jpg",
             "Pictures/Photos Library.photoslibrary/originals", "Library/Calendars/Home.calendar",
             "Music/Music/Media", "Movies/Projekt.mov", "Library/Logs/DiagnosticReports",
             "Library/Group Containers/group.com.apple.notes/NoteStore.sqlite" })
        paths << home + u'/' + QString::fromUtf8(relative);
    paths << QStringLiteral("/Applications/Edytor.app/Contents/MacOS/Edytor")
          << QStringLiteral("/Library/Caches/com.apple.iconservices.store")
          << QStringLiteral("/Volumes/Dysk/Archiwum.photoslibrary/database")
          << QStringLiteral("/private/var/folders/zb/T/tmp.123");
    return paths;
}

void BM_IsProtected(benchmark::State& state)
{
    const QStringList paths = realisticPaths();
    TCCPromptGuard::isProtected(paths.front()); // builds the list outside the timing
    qsizetype next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TCCPromptGuard::isProtected(paths[next]));
        next = (next + 1) % paths.size();
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_IsProtected);
BENCHMARK_MAIN();
