/*
 * Runs one panel through opening, being open and a close in two steps. toggle() picks the
 * direction; show() installs the event filter, tells the monitor and starts the disk timer.
 * close() hides the window at once and posts cleanupAfterClose(), which undoes that setup and
 * drops the view. In between, closing_ holds off a new opening, and lastCloseAt_ does so for a
 * short while afterwards.
 */
#include "App/MenuBarPanelController.h"

#include "Foundation/MainThread.h"
#include "Platform/PowerSources.h"
#include "Services/Core/DiskSpaceService.h"
#include "Services/Core/ScreenNavigator.h"
#include "Services/Health/BatteryHealthService.h"
#include "Services/Monitor/TemperatureMonitor.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

using namespace std::chrono_literals;

namespace
{

constexpr auto diskRefreshInterval = 5000ms;
// A click on the status item closes an open panel before the item reports it; the same
// click must not open the panel again.
constexpr qint64 reopenGuardMs = 350;

} // namespace

MenuBarPanelController::Services MenuBarPanelController::Services::defaults(
    std::shared_ptr<MenuBarPanelWindow> window)
{
    return { &TemperatureMonitor::shared(), &Clock::system(), std::move(window),
        &DiskSpaceService::get, Platform::Seam<Platform::PowerSources>::current() };
}

MenuBarPanelController::MenuBarPanelController(Services services, QObject* parent)
    : QObject(parent)
    , services_(std::move(services))
    , model_(BatteryHealthService::hasBattery(*services_.power))
    , monitor_(services_.monitor)
{
    QPointer<MenuBarPanelController> self(this);
    services_.window->closeRequested = [self] {
        if (self)
            self->close();
    };
}

MenuBarPanelController::~MenuBarPanelController()
{
    // If the controller goes while the panel is open or still closing, the posted clean-up finds
    // it gone and does nothing, so the monitor is told here.
    if (watching_ && monitor_)
        monitor_->setPanelVisible(false);
}

bool MenuBarPanelController::isShown() const
{
    return services_.window->isShown();
}

void MenuBarPanelController::toggle(const QRect& anchor)
{
    if (isShown()) {
        close();
        return;
    }
    // A close still ending counts as a close within the guard: opening now would have its
    // clean-up take down the panel just shown.
    if (closing_)
        return;
    // With a close that ended at 0 ms, a toggle at 350 ms is still swallowed and one at 351 ms
    // opens the panel.
    if (lastCloseAt_ && lastCloseAt_->msecsTo(services_.clock->now()) <= reopenGuardMs)
        return;
    show(anchor);
}

void MenuBarPanelController::show(const QRect& anchor)
{
    // Read before the window builds its view, so the first picture has current figures instead of
    // waiting 5 s for the timer.
    readDisk();
    QPointer<MenuBarPanelController> self(this);
    services_.window->show(anchor, *services_.monitor, model_, [self](std::optional<OV3Screen> to) {
        if (self)
            self->open(to);
    });
    QCoreApplication::instance()->installEventFilter(this);
    watching_ = true;
    services_.monitor->setPanelVisible(true);
    services_.monitor->refresh();
    refreshTimer_ = services_.clock->start(diskRefreshInterval, true, [self] {
        onMainThread([self] {
            if (self)
                self->readDisk();
        });
    });
}

void MenuBarPanelController::readDisk()
{
    model_.setDisk(services_.diskSpace());
}

void MenuBarPanelController::open(std::optional<OV3Screen> screen)
{
    // Hides the panel before the main window comes forward; its clean-up runs later, as posted
    // work.
    close();
    if (screen)
        ScreenNavigator::shared().go(*screen);
    if (monitor_)
        monitor_->showMainWindow();
}

void MenuBarPanelController::close()
{
    // A repeated close finds the window already hidden, so each showing gets one clean-up.
    if (!isShown())
        return;
    services_.window->hide();
    closing_ = true;
    QPointer<MenuBarPanelController> self(this);
    onMainThread([self] {
        if (self)
            self->cleanupAfterClose();
    });
}

void MenuBarPanelController::postClose()
{
    // Posted so that the window is not hidden while the event that asked for it is still being
    // delivered.
    QPointer<MenuBarPanelController> self(this);
    onMainThread([self] {
        if (self)
            self->close();
    });
}

void MenuBarPanelController::cleanupAfterClose()
{
    // The reopen guard counts from this clean-up, not from the moment the window was hidden.
    lastCloseAt_ = services_.clock->now();
    if (watching_) {
        QCoreApplication::instance()->removeEventFilter(this);
        watching_ = false;
    }
    refreshTimer_.reset();
    if (monitor_)
        monitor_->setPanelVisible(false);
    services_.window->dropView();
    // Cleared last: until the view is dropped, toggle() must not open the panel again.
    closing_ = false;
}

bool MenuBarPanelController::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
            return false;
        postClose();
        // Escape is consumed here, while every other key goes on to its receiver.
        return true;
    case QEvent::MouseButtonPress: {
        const auto button = static_cast<QMouseEvent*>(event)->button();
        // The click still reaches what it was meant for, also outside the panel.
        if ((button == Qt::LeftButton || button == Qt::RightButton)
            && !services_.window->holds(watched))
            postClose();
        return false;
    }
    default:
        return false;
    }
}
