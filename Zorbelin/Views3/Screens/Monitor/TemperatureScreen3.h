#pragma once

#include "DesignSystem3/Motion/OV3Transition.h"
#include "Foundation/Clock.h"
#include "Models/ProcessEntries.h"
#include "Views3/Components/ConfirmationSlot.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class AppListCard;
class AppListPill;
class FanTile;
class LoadTile;
class MemoryCard;
class OV3Button;
class OV3InfoBox;
class OV3ScreenHead;
class OV3Toggle;
class OV3ToastCenter;
class QGraphicsOpacityEffect;
class ScreenPage;
class SheetHost3;
class TemperatureMonitor;
class TemperatureTile;
struct ScreenContext;

// The resources screen: the header with the menu-bar switch and the refresh button, the
// notice when no sensor could be read, one tile per temperature sensor, the loads with the
// fans, the memory, and a word on the usual temperatures. The processor load and the memory
// each open a list of the applications using the most of it, from which one can be quit
// after a confirmation. Everything it shows is the live monitor's; while shown it counts
// among the monitor's screens, which keeps the monitor sampling, and it redraws only when
// the monitor publishes.
class TemperatureScreen3 : public QWidget
{
    Q_OBJECT
public:
    struct Services {
        TemperatureMonitor* monitor = nullptr;
        // Asked each time the readings are shown: a battery may be attached meanwhile.
        std::function<bool()> hasBattery;
        // Where the memory list tells how a quit went.
        OV3ToastCenter* toasts = nullptr;
        // Shows the quit confirmations; without one the screen lays its own over itself.
        SheetHost3* sheets = nullptr;
        // Times how long the tick's pass runs unseen; the system clock when none is given.
        Clock* clock = nullptr;
    };

    // How long the tick's own pass may run before the screen shows that it reads.
    static constexpr std::chrono::milliseconds readingUnseenFor { 500 };

    explicit TemperatureScreen3(Services services, QWidget* parent = nullptr);
    ~TemperatureScreen3() override;

    // The screen as the catalogue makes it, on the application state's monitor.
    static QWidget* make(const ScreenContext& context, QWidget* parent);

    ScreenPage* page() const { return page_; }
    OV3ScreenHead* head() const { return head_; }
    OV3Toggle* menuBarSwitch() const { return switch_; }
    OV3Button* refreshButton() const { return refresh_; }
    OV3InfoBox* sensorNotice() const { return notice_; }
    // Processor, graphics, disk and battery, in this order.
    QList<TemperatureTile*> sensorTiles() const { return tiles_; }
    LoadTile* cpuLoad() const { return cpuLoad_; }
    LoadTile* gpuLoad() const { return gpuLoad_; }
    FanTile* fans() const { return fans_; }
    MemoryCard* memory() const { return memory_; }
    AppListPill* cpuListPill() const { return cpuPill_; }
    AppListCard* cpuApps() const { return cpuApps_; }
    AppListCard* memoryApps() const { return memoryApps_; }
    SheetHost3* sheets() const;
    bool showsCPUApps() const { return showCPUApps_; }
    bool showsMemoryApps() const { return showMemoryApps_; }
    const std::optional<ProcessCPUEntry>& pendingCPUQuit() const { return pendingCPUQuit_; }
    const std::optional<ProcessMemoryEntry>& pendingQuit() const { return pendingQuit_; }
    // How far the memory list is faded in: 0 while closed, 1 once open.
    qreal memoryAppsOpacity() const;

    // For tests: the screen's motion (the tiles' digits, the fans, the memory ring, the memory
    // list's fade) measured on another clock.
    void setMotionClock(const OV3Transition::Clock& clock);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeSensorTiles();
    QWidget* makeLoadCard();
    void subscribe();
    void unsubscribe();
    void showReadings();
    // Whether the screen shows a pass as running: at once for one asked for, after
    // readingUnseenFor for the tick's own.
    bool showsReading();
    void showSwitch();
    void toggleCPUApps();
    void toggleMemoryApps();
    void showLists();
    void showMemoryFade();
    void presentConfirmations();
    void chainFocus();

    QPointer<TemperatureMonitor> monitor_;
    std::function<bool()> hasBattery_;
    Clock* clock_;
    bool readingShown_ = false;
    std::unique_ptr<Clock::Timer> readingUnseen_;
    bool subscribed_ = false;
    ScreenPage* page_ = nullptr;
    OV3ScreenHead* head_ = nullptr;
    OV3Toggle* switch_ = nullptr;
    OV3Button* refresh_ = nullptr;
    OV3InfoBox* notice_ = nullptr;
    // Where the notice stands in the column.
    QWidget* noticePlace_ = nullptr;
    QList<TemperatureTile*> tiles_;
    LoadTile* cpuLoad_ = nullptr;
    LoadTile* gpuLoad_ = nullptr;
    FanTile* fans_ = nullptr;
    MemoryCard* memory_ = nullptr;
    AppListPill* cpuPill_ = nullptr;
    AppListCard* cpuApps_ = nullptr;
    AppListCard* memoryApps_ = nullptr;
    QPointer<OV3ToastCenter> toasts_;
    QPointer<SheetHost3> sheets_;
    std::optional<bool> switchShown_;
    bool showCPUApps_ = false;
    bool showMemoryApps_ = false;
    // The entries the lists show now, which a row's quit button picks from.
    QList<ProcessCPUEntry> cpuEntries_;
    QList<ProcessMemoryEntry> memoryEntries_;
    std::optional<ProcessCPUEntry> pendingCPUQuit_;
    std::optional<ProcessMemoryEntry> pendingQuit_;
    OV3Transition memoryFade_ { 0 };
    QGraphicsOpacityEffect* memoryFadeEffect_ = nullptr;
    ConfirmationSlot cpuConfirmation_ { QStringLiteral("temps-quit-cpu") };
    ConfirmationSlot memoryConfirmation_ { QStringLiteral("temps-quit-memory") };
};
