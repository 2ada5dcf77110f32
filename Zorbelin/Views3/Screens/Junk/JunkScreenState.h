#pragma once

#include "App/JunkCleanStore.h"
#include "Foundation/OV3ProgressThrottle.h"
#include "Foundation/OVConfirmCopy.h"
#include "Models/SafeTrashEstimate.h"
#include "Services/Junk/SafeTrashCleaner.h"
#include "Views3/Screens/Junk/JunkDisplayRow.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class AppLogger;
class CleanupJournal;
class OV3ToastCenter;

// Everything the junk screen knows and does, without drawing: the estimate and its rows,
// the selection, the clean with its journal entry and undo, and the emptying of one Trash
// folder. The screen's widgets read it and call its actions; tests drive it alone.
//
// Main thread. A flow started here runs to its end even when this object is gone: its
// journal entry, log lines and toasts go to the long-lived journal, log and toast centre;
// only the writes to this object's own fields are dropped.
class JunkScreenState : public QObject
{
    Q_OBJECT
public:
    using EstimateRun
        = std::function<QFuture<SafeTrashEstimate>(SafeTrashCleaner::ProgressCallback)>;
    using CleanRun = JunkCleanStore::CleanRun;

    struct Services {
        // Also lists the files of the file-list sheets.
        SafeTrashCleaner cleaner;
        // The cleaner's own estimate and clean when empty; tests may drive their own.
        EstimateRun estimate;
        CleanRun clean;
        CleanupJournal* journal = nullptr;
        // Where the clean runs; without one, a store of this state's own over the clean,
        // journal and log above.
        JunkCleanStore* cleanStore = nullptr;
        OV3ToastCenter* toasts = nullptr;
        AppLogger* logger = nullptr;
        // The user's own Trash folder (the home folder's ".Trash").
        QString homeTrashPath;
        OV3ProgressThrottle::Clock clock = &std::chrono::steady_clock::now;

        // The application's cleaner and journal, and its clean store, with the given toast
        // centre and log.
        static Services standard(
            JunkCleanStore& cleanStore, OV3ToastCenter& toasts, AppLogger& logger);
    };

    struct CleanProgress {
        int done = 0;
        int total = 1;
        bool operator==(const CleanProgress&) const = default;
    };

    explicit JunkScreenState(Services services, QObject* parent = nullptr);
    ~JunkScreenState() override;

    // Stored state.
    const std::optional<SafeTrashEstimate>& estimate() const { return estimate_; }
    bool scanning() const { return scanning_; }
    qint64 estimateProgressBytes() const { return estimateProgressBytes_; }
    const QString& currentScanPath() const { return currentScanPath_; }
    bool cleaning() const { return services_.cleanStore->cleaning(); }
    CleanProgress cleanProgress() const { return cleanProgress_; }
    bool confirmClean() const { return confirmClean_; }
    const QSet<QString>& selectedTargetIDs() const { return selectedTargetIDs_; }
    bool showFullFileList() const { return showFullFileList_; }
    const std::optional<JunkDisplayRow>& detailRow() const { return detailRow_; }
    const std::optional<JunkDisplayRow>& trashToEmpty() const { return trashToEmpty_; }
    bool emptyingTrash() const { return emptyingTrash_; }
    const std::optional<QString>& completedMessage() const { return completedMessage_; }
    const SafeTrashCleaner& cleaner() const { return services_.cleaner; }
    const QString& homeTrashPath() const { return services_.homeTrashPath; }

    // Derived afresh on every read.
    QList<JunkDisplayRow> displayRows() const;
    QList<JunkDisplayRow> safeRows() const;
    QList<JunkDisplayRow> trashRows() const;
    QList<SafeTrashTargetEstimate> selectedTargetEstimates() const;
    // The selection kept across a clean still names the targets it emptied, so an undo brings
    // them back chosen; it chooses something only while one of them holds files again.
    bool selectsAnythingListed() const;
    int selectedFileCount() const;
    qint64 selectedSizeBytes() const;
    // Whether the selection, and so the clean the confirmation asks about, empties a Trash
    // for good.
    bool hardDeleteSelected() const;
    int selectedRowCount() const;
    OVConfirmCopy::Copy confirmCopy() const;
    // Bytes of the system junk chosen by default; independent of the selection.
    qint64 safeSizeBytes() const;
    bool isHomeTrash(const JunkDisplayRow& row) const;

    // A row is selected when it stands for some targets and all of them are selected.
    bool isRowSelected(const JunkDisplayRow& row) const;
    void setRowSelected(const JunkDisplayRow& row, bool selected);

    // Triggers.
    // The screen appeared: the first estimate, unless one exists or runs.
    void appeared();
    // Access granted while idle re-estimates and keeps the selection.
    void fullDiskAccessChanged(bool granted);
    // "Skanuj ponownie".
    void rescan();
    // "Zaznacz bezpieczne": replaces the selection.
    void selectSafe();
    // "Odznacz wszystko".
    void deselectAll();
    void setConfirmClean(bool shown);
    void setShowFullFileList(bool shown);
    // A click on a row opens its file list when it has files.
    void openRow(const JunkDisplayRow& row);
    void closeDetailRow();
    void setTrashToEmpty(const std::optional<JunkDisplayRow>& row);

    // Flows.
    void runEstimate(bool resetSelection);
    void clean();
    void emptyTrash(const JunkDisplayRow& row);

Q_SIGNALS:
    void changed();
    // An estimate was applied (also the one that ends a clean, an undo or an emptying).
    void estimateApplied();

private:
    void setSelection(QSet<QString> selection);
    void applyEstimate(SafeTrashEstimate result, bool resetSelection);

    Services services_;
    std::optional<SafeTrashEstimate> estimate_;
    bool scanning_ = false;
    qint64 estimateProgressBytes_ = 0;
    QString currentScanPath_;
    CleanProgress cleanProgress_;
    bool confirmClean_ = false;
    QSet<QString> selectedTargetIDs_;
    bool showFullFileList_ = false;
    std::optional<JunkDisplayRow> detailRow_;
    std::optional<JunkDisplayRow> trashToEmpty_;
    bool emptyingTrash_ = false;
    std::optional<QString> completedMessage_;
    // Only the newest estimate is applied: one started later (an undo during the clean's
    // re-estimate) must not be overwritten by an older, slower one.
    quint64 estimateGeneration_ = 0;
};
