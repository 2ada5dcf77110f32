#pragma once

#include "Foundation/OVConfirmCopy.h"
#include "Models/DuplicateGroup.h"
#include "Models/DuplicateProgress.h"
#include "Models/ScanReadIssues.h"
#include "Views3/Screens/Duplicates/DupFilter.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QUuid>

#include <optional>

class AppLogger;
class AppState;
class DupRemovalStore;
class DupScanStore;
class OV3ToastCenter;
class WynikiSkanow;

// Everything the duplicates screen knows and does, without drawing: its own view state (the
// checked groups, the selection rule, the filter, the folders), what it reads of the results
// store and the running scan and removal beside it, the figures and texts the layout shows,
// and its actions. Main thread. A removal that ends after the screen is gone still shows its
// toast and undo on the window's toast centre; only this object's fields are dropped.
class DupScreenState : public QObject
{
    Q_OBJECT
public:
    struct Services {
        WynikiSkanow* results = nullptr;
        DupScanStore* scan = nullptr;
        DupRemovalStore* removal = nullptr;
        OV3ToastCenter* toasts = nullptr;
        // The current user's home folder.
        QString home;
    };

    struct EmptyPanel {
        QString icon;
        QString title;
        QString message;
        bool operator==(const EmptyPanel&) const = default;
    };

    explicit DupScreenState(Services services, QObject* parent = nullptr);

    // What the stores hold.
    const QList<DuplicateGroupPtr>& groups() const;
    bool scanned() const;
    bool scanning() const;
    bool removing() const;
    bool scanCancelled() const;
    const ScanReadIssues& readIssues() const;
    const std::optional<DuplicateProgress>& progress() const;

    // View state.
    const QSet<QUuid>& checkedGroupIDs() const { return checkedGroupIDs_; }
    bool smartSelect() const { return smartSelect_; }
    DupFilter filter() const { return filter_; }
    bool confirmDelete() const { return confirmDelete_; }
    const QStringList& extraFolders() const { return extraFolders_; }
    bool scanHome() const { return scanHome_; }
    bool cleanedUp() const { return cleanedUp_; }

    // Derived.
    QList<DuplicateGroupPtr> filteredGroups() const;
    qint64 totalCopies() const;
    qint64 totalWasted() const;
    QList<DuplicateFilePtr> selectedFiles() const;
    qint64 selectedBytes() const;
    // Every name the removal moves: each selected copy and the other names it has (its hard
    // links the scan reached), which go with it.
    qint64 selectedNames() const;
    // The removal's confirmation, counting names as they will move.
    OVConfirmCopy::Copy confirmCopy() const;
    bool showIntro() const;
    QString headTitle() const;
    bool isChecked(const DuplicateGroup& group) const;
    QString locationSummary(const DuplicateGroup& group) const;
    // The group's files' other names and where they are ("1 dodatkowa nazwa (~/Archiwum)"),
    // empty when they have none.
    QString otherNamesSummary(const DuplicateGroup& group) const;
    static QString folderLabel(const QString& path, const QString& home);
    static QString formatCount(qint64 value);
    std::optional<double> hashFraction() const;
    QString scanStatus() const;
    EmptyPanel emptyPanel() const;
    // The same from the values they are read from.
    static std::optional<double> hashFraction(const std::optional<DuplicateProgress>& progress);
    static QString scanStatus(
        const std::optional<DuplicateProgress>& progress, qsizetype groupsFound);
    static EmptyPanel emptyPanel(qint64 readIssues, bool cleanedUp, bool scanCancelled);
    QString footerHeadline() const;
    QString footerNote() const;
    bool canRemove() const;
    bool canRescan() const;
    bool canStartFromIntro() const;
    QString addFolderLinkTitle() const;

    // Actions.
    void setChecked(const DuplicateGroup& group, bool checked);
    void setSmartSelect(bool on);
    void setFilter(DupFilter filter);
    void setConfirmDelete(bool shown);
    // The screen came into view: with nothing found and nothing running, the home folder is
    // switched on and a scan starts.
    void appeared();
    void startScan();
    void stopScan();
    // The introduction's main button.
    void startFromIntro();
    void toggleScanHome();
    void addFolder();
    void removeFolder(const QString& folder);
    void deleteSelected();

Q_SIGNALS:
    void changed();

private:
    void setScanHomeStored(bool on);

    Services services_;
    QSet<QUuid> checkedGroupIDs_;
    bool smartSelect_ = true;
    DupFilter filter_ = DupFilter::all;
    bool confirmDelete_ = false;
    QStringList extraFolders_;
    bool scanHome_ = true;
    bool cleanedUp_ = false;
};
