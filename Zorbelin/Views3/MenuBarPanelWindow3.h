#pragma once

#include "App/MenuBarPanelWindow.h"

#include <QPointer>

#include <memory>

class MenuBarPanel3;
class QWidget;

// The menu-bar panel as a frameless window that stays above the others, hung below the
// status item, or at the primary screen's top right where the tray tells no place (the
// window system may still place it itself, as Wayland does). It paints the popover's dark
// tint behind the panel. The window is made once and kept; the panel in it is made at every
// show and dropped after every close.
class MenuBarPanelWindow3 : public MenuBarPanelWindow
{
public:
    MenuBarPanelWindow3();
    ~MenuBarPanelWindow3() override;

    void show(const QRect& anchor, TemperatureMonitor& monitor, MenuBarPanelModel& model,
        Open open) override;
    bool isShown() const override;
    void hide() override;
    void dropView() override;
    bool holds(const QObject* target) const override;

    // Where a panel of `size` goes for `anchor` on a screen whose usable area is `area`.
    static QPoint placement(const QRect& anchor, QSize size, const QRect& area);

    QWidget* window() const;
    MenuBarPanel3* panel() const;

private:
    class Frame;
    std::unique_ptr<Frame> frame_;
    QPointer<MenuBarPanel3> panel_;
};
