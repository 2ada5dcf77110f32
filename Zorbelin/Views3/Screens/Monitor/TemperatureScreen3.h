#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class FanTile;
class LoadTile;
class MemoryCard;
class OV3Button;
class OV3InfoBox;
class OV3ScreenHead;
class OV3Toggle;
class ScreenPage;
class TemperatureMonitor;
class TemperatureTile;
struct ScreenContext;

// The resources screen: the header with the menu-bar switch and the refresh button, the
// notice when no sensor could be read, one tile per temperature sensor, the loads with the
// fans, the memory, and a word on the usual temperatures. Everything it shows is the live
// monitor's; while shown it counts among the monitor's screens, which keeps the monitor
// sampling, and it redraws only when the monitor publishes.
class TemperatureScreen3 : public QWidget
{
    Q_OBJECT
public:
    struct Services {
        TemperatureMonitor* monitor = nullptr;
        // Asked each time the readings are shown: a battery may be attached meanwhile.
        std::function<bool()> hasBattery;
    };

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

    QPointer<TemperatureMonitor> monitor_;
    std::function<bool()> hasBattery_;
    bool subscribed_ = false;
    ScreenPage* page_ = nullptr;
    OV3ScreenHead* head_ = nullptr;
    OV3Toggle* switch_ = nullptr;
    OV3Button* refresh_ = nullptr;
    OV3InfoBox* notice_ = nullptr;
    QList<TemperatureTile*> tiles_;
    LoadTile* cpuLoad_ = nullptr;
    LoadTile* gpuLoad_ = nullptr;
    FanTile* fans_ = nullptr;
    MemoryCard* memory_ = nullptr;
};
