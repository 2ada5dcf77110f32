#pragma once

#include "Models/OV3Screen.h"

#include <QRect>

#include <functional>
#include <optional>

class MenuBarPanelModel;
class QObject;
class TemperatureMonitor;

// The window that holds the menu-bar panel's view, which the user interface provides. It
// builds a new view at every show and drops it when told. Main thread only.
class MenuBarPanelWindow
{
public:
    // A navigation request of the view: a screen to open, or none to only bring the main
    // window forward.
    using Open = std::function<void(std::optional<OV3Screen>)>;

    virtual ~MenuBarPanelWindow() = default;

    // Builds the view over the monitor and the model and shows it above other windows,
    // hanging below `anchor`, or at the primary screen's top right for an empty anchor.
    virtual void show(
        const QRect& anchor, TemperatureMonitor& monitor, MenuBarPanelModel& model, Open open)
        = 0;
    virtual bool isShown() const = 0;
    // Hides the window; the view stays until dropView().
    virtual void hide() = 0;
    virtual void dropView() = 0;
    // Whether an object that receives an event belongs to the panel's window.
    virtual bool holds(const QObject* target) const = 0;

    // The window system asked the window to close; the window stays until the owner hides it.
    std::function<void()> closeRequested;
};
