#pragma once

#include "App/TrashRun.h"
#include "Foundation/OVConfirmCopy.h"
#include "Models/PrivacyItem.h"
#include "Services/Privacy/BluetoothDevices.h"
#include "Services/Privacy/PrivacyCleaner.h"
#include "Services/Privacy/WiFiNetworks.h"
#include "Views3/Components/IdSelection.h"

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class AppLogger;
class QThreadPool;
class OV3ToastCenter;

// Everything the privacy screen knows and does, without drawing: the measured sources and
// the lists made of them, the selection totals, the danger confirmation, the detail sheet's
// item, the clean, and the state of the Wi-Fi and Bluetooth cards. The widgets read it and
// call its actions; tests drive it alone.
//
// Main thread. It lives as long as the screen: a scan, a card reading or a Wi-Fi removal
// still running when it goes is dropped, while a clean runs to its end, its log line and
// toast reaching the long-lived log and toast centre.
class PrivacyScreenState : public QObject
{
    Q_OBJECT
public:
    using WiFiDates = QHash<QString, WiFiNetworkDates>;

    struct Services {
        // Each defaults to the engine's own call when empty.
        std::function<QFuture<PrivacyCleaner::Listing>()> list;
        std::function<QFuture<PrivacyCleaner::CleanResult>(QList<QByteArray>, PrivacyCleaner::Move)>
            clean;
        std::function<QList<WiFiNetwork>()> rememberedWiFi;
        std::function<QFuture<WiFiRemovalResult>(QStringList)> removeWiFi;
        std::function<QFuture<std::optional<WiFiDates>>()> wifiDates;
        // Run off the main thread by the state.
        std::function<QList<BluetoothDevice>()> pairedBluetooth;
        std::function<BluetoothDevices::UnpairResult(QSet<QString>)> unpair;
        OV3ToastCenter* toasts = nullptr;
        AppLogger* logger = nullptr;

        static Services standard(OV3ToastCenter& toasts, AppLogger& logger);
    };

    explicit PrivacyScreenState(Services services, QObject* parent = nullptr);
    // Where the Bluetooth service is asked: it blocks, and must not wait behind a measurement.
    static QThreadPool& bluetoothPool();
    ~PrivacyScreenState() override;

    // Stored state.
    const QList<PrivacyItemPtr>& items() const { return items_; }
    const PrivacyItemPtr& pendingDanger() const { return pendingDanger_; }
    bool scanning() const { return scanning_; }
    bool cleaning() const { return cleanRun_.running(); }
    bool confirmClean() const { return confirmClean_; }
    int selectedCount() const { return selectedCount_; }
    // The bytes a clean of the selection would move (not the chosen sources' whole sizes).
    qint64 selectedBytes() const { return selectedBytes_; }
    int selectedPathsCount() const { return selectedPathsCount_; }
    const PrivacyItemPtr& detailItem() const { return detailItem_; }

    // Derived afresh on every read.
    QList<PrivacyItemPtr> safeItems() const;
    QList<PrivacyItemPtr> dangerItems() const;
    PrivacyItemPtr downloadsItem() const;
    int selectableCount() const;
    // Sources the screen can clean or ask about; the old downloads are only a link. Without
    // any, the screen shows its empty state, as after a clean that took every trace.
    bool hasSources() const { return selectableCount() > 0; }
    QString headLine() const;
    // The browser profiles the scan could not open, said under the head; empty when none.
    QString passedOverLine() const;
    const QStringList& passedOver() const { return passedOver_; }
    QString footerLine() const;
    bool canRescan() const;
    bool canClean() const;
    // Whether the access banner stands under the header: a blocked source, or (outside a
    // sandbox) access missing. Asks the system each time.
    bool showsBanner() const;
    OVConfirmCopy::Copy confirmCopy() const;
    // The danger confirmation's texts for the pending item.
    QString dangerTitle() const;
    QString dangerMessage() const;
    // What a clean of the current selection would hand to the Trash, each path once.
    QList<QByteArray> cleanPaths() const;

    // Triggers.
    // The screen appeared: the first scan unless one exists or runs, then the cards' lists
    // unless the Wi-Fi list holds entries.
    void appeared();
    void fullDiskAccessChanged(bool granted);
    void startScan();
    // A row's check changed its item.
    void selectionChanged();
    void requestDangerSelection(const PrivacyItemPtr& item);
    // "Zaznacz mimo to", for the item the dialog was shown for: the dialog's closing has
    // already cleared the pending item by then.
    void confirmDanger(PrivacyItemPtr item);
    void confirmDanger() { confirmDanger(pendingDanger_); }
    // "Zostaw", Escape, or any other way the dialog goes.
    void dismissDanger();
    void openDetail(const PrivacyItemPtr& item);
    // The sheet's close button (and Escape): the item's own flag stays.
    void closeDetail();
    // "Gotowe": the item follows its details, a danger item through the confirmation.
    void finishDetail();
    void setConfirmClean(bool shown);
    void clean();

    // The Wi-Fi card.
    const QList<WiFiNetwork>& wifiNetworks() const { return wifiNetworks_; }
    const QSet<QString>& selectedSSIDs() const { return selectedSSIDs_.ids(); }
    // Of the networks listed now, how many are chosen: the selection row's count.
    qsizetype chosenWiFiCount() const;
    bool removingWiFi() const { return removingWiFi_; }
    const std::optional<QString>& wifiMessage() const { return wifiMessage_; }
    bool wifiExpanded() const { return wifiExpanded_; }
    const std::optional<WiFiDates>& wifiDates() const { return wifiDates_; }
    bool loadingWifiDates() const { return loadingWifiDates_; }
    void setWiFiExpanded(bool expanded);
    void setSSIDSelected(const QString& ssid, bool selected);
    // The selection row's button.
    void toggleAllWiFi();
    bool canRemoveWiFi() const;
    void removeSelectedWiFi();
    void loadWifiDates();

    // The Bluetooth card.
    const QList<BluetoothDevice>& bluetoothDevices() const { return bluetoothDevices_; }
    const QSet<QString>& selectedBluetooth() const { return selectedBluetooth_.ids(); }
    // Of the devices that may be chosen now, how many are.
    qsizetype chosenBluetoothCount() const;
    const std::optional<QString>& bluetoothMessage() const { return bluetoothMessage_; }
    bool bluetoothExpanded() const { return bluetoothExpanded_; }
    QList<BluetoothDevice> removableBluetooth() const;
    bool bluetoothHasDates() const;
    void setBluetoothExpanded(bool expanded);
    void setDeviceSelected(const QString& address, bool selected);
    void toggleAllBluetooth();
    bool canRemoveBluetooth() const;
    void removeSelectedBluetooth();

Q_SIGNALS:
    // Any change of what the screen shows.
    void changed();
    // The item list was replaced.
    void itemsChanged();
    // Something the cards show changed.
    void cardsChanged();

private:
    void recalcSelection();
    void scan(std::function<void()> then);
    void readCards();
    void reloadBluetooth();
    QList<QString> listedSSIDs() const;
    QList<QString> removableAddresses() const;

    Services services_;
    QList<PrivacyItemPtr> items_;
    QStringList passedOver_;
    PrivacyItemPtr pendingDanger_;
    bool scanning_ = false;
    // The privacy clean keeps no journal: nothing to undo, only the moves and their line.
    TrashRun cleanRun_;
    bool confirmClean_ = false;
    int selectedCount_ = 0;
    qint64 selectedBytes_ = 0;
    int selectedPathsCount_ = 0;
    PrivacyItemPtr detailItem_;

    QList<WiFiNetwork> wifiNetworks_;
    IdSelection<QString> selectedSSIDs_;
    bool removingWiFi_ = false;
    std::optional<QString> wifiMessage_;
    QList<BluetoothDevice> bluetoothDevices_;
    IdSelection<QString> selectedBluetooth_;
    std::optional<QString> bluetoothMessage_;
    bool wifiExpanded_ = true;
    bool bluetoothExpanded_ = true;
    std::optional<WiFiDates> wifiDates_;
    bool loadingWifiDates_ = false;
};
