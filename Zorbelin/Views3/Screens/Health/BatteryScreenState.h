#pragma once

#include "Foundation/Clock.h"
#include "Models/BatteryHealthInfo.h"
#include "Views3/Screens/Health/BatteryTexts.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class AppLogger;

// What the battery screen knows, without drawing: the last good reading, whether the last
// logged reading found an unmeasurable battery, and the read in progress. The screen calls
// appeared() and disappeared(); while shown a reading runs every 5 s on the clock. Main
// thread; the reading itself is synchronous and cheap.
class BatteryScreenState : public QObject
{
    Q_OBJECT
public:
    struct Services {
        std::function<BatteryReadResult()> read;
        AppLogger* logger = nullptr;
        Clock* clock = nullptr;
    };

    static constexpr std::chrono::seconds refreshInterval { 5 };

    explicit BatteryScreenState(Services services, QObject* parent = nullptr);
    ~BatteryScreenState() override;

    const std::optional<BatteryHealthInfo>& info() const { return info_; }
    bool readUnavailable() const { return readUnavailable_; }
    bool loading() const { return loading_; }
    bool didRead() const { return didRead_; }
    BatteryTexts::Phase phase() const;

    // One logged reading; its outcome replaces what is shown, also with no battery.
    void readBattery();
    // Starts the first reading (after the screen has drawn its waiting state) when none ran,
    // and the refresh loop.
    void appeared();
    void disappeared();

Q_SIGNALS:
    void changed();

private:
    void refreshTick();

    Services services_;
    std::optional<BatteryHealthInfo> info_;
    bool readUnavailable_ = false;
    bool loading_ = false;
    bool didRead_ = false;
    std::unique_ptr<Clock::Timer> loop_;
};
