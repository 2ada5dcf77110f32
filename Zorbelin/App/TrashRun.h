#pragma once

#include "Foundation/ThenOnMainThread.h"
#include "Models/CleanupEntry.h"
#include "Platform/Trash.h"
#include "Services/Core/CleanupInProgress.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class AppLogger;
class CleanupJournal;
class Clock;
class QThreadPool;

// One removal run to the Trash, as every screen that moves things there makes it: the
// moves happen off the main thread, each made by the run's recorder, which writes what will
// move beside the journal before it moves it, so a run ended by a kill or a quit can still
// be undone; when the work ends its log lines and its journal entry are written and its
// result is handed back on the main thread, also when the screen that asked is gone. A
// record that cannot be written, or the process winding down, stops every further move.
// One run at a time unless the module asks otherwise. Main thread only; the recorder the
// work is given may be used from any thread.
class TrashRun : public QObject
{
    Q_OBJECT
public:
    using Pair = CleanupInProgress::Pair;

    // A way to the Trash for an item named by the file system's bytes.
    using TrashMove = std::function<Platform::TrashResult(const QByteArray& nativePath)>;

    // What the work hands each item it moves to.
    class Recorder
    {
    public:
        // Moves the item through `trash` once what will move is written, and writes where it
        // went: the move's answer; none when the run has stopped, and nothing more may move.
        // `counted` and `freed` are what the run's entry counts of the item (the files inside
        // it that the module counts, the bytes its move frees), kept with it for an entry
        // taken in after the process ended; without `freed` that entry measures the item.
        std::optional<Platform::TrashResult> moveThrough(const QByteArray& nativePath,
            const TrashMove& trash, qint64 counted = 1,
            std::optional<qint64> freed = std::nullopt) const;
        // The same through the application's Trash; where the item lies now, none when it
        // stayed.
        std::optional<QByteArray> move(
            const QByteArray& nativePath, std::optional<qint64> freed = std::nullopt) const;
        // The move through `trash` on the run's pool, for a run led from the main thread whose
        // way to the Trash may wait (for the administrator's answer): whether the item left
        // its place, false also when the run had stopped.
        QFuture<bool> moveOffMainThread(const QByteArray& nativePath, TrashMove trash) const;
        // No move is made any more: the record failed or the process is winding down.
        bool stopped() const;

    private:
        friend class TrashRun;
        std::shared_ptr<CleanupInProgress> record_;
        QThreadPool* pool_ = nullptr;
    };

    // What the screen's own result says of the run, read on the main thread when it ends.
    struct Tally {
        // The space freed and the items the entry counts; an entry is written once any
        // item was counted.
        qint64 bytes = 0;
        qint64 count = 0;
        QStringList logLines;
    };
    struct Moves {
        // Each item moved, in the order it moved.
        QList<Pair> pairs;
        // The journal entry written, when anything was moved and the module keeps one.
        std::optional<CleanupEntry> entry;
        // Why the moves could not be written down for an undo, when they could not, as a
        // sentence for the user: the run stopped before its next move.
        std::optional<QString> notRecorded;
    };

    struct Services {
        AppLogger* logger = nullptr;
        // Where the run's entry goes; none for a module that keeps no journal.
        CleanupJournal* journal = nullptr;
        // For a screen where each confirmed item is a run of its own: a second may start
        // while the first still moves, and they end in the order their moves are answered.
        bool overlapping = false;
        // The entry's date, when the run has finished; the system's when none.
        const Clock* clock = nullptr;
        // Where the moves made off the main thread for the work run; a pool of the runs' own
        // when none.
        QThreadPool* pool = nullptr;
    };

    // `module` names the journal entries, `logCategory` the log lines.
    TrashRun(QString module, QString logCategory, Services services, QObject* parent = nullptr);

    bool running() const { return running_ > 0; }
    // The process is ending: every run stops after the item it is moving and writes its
    // entry, and once every journal's saves have reached the disk `then` is called on the
    // main thread (at once when nothing runs or saves). Runs started after it move nothing.
    static void windDownThen(std::function<void()> then);
    // Whether the process has begun winding down.
    static bool windingDown();
    CleanupJournal* journal() const { return services_.journal; }

    // Starts the work unless a run is under way (and runs may not overlap). When its result is in:
    // the tally's log lines, the journal entry, `settle` (the store trims its lists), the run's
    // end, and then `done`. `tally`, `settle` and `done` may be empty; without a tally the run
    // counts nothing and says nothing.
    template <typename Result>
    bool start(std::function<QFuture<Result>(Recorder)> work,
        std::function<Tally(const Result&, const QList<Pair>&)> tally,
        std::function<void(const Result&, const Moves&)> settle,
        std::function<void(const Result&, const Moves&)> done)
    {
        if (running_ > 0 && !services_.overlapping)
            return false;
        const Recorder recorder = begin();
        QPointer<TrashRun> self(this);
        QFuture<Result> future = work(recorder);
        // What follows is attached once the work is under way, and may find it over.
        thenOnMainThread(std::move(future),
            [self, sinks = sinks(), recorder, tally, settle, done](Result result) {
                const QList<Pair> pairs = recorder.record_->pairs();
                const Tally counted = tally ? tally(result, pairs) : Tally {};
                // The run ends once its entry is on disk, or could not be written.
                auto kept = std::make_shared<const Result>(std::move(result));
                finish(sinks, recorder.record_, pairs, counted,
                    [self, kept, settle, done](const Moves& moves) {
                        if (settle)
                            settle(*kept, moves);
                        if (self)
                            self->end();
                        if (done)
                            done(*kept, moves);
                        runEnded();
                    });
            });
        return true;
    }

Q_SIGNALS:
    void changed();

private:
    // What the end of a run reaches beyond this object: both live as long as the process.
    struct Sinks {
        QPointer<AppLogger> logger;
        QPointer<CleanupJournal> journal;
        QString category;
        const Clock* clock = nullptr;
    };

    Recorder begin();
    void end();
    // Counts the runs of the whole process, for the wind-down.
    static void runEnded();
    static QDateTime nowOf(const Clock* clock);
    Sinks sinks() const;
    // Writes the run's log lines and its entry, and hands `then` what the run did on the main
    // thread once the entry is saved (at once for a module that keeps no journal).
    static void finish(const Sinks& sinks, const std::shared_ptr<CleanupInProgress>& record,
        const QList<Pair>& pairs, const Tally& tally, std::function<void(const Moves&)> then);

    QString module_;
    QString logCategory_;
    Services services_;
    // The runs under way.
    int running_ = 0;
};
