#pragma once

#include "Foundation/Clock.h"
#include "Models/ShredItem.h"
#include "Models/ShredProgress.h"
#include "Services/Shredder/FileShredder.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class AppLogger;
class QMimeData;
class QThreadPool;
class ShredStore;

// Everything the shredder screen knows and does, without drawing: the queue, the two banners
// and the rejection's timer, the selection, the measurements under way, and what it reads of
// the application's one run. Main thread. The queue goes with the screen; a run does not: a
// screen made while one goes on shows it, refuses drops, and shows its result at its end.
class ShredderScreenState : public QObject
{
    Q_OBJECT
public:
    struct Services {
        ShredStore* store = nullptr;
        // The application's log when none.
        AppLogger* logger = nullptr;
        // The real clock when none.
        Clock* clock = nullptr;
        // Where measurements run; a pool of their own when none.
        QThreadPool* measurePool = nullptr;
        // The current user's home folder.
        QString home;
    };

    enum class Layout { shredding, queue, empty };

    // Why a banner went: the view lets it go over 0.18 s, or over 0.3 s when the refusal's
    // four seconds ran out, and the result at once when a run starts.
    enum class BannerEnd { dismissed, accepted, cleared, runStarted, timedOut };
    // What changed the queue: the view eases a removal and an append in and out, the rest
    // it shows at once.
    enum class QueueChange { appended, removed, cleared, shredded };

    struct LastResult {
        int shredded = 0;
        qint64 bytes = 0;
        // The names of the items that were gone before the run came to them.
        QStringList vanished;
        bool operator==(const LastResult&) const = default;
    };

    explicit ShredderScreenState(Services services, QObject* parent = nullptr);
    ~ShredderScreenState() override;

    const QList<ShredItemPtr>& items() const { return items_; }
    bool shredding() const;
    bool confirmShred() const { return confirmShred_; }
    bool dropTargeted() const { return dropTargeted_; }
    const std::optional<QString>& rejection() const { return rejection_; }
    const ShredProgress& progress() const;
    const std::optional<LastResult>& lastResult() const { return lastResult_; }
    // Why the last rejection, and the last result, went; none while shown or never shown.
    std::optional<BannerEnd> rejectionEnd() const { return rejectionEnd_; }
    std::optional<BannerEnd> resultEnd() const { return resultEnd_; }
    int selectionTick() const { return selectionTick_; }
    const QString& home() const { return services_.home; }
    // Measurements started and not yet back.
    int measuring() const { return measuring_; }

    QList<ShredItemPtr> selected() const;
    qint64 selectedBytes() const;
    bool allSelected() const;
    Layout layout() const;
    bool canShred() const;

    // What the shredding layout and the footer write.
    QString progressLine() const;
    // The current path, the home as "~"; one blank while there is none.
    QString currentPathText() const;
    QString footerHeadline() const;

    // Vets, measures and queues one location (bytes as the file system spells them).
    void addPath(const QByteArray& path);
    // A drop's local files, in order; false, and nothing happens, while a run goes on or when
    // the drop carries none.
    bool handleDrop(const QMimeData& data);
    // Whether a drag carrying this would be taken.
    bool acceptsDrag(const QMimeData& data) const;
    void pickFiles();
    void showRejection(const QString& text);
    void dismissRejection();
    void dismissResult();
    void removeFromQueue(const ShredItemPtr& item);
    // The item's own tick changed it already; what depends on the selection follows.
    void selectionChanged();
    void toggleAll();
    void clearList();
    void setDropTargeted(bool targeted);
    void setConfirmShred(bool shown);
    void runShred();

    // The local files of a text/uri-list, each decoded to the bytes it names.
    static QList<QByteArray> droppedPaths(const QMimeData& data);

Q_SIGNALS:
    void changed();
    // The queue's members changed (not only their selection).
    void queueChanged(ShredderScreenState::QueueChange change);
    void progressChanged();

private:
    AppLogger& logger() const;
    Clock& clock() const;
    bool queued(const QByteArray& path) const;
    void measured(const QByteArray& path, ShredItemPtr item);
    // Shows and logs why a location was not queued.
    void reject(const QByteArray& path, const std::optional<QString>& reason);
    void runEnded(const FileShredder::Result& result);
    void endRejection(BannerEnd why);
    void endResult(BannerEnd why);
    // The locations of one drop or one pick are vetted together: the banner then names every
    // one refused with its own reason, not only the last.
    void beginRefusals();
    void endRefusals();

    Services services_;
    QList<ShredItemPtr> items_;
    bool confirmShred_ = false;
    bool dropTargeted_ = false;
    std::optional<QString> rejection_;
    std::unique_ptr<Clock::Timer> rejectionDismiss_;
    std::optional<BannerEnd> rejectionEnd_;
    struct Refusal {
        QString name;
        QString reason;
    };
    std::optional<QList<Refusal>> refusals_;
    std::optional<LastResult> lastResult_;
    std::optional<BannerEnd> resultEnd_;
    int selectionTick_ = 0;
    int measuring_ = 0;
};
