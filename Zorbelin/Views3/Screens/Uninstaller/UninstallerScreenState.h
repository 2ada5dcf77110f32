#pragma once

#include "App/UninstallRemovalStore.h"
#include "Foundation/OVConfirmCopy.h"
#include "Models/AppLeftover.h"
#include "Models/InstalledApp.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QUuid>

#include <functional>
#include <optional>

class AppLogger;
class QThreadPool;

// Everything the uninstaller screen knows and does, without drawing: the list of installed
// applications, the ticks, the shown application with its leftovers (searched once per
// application and kept), the batch a removal would act on and its outcome. Main thread. The
// scan and the searches run on a pool and come back posted to this state while it lives; a
// removal runs in the application's store and outlives the screen.
class UninstallerScreenState : public QObject
{
    Q_OBJECT
public:
    inline static const QString sortKey = QStringLiteral("orvelune.uninstaller.sort");

    struct Services {
        UninstallRemovalStore* removal = nullptr;
        AppLogger* logger = nullptr;
        // The registry's scan and the leftover search; the real ones when empty.
        std::function<QList<InstalledAppPtr>()> scanApps;
        std::function<QList<AppLeftoverPtr>(const InstalledApp&)> findLeftovers;
        // Where both run; the uninstaller's pool when none.
        QThreadPool* pool = nullptr;
    };

    explicit UninstallerScreenState(Services services, QObject* parent = nullptr);

    const QList<InstalledAppPtr>& apps() const { return apps_; }
    bool scanning() const { return scanning_; }
    InstalledAppSort sortOrder() const { return sortOrder_; }
    void setSortOrder(InstalledAppSort order);
    const QString& search() const { return search_; }
    void setSearch(const QString& search);
    // The list as shown: the applications whose name holds the trimmed search (letter case
    // aside, accents counted), in the sort order, ties in the order of the scan.
    QList<InstalledAppPtr> filteredApps() const;
    QString appsCountLabel() const;
    bool confirmUninstall() const { return confirmUninstall_; }
    void setConfirmUninstall(bool shown);
    const InstalledAppPtr& selectedApp() const { return selectedApp_; }
    const QSet<QUuid>& checkedApps() const { return checkedApps_; }
    const QList<AppLeftoverPtr>& leftovers() const { return leftovers_; }
    bool loadingLeftovers() const { return loadingLeftovers_; }
    const QSet<QUuid>& loadingIDs() const { return loadingIDs_; }
    const QSet<QUuid>& movedBundles() const { return movedBundles_; }
    std::optional<QList<AppLeftoverPtr>> cachedLeftovers(const QUuid& app) const;
    bool uninstalling() const;
    QString uninstallProgress() const;
    const std::optional<QString>& resultMessage() const { return resultMessage_; }
    bool resultFailed() const { return resultFailed_; }
    const QString& failedAppsSummary() const { return failedAppsSummary_; }

    // Loads the list, when it is empty and no scan runs. While a removal of an earlier visit
    // still runs, the scan waits for its end.
    void startScan();
    void selectApp(const InstalledAppPtr& app);
    // A tick in the list or the detail column; ticking also shows the application.
    void setChecked(const InstalledAppPtr& app, bool checked);
    // A leftover's tick: the item's choice, and the shown application into the batch when on.
    void setLeftoverSelected(const AppLeftoverPtr& leftover, bool selected);

    QList<InstalledAppPtr> targetApps() const;
    bool canUninstall() const;
    QList<AppLeftoverPtr> batchLeftovers() const;
    qint64 batchBytes() const;
    OVConfirmCopy::Copy confirmCopy() const;
    // The names of the batch's applications, then the copy's message.
    QString confirmMessage() const;
    void performUninstall();

    // The shown application's leftovers by section, sections in the order the detail shows
    // them, items in the order they were found; no section without items.
    struct LeftoverSection {
        LeftoverKind kind;
        QList<AppLeftoverPtr> items;
    };
    QList<LeftoverSection> groupedLeftovers() const;

Q_SIGNALS:
    void changed();

private:
    void applyOutcome(const UninstallRemovalStore::AppOutcome& outcome);
    void finishRun(const UninstallRemovalStore::RunOutcome& outcome);
    QThreadPool& pool() const;

    Services services_;
    QList<InstalledAppPtr> apps_;
    bool scanning_ = false;
    bool scanAfterRemoval_ = false;
    InstalledAppSort sortOrder_ = InstalledAppSort::largest;
    QString search_;
    bool confirmUninstall_ = false;
    InstalledAppPtr selectedApp_;
    QSet<QUuid> checkedApps_;
    QHash<QUuid, QList<AppLeftoverPtr>> cachedLeftovers_;
    QSet<QUuid> loadingIDs_;
    QSet<QUuid> movedBundles_;
    QList<AppLeftoverPtr> leftovers_;
    bool loadingLeftovers_ = false;
    bool runOwned_ = false;
    std::optional<QString> resultMessage_;
    bool resultFailed_ = false;
    QString failedAppsSummary_;
};
