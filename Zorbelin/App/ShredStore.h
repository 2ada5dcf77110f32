#pragma once

#include "Models/ShredItem.h"
#include "Models/ShredProgress.h"
#include "Services/Shredder/FileShredder.h"

#include <QList>
#include <QObject>

#include <functional>
#include <optional>

class AppLogger;
class QThreadPool;

// The one shred run of the application. It outlives the screen that started it: the run
// goes on, its summary line is written at its end, and a screen made meanwhile shows it
// running and cannot start a second one over the same files. Main thread only.
class ShredStore : public QObject
{
    Q_OBJECT
public:
    struct Services {
        // The application's log when none.
        AppLogger* logger = nullptr;
        // Where the run goes; a pool of its own when none.
        QThreadPool* pool = nullptr;
        // Handed to the engine (tests change the disk there).
        std::function<void(const ShredTarget&)> beforeRemoval;
    };

    explicit ShredStore(Services services, QObject* parent = nullptr);

    bool shredding() const { return shredding_; }
    // The items of the run under way, or of the last one.
    const QList<ShredItemPtr>& items() const { return items_; }
    const ShredProgress& progress() const { return progress_; }
    // The outcome of the last run that ended; none while one runs.
    const std::optional<FileShredder::Result>& lastResult() const { return lastResult_; }

    // Removes these items for good, in this order. False, and nothing starts, with no item
    // or while a run is under way.
    bool shred(const QList<ShredItemPtr>& items);
    // Calls `then` on the main thread once no shred run of the process is under way (at once
    // when none is): at the way out, where a run ends the item under way, takes no further
    // one and writes its lines.
    static void thenWhenShredsEnded(std::function<void()> then);

Q_SIGNALS:
    void changed();
    void progressChanged();
    // After the summary line is written and shredding() is false again.
    void finished(const FileShredder::Result& result);

private:
    AppLogger& logger() const;

    Services services_;
    bool shredding_ = false;
    QList<ShredItemPtr> items_;
    ShredProgress progress_;
    std::optional<FileShredder::Result> lastResult_;
};
