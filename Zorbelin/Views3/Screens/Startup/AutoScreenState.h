#pragma once

#include "Services/Startup/StartupManager.h"
#include "Views3/Screens/Startup/AutoRowState.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class AppLogger;
class QThreadPool;
class StartupOwnerResolver;

// Everything the startup-items screen knows and does, without drawing: the listed items and
// a row state for each, whether a listing runs, and the texts of the header and footer.
// It keeps nothing between visits; the screen makes a new one each time it is shown.
//
// Main thread.
class AutoScreenState : public QObject
{
    Q_OBJECT
public:
    using Items = StartupManager::Items;

    struct Services {
        // StartupManager::list and ::toggle when empty.
        std::function<QFuture<Items>()> list;
        AutoRowState::Toggle toggle;
        // The shared resolver when none is given; it must outlive every listing.
        StartupOwnerResolver* owners = nullptr;
        // Where the owners are looked up before a list is shown; a pool of its own when
        // none is given.
        QThreadPool* ownerPool = nullptr;
        AppLogger* logger = nullptr;
    };

    // What the screen shows below its header.
    enum class Content { loading, list, empty };

    explicit AutoScreenState(Services services, QObject* parent = nullptr);

    const Items& items() const { return items_; }
    // One per item, in the items' order; made anew with every list.
    const QList<AutoRowState*>& rows() const { return rows_; }
    bool scanning() const { return scanning_; }
    int togglesVersion() const { return togglesVersion_; }
    StartupOwnerResolver& owners() const { return *services_.owners; }

    QString headTitle() const;
    QString subtitle() const;
    QString footerSummary() const;
    Content content() const;
    // "Co to jest autostart?".
    bool showsIntroNotice() const { return !items_.isEmpty() || scanning_; }
    bool showsFooter() const { return !items_.isEmpty(); }
    bool canRescan() const { return !scanning_; }

    // The screen was shown: the first listing, unless there is a list or one runs.
    void appeared();
    // Lists the items, looks up every owner off the main thread, then replaces the list in
    // one step. It does not check for a listing under way: the disabled rescan button and
    // appeared() keep the screen to one at a time.
    void startScan();

Q_SIGNALS:
    void changed();
    // The items and rows were replaced; sent before the `changed` of the same step.
    void listReplaced();

private:
    void replaceList(Items items);

    Services services_;
    Items items_;
    QList<AutoRowState*> rows_;
    bool scanning_ = false;
    int togglesVersion_ = 0;
};
