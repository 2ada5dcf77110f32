#pragma once

#include "DesignSystem3/Measures/OV3StorageSegment.h"
#include "Foundation/OVConfirmCopy.h"
#include "Models/ScanReadIssues.h"
#include "Views3/Components/IdSelection.h"
#include "Views3/Screens/LargeFiles/LargeFileFilter.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class LargeFile;
class LargeRemovalStore;
class LargeScanStore;
class OV3ToastCenter;
class ScanState;
class WynikiSkanow;

// Everything the large-files screen knows and does, without drawing: its own view state (the
// ticked files, the filter, the chosen folder, what the last scan of this visit could not
// read), what it reads of the results store and of the scan and removal beside it, the
// figures and texts the layout shows, and its actions. Main thread. A removal that ends
// after the screen is gone still shows its toasts on the window's toast centre; leaving the
// screen stops a running scan.
class LargeScreenState : public QObject
{
    Q_OBJECT
public:
    struct Services {
        WynikiSkanow* results = nullptr;
        LargeScanStore* scan = nullptr;
        LargeRemovalStore* removal = nullptr;
        OV3ToastCenter* toasts = nullptr;
        // The system volume's figures; none in tests that do not show them.
        ScanState* disk = nullptr;
        // The current user's home folder.
        QString home;
        // The current time; the real one when empty.
        std::function<QDateTime()> now;
    };

    // Which of the cases below the chips fills the result region.
    enum class Result { list, nothing, emptyCard, filterNotice };

    struct Card {
        QString title;
        QString message;
        bool operator==(const Card&) const = default;
    };

    struct FolderButton {
        QString title;
        QString symbol;
        bool operator==(const FolderButton&) const = default;
    };

    explicit LargeScreenState(Services services, QObject* parent = nullptr);
    // Leaving the screen stops its scan.
    ~LargeScreenState() override;

    // What the stores hold.
    const QList<std::shared_ptr<LargeFile>>& files() const;
    bool scanned() const;
    bool scanning() const;
    bool removing() const;
    qint64 scannedCount() const;
    qint64 foundCount() const;

    // View state.
    const QSet<QUuid>& selectedIDs() const { return selectedIDs_.ids(); }
    LargeFileFilter filter() const { return filter_; }
    const std::optional<QString>& wskazanyFolder() const { return wskazanyFolder_; }
    bool confirmDelete() const { return confirmDelete_; }
    const ScanReadIssues& readIssues() const { return readIssues_; }
    QDateTime now() const;
    const QString& home() const { return services_.home; }

    // Derived, from the whole store unless named after the filter.
    QList<std::shared_ptr<LargeFile>> filteredFiles() const;
    QList<QUuid> listedIDs() const;
    qint64 totalBytes() const;
    QList<std::shared_ptr<LargeFile>> selectedFiles() const;
    qint64 selectedBytes() const;
    bool isSelected(const LargeFile& file) const;
    double meterFraction(const LargeFile& file) const;
    bool showIntro() const;
    QString headTitle() const;
    FolderButton folderButton() const;
    bool showsPartialNotice() const;
    Result result() const;
    Card emptyCard() const;
    static Card emptyCard(qint64 readIssues);
    // The scanning card's figures and the path it is at, the home folder as "~".
    static QString scannedText(qint64 scanned);
    static QString foundText(qint64 found);
    std::optional<QString> scanPath() const;
    static std::optional<QString> scanPath(const QString& currentPath, const QString& home);
    bool allListedSelected() const;
    QString listCountText() const;
    QString footerHeadline() const;
    QString footerNote() const;
    bool canRemove() const;
    bool canRescan() const;
    OVConfirmCopy::Copy confirmCopy() const;
    // The disk card: its two segments (none before the figures are read) and its texts.
    OV3StorageSegments diskSegments() const;
    static OV3StorageSegments diskSegments(qint64 total, qint64 used, qint64 free);
    bool hasDiskFigures() const;
    QString diskUsedText() const;
    QString diskFreeText() const;

    // The toasts of a removal and of its undo.
    static QString removedTitle(qint64 bytes);
    static QString removedMessage(qint64 failed, qint64 missing = 0);
    // Files that were no longer on the disk when their move came: deleted meanwhile.
    static QString missingText(qint64 missing);
    static QString restoredTitle(int restored);
    static QString failedMessage(const QString& supportEmail);

    // Actions.
    void setSelected(const LargeFile& file, bool selected);
    // Ticks every listed file, or unticks them all when all are ticked; files the filter
    // hides keep their state.
    void toggleAllListed();
    void setFilter(LargeFileFilter filter);
    void setConfirmDelete(bool shown);
    // The screen came into view: with nothing found, no scan running and the store never
    // scanned, a scan of the home folder starts.
    void appeared();
    void startScan();
    void stopScan();
    // The folder picker; a chosen folder is kept and scanned.
    void wybierzFolder();
    // The header's folder button: back to the whole home with a folder chosen, else the picker.
    void folderAction();
    void deleteSelected();

Q_SIGNALS:
    void changed();

private:
    Services services_;
    // Chosen files stay chosen while a filter hides them.
    IdSelection<QUuid> selectedIDs_;
    LargeFileFilter filter_ = LargeFileFilter::all;
    std::optional<QString> wskazanyFolder_;
    bool confirmDelete_ = false;
    ScanReadIssues readIssues_;
};
