#pragma once

#include "App/MenuBarPanelModel.h"
#include "App/MenuBarPanelWindow.h"
#include "Foundation/Clock.h"
#include "Services/Core/DiskSpaceInfo.h"
#include "Services/Monitor/MenuBarPanelAccess.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class TemperatureMonitor;

namespace Platform
{
class PowerSources;
}

// The single owner of the menu-bar panel. It opens the panel under the status item, closes
// it on a second click, on Escape, on a click anywhere else in the application and on every
// navigation of the panel, reads the disk figures every 5 s while it is open, and meanwhile
// has the monitor sample on every tick. Nothing of it runs while the panel is closed.
// Clicks in other applications cannot be watched here, so those leave the panel open.
// Main thread only.
class MenuBarPanelController : public QObject, public MenuBarPanelAccess
{
    Q_OBJECT
public:
    struct Services {
        TemperatureMonitor* monitor = nullptr;
        Clock* clock = nullptr;
        std::shared_ptr<MenuBarPanelWindow> window;
        std::function<DiskSpaceInfo()> diskSpace;
        std::shared_ptr<const Platform::PowerSources> power;

        // The shared monitor, the system clock, the system volume and power sources; the
        // window is the caller's.
        static Services defaults(std::shared_ptr<MenuBarPanelWindow> window);
    };

    explicit MenuBarPanelController(Services services, QObject* parent = nullptr);
    ~MenuBarPanelController() override;

    bool isShown() const override;
    // Closes the panel when it is open; the clean-up follows as posted work.
    void close() override;
    // Closes an open panel; opens a closed one unless its last close ended 0.35 s ago or
    // less, or is still ending.
    void toggle(const QRect& anchor) override;

    MenuBarPanelModel& model() { return model_; }
    // While the panel is open: the application's clicks and keys are watched, and the
    // disk figures are read again every 5 s.
    bool watchesEvents() const { return watching_; }
    bool refreshesDisk() const { return refreshTimer_ != nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show(const QRect& anchor);
    void open(std::optional<OV3Screen> screen);
    void postClose();
    void cleanupAfterClose();
    void readDisk();

    Services services_;
    MenuBarPanelModel model_;
    QPointer<TemperatureMonitor> monitor_;
    bool watching_ = false;
    bool closing_ = false;
    std::unique_ptr<Clock::Timer> refreshTimer_;
    std::optional<QDateTime> lastCloseAt_;
};
