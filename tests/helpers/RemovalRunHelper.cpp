// A program that runs one of the application's removal runs on real files and holds still
// in the middle of it, so a test can end it there as a quit or a kill would:
//
//   removal-run-helper junk|dup|large <journal folder> <moves before the hold>[:moved]
//       <move before which a folder is swapped> <that folder> <what its link points to>
//       [items…, each as the hex of its bytes, since a name need not be text]
//
// The junk run cleans every target of the real table that moves to the Trash; the
// duplicates run takes its items as pairs, the copy that stays and the one to move; the
// large-files run moves its items in order. When the hold is reached it prints "held" and
// waits: before the next move, or with ":moved" just after the last of those moves, before
// the run hears of it. SIGTERM then winds down as the application does: the held move goes
// on, the run stops after it and writes its entry, and the process quits. A run that ends
// before the hold quits by itself. When the run could not write down its moves, the reason
// it gives is printed as "not recorded: <reason>" before the process quits.
//
//   removal-run-helper undo <journal folder>
//
// undoes the journal's last entry in the background and holds once every item it could move
// back has moved, before the undo's end is saved.
//
//   removal-run-helper undo-quit <journal folder>
//
// undoes the journal's last entry in the background while the undo's pool is held, prints
// "held", and takes SIGTERM as the application does: the pool is let go once the way out
// has begun, and the process quits once the undo has ended and its end is saved.
//
//   removal-run-helper shred <log folder> <item before which it holds> [items…]
//
// shreds the items in order and holds right before the given one is removed, printing
// "held"; SIGTERM then winds down as the application does.
#include "App/DupRemovalStore.h"
#include "App/JunkCleanStore.h"
#include "App/LargeRemovalStore.h"
#include "App/ProgramQuit.h"
#include "App/ShredStore.h"
#include "App/TrashRun.h"
#include "App/WynikiSkanow.h"
#include "Foundation/WorkerPool.h"
#include "Models/LargeFile.h"
#include "Platform/QuitOnTerminate.h"
#include "Platform/Seam.h"
#include "Platform/Trash.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/CleanupJournal.h"
#include "Services/Core/FileStamp.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <unistd.h>

namespace
{

// Released once, from the main thread, by the wind-down.
class Latch
{
public:
    void wait()
    {
        std::unique_lock lock(mutex_);
        released_.wait(lock, [this] { return open_; });
    }

    void open()
    {
        std::lock_guard lock(mutex_);
        open_ = true;
        released_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool open_ = false;
};

// The real Trash, holding before the move it was told to stop at and swapping a folder for
// a link before another one.
class HoldingTrash : public Platform::Trash
{
public:
    HoldingTrash(int holdAfter, bool holdWhenMoved, int swapBefore, QByteArray swapped,
        QByteArray linkTarget)
        : holdAfter_(holdAfter)
        , holdWhenMoved_(holdWhenMoved)
        , swapBefore_(swapBefore)
        , swapped_(std::move(swapped))
        , linkTarget_(std::move(linkTarget))
    {
    }

    Platform::TrashResult moveItemToTrash(const QByteArray& nativePath) override
    {
        const int move = ++moves_;
        if (move == swapBefore_) {
            const QByteArray aside = swapped_ + ".real";
            if (::rename(swapped_.constData(), aside.constData()) != 0
                || ::symlink(linkTarget_.constData(), swapped_.constData()) != 0)
                std::_Exit(3);
        }
        if (!holdWhenMoved_ && move == holdAfter_ + 1)
            hold();
        Platform::TrashResult moved = real_.moveItemToTrash(nativePath);
        if (holdWhenMoved_ && move == holdAfter_)
            hold();
        return moved;
    }

    void hold()
    {
        std::puts("held");
        std::fflush(stdout);
        released_.wait();
    }

    void release() { released_.open(); }

private:
    Platform::LinuxTrash real_;
    int moves_ = 0;
    const int holdAfter_;
    const bool holdWhenMoved_;
    const int swapBefore_;
    const QByteArray swapped_;
    const QByteArray linkTarget_;
    Latch released_;
};

// As the finders record it, so the removal's own checks find the file unchanged.
std::optional<QDateTime> modifiedOf(const QByteArray& path, qint64& size)
{
    const std::optional<FileStamp> stamp = readFileStamp(path);
    if (!stamp)
        return std::nullopt;
    size = stamp->size;
    return stamp->modificationDate;
}

} // namespace

// The undo's moves are all made, its end not yet taken in by the main thread, which never
// gets there.
int holdAfterUndoMoves(const QString& journalFolder)
{
    CleanupJournal journal(journalFolder);
    if (journal.entries().isEmpty() || !journal.undoInBackground(journal.entries().last().id, {}))
        return 2;
    WorkerPool::named(QStringLiteral("journal-undo"), { .maxThreads = 1 }).waitForDone();
    std::puts("held");
    std::fflush(stdout);
    for (;;)
        ::pause();
}

int undoThenQuit(const QString& journalFolder)
{
    CleanupJournal journal(journalFolder);
    if (journal.entries().isEmpty())
        return 2;
    auto latch = std::make_shared<Latch>();
    WorkerPool::named(QStringLiteral("journal-undo"), { .maxThreads = 1 }).start([latch] {
        latch->wait();
    });
    if (!journal.undoInBackground(journal.entries().last().id, {}))
        return 2;
    QuitOnTerminate quitOnTerminate([latch](std::function<void()> quit) {
        ProgramQuit::windDownThen(std::move(quit));
        latch->open();
    });
    std::puts("held");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

int shredThenQuit(const QString& logFolder, int holdBefore, const QList<QByteArray>& paths)
{
    AppLogger logger(logFolder);
    auto latch = std::make_shared<Latch>();
    auto reached = std::make_shared<std::atomic<int>>(0);
    ShredStore store({ &logger, nullptr, [latch, reached, holdBefore](const ShredTarget&) {
                          if (++*reached != holdBefore)
                              return;
                          std::puts("held");
                          std::fflush(stdout);
                          latch->wait();
                      } });
    QList<ShredItemPtr> items;
    for (const QByteArray& path : paths)
        if (ShredItemPtr item = FileShredder::makeItem(path))
            items.append(item);
    QuitOnTerminate quitOnTerminate([latch](std::function<void()> quit) {
        ProgramQuit::windDownThen(std::move(quit));
        latch->open();
    });
    QObject::connect(&store, &ShredStore::finished, &store, [] { QCoreApplication::quit(); });
    if (!store.shred(items))
        return 2;
    return QCoreApplication::exec();
}

int main(int argc, char** argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "undo-quit") {
        QCoreApplication app(argc, argv);
        return undoThenQuit(QFile::decodeName(argv[2]));
    }
    if (argc >= 4 && QByteArray(argv[1]) == "shred") {
        QCoreApplication app(argc, argv);
        QList<QByteArray> items;
        for (int i = 4; i < argc; ++i)
            items.append(QByteArray(argv[i]));
        return shredThenQuit(QFile::decodeName(argv[2]), std::atoi(argv[3]), items);
    }
    if (argc == 3 && QByteArray(argv[1]) == "undo") {
        QCoreApplication app(argc, argv);
        return holdAfterUndoMoves(QFile::decodeName(argv[2]));
    }
    if (argc < 7)
        return 2;
    QCoreApplication app(argc, argv);
    const QByteArray module = argv[1];
    const QString journalFolder = QFile::decodeName(argv[2]);
    auto trash
        = std::make_shared<HoldingTrash>(std::atoi(argv[3]), QByteArray(argv[3]).endsWith(":moved"),
            std::atoi(argv[4]), QByteArray(argv[5]), QByteArray(argv[6]));
    Platform::Seam<Platform::Trash>::set(trash);
    // As the application's: the run stops after the move it holds, then the process quits.
    QuitOnTerminate quitOnTerminate([trash](std::function<void()> quit) {
        TrashRun::windDownThen(std::move(quit));
        trash->release();
    });
    QList<QByteArray> items;
    for (int i = 7; i < argc; ++i)
        items.append(QByteArray::fromHex(argv[i]));

    CleanupJournal journal(journalFolder);
    AppLogger logger(QDir(journalFolder).filePath(QStringLiteral("log")));
    WynikiSkanow results;
    const auto quit = [](const auto&) { QCoreApplication::quit(); };
    std::unique_ptr<QObject> store;
    if (module == "junk") {
        const SafeTrashCleaner cleaner;
        auto junk = std::make_unique<JunkCleanStore>(
            JunkCleanStore::Services { {}, cleaner, &journal, &logger });
        QSet<QString> targets;
        for (const SafeTrashTarget& target : cleaner.targets())
            if (!target.hardDelete)
                targets.insert(target.id());
        junk->clean(targets, {}, [](const JunkCleanStore::Outcome& outcome) {
            if (outcome.notRecorded)
                std::printf("not recorded: %s\n", outcome.notRecorded->toUtf8().constData());
            std::fflush(stdout);
            QCoreApplication::quit();
        });
        store = std::move(junk);
    } else if (module == "dup") {
        QList<DuplicateGroupPtr> groups;
        QList<DuplicateFilePtr> copies;
        for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
            QList<DuplicateFilePtr> files;
            for (const QByteArray& path : { items[i], items[i + 1] }) {
                qint64 size = 0;
                const auto modified = modifiedOf(path, size);
                files.append(std::make_shared<DuplicateFile>(path, size, modified));
            }
            copies.append(files.last());
            groups.append(std::make_shared<DuplicateGroup>(QStringLiteral("ab"), files));
        }
        results.setDuplikaty(groups);
        auto dup = std::make_unique<DupRemovalStore>(
            results, DupRemovalStore::Services { &logger, &journal, nullptr });
        dup->remove(copies, quit);
        store = std::move(dup);
    } else if (module == "large") {
        QList<std::shared_ptr<LargeFile>> files;
        for (const QByteArray& path : items) {
            qint64 size = 0;
            const auto modified = modifiedOf(path, size);
            files.append(std::make_shared<LargeFile>(path, size, modified));
        }
        results.setDuzePliki(files);
        auto large = std::make_unique<LargeRemovalStore>(
            results, LargeRemovalStore::Services { &logger, &journal, nullptr });
        large->remove(files, quit);
        store = std::move(large);
    } else {
        return 2;
    }
    return app.exec();
}
