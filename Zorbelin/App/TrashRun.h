#pragma once

#include "Foundation/ThenOnMainThread.h"
#include "Models/CleanupEntry.h"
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

// One removal run to the Trash, as every screen that moves things there makes it: the
// moves happen off the main thread and are recorded as they happen, beside the journal, so
// a run ended by a kill or a quit can still be undone; when the work ends its log lines and
// its journal entry are written and its result is handed back on the main thread, also when
// the screen that asked is gone. One run at a time unless the module asks otherwise. Main thread
// only; the recorder the work is given may be used from any thread.
class TrashRun : public QObject
{
    Q_OBJECT
public:
    using Pair = CleanupInProgress::Pair;

    // What the work calls for each item it moves.
    class Recorder
    {
    public:
        // Both paths as the file system spells them, just after the move.
        void record(const QByteArray& original, const QByteArray& trashed) const;
        // Moves the item through the application's Trash and records it; where it lies now,
        // none when it stayed.
        std::optional<QByteArray> move(const QByteArray& nativePath) const;

    private:
        friend class TrashRun;
        std::shared_ptr<CleanupInProgress> record_;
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
    };

    struct Services {
        AppLogger* logger = nullptr;
        // Where the run's entry goes; none for a module that keeps no journal.
        CleanupJournal* journal = nullptr;
        // For a screen where each confirmed item is a run of its own: a second may start
        // while the first still moves, and they end in the order their moves are answered.
        bool overlapping = false;
    };

    // `module` names the journal entries, `logCategory` the log lines.
    TrashRun(QString module, QString logCategory, Services services, QObject* parent = nullptr);

    bool running() const { return running_ > 0; }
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
                const Moves moves = finish(
                    sinks, *recorder.record_, pairs, tally ? tally(result, pairs) : Tally {});
                if (settle)
                    settle(result, moves);
                if (self)
                    self->end();
                if (done)
                    done(result, moves);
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
    };

    Recorder begin();
    void end();
    Sinks sinks() const;
    static Moves finish(const Sinks& sinks, CleanupInProgress& record, const QList<Pair>& pairs,
        const Tally& tally);

    QString module_;
    QString logCategory_;
    Services services_;
    // The runs under way.
    int running_ = 0;
};
