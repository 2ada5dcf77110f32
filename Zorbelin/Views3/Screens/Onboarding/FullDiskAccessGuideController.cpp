/*
 * Keeps a guide panel placed by the System Settings window until access is detected, its lifetime
 * passes or the user closes it. present() builds the panel and calls refresh() at once, then a
 * timer repeats refresh(), which decides each time whether to close, hide or move the panel.
 * Hiding keeps the timer running, so the panel can come back; dismiss() ends both. Placement is
 * computed with y upwards, while the window list, the screens and Qt geometry use y downwards, so
 * rectangles are flipped on the way in and out.
 */
#include "Views3/Screens/Onboarding/FullDiskAccessGuideController.h"

#include "Foundation/DocumentWindowKind.h"
#include "Platform/BundleInfo.h"
#include "Platform/Workspace.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/PermissionGuidePlacement.h"
#include "Services/Core/PermissionsService.h"
#include "Views3/Screens/Onboarding/FullDiskAccessGuideView.h"
#include "Views3/Screens/Onboarding/PermissionGuidePanel.h"

#include <QApplication>
#include <QFileInfo>

#include <cmath>

namespace
{

constexpr double minimumSettingsWidth = 500;
constexpr double minimumSettingsHeight = 350;

// Between the window system's y-down coordinates and the y-up ones of the placement, both
// ways: the primary screen's lower edge is y = 0 upwards.
QRectF flipped(const QRectF& rect, const QRectF& primaryFrame)
{
    // On a primary screen 900 high at y = 0, a rect at y = 100 and 200 high lands at 900 - 100 -
    // 200 = 600; flipped again, it is back at 100.
    const double axis = primaryFrame.y() + primaryFrame.height();
    return { rect.x(), axis - rect.y() - rect.height(), rect.width(), rect.height() };
}

// The window server's values are untyped: a number is any numeric value, never text or a
// truth value.
std::optional<double> number(const QVariant& value)
{
    // QVariant would also convert the text "12" or a true to a double, so the type is checked
    // first.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    default:
        return std::nullopt;
    }
}

// Only a number that is exactly a 32-bit integer.
std::optional<qint32> int32(const QVariant& value)
{
    const auto n = number(value);
    // NaN fails the comparison with itself, and the range is checked before the cast because
    // converting a double that is out of range is undefined. 412.0 passes, 412.5 does not.
    if (!n || std::trunc(*n) != *n || *n < INT32_MIN || *n > INT32_MAX)
        return std::nullopt;
    return qint32(*n);
}

std::optional<QRectF> bounds(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = value.toMap();
    const auto x = number(map.value(QStringLiteral("X")));
    const auto y = number(map.value(QStringLiteral("Y")));
    const auto width = number(map.value(QStringLiteral("Width")));
    const auto height = number(map.value(QStringLiteral("Height")));
    // A missing key yields an invalid QVariant, which number() turns down, so one absent side
    // voids the whole rectangle.
    if (!x || !y || !width || !height)
        return std::nullopt;
    return QRectF(*x, *y, *width, *height);
}

double overlap(const QRectF& a, const QRectF& b)
{
    const QRectF both = a.intersected(b);
    return both.isEmpty() ? 0 : both.width() * both.height();
}

// The main window: one on screen or in the Dock first, else any that could be shown.
void activateMainWindow(const QWidget* panel)
{
    QWidget* chosen = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == panel || !isDocumentWindowKind(window->windowFlags()))
            continue;
        // A visible or minimised window ends the search; until one turns up, the first hidden
        // document window is kept as the fallback.
        if (window->isVisible() || window->isMinimized()) {
            chosen = window;
            break;
        }
        if (!chosen)
            chosen = window;
    }
    if (!chosen)
        return;
    // Clears just the minimised bit, so a maximised or full-screen window stays that way.
    chosen->setWindowState(chosen->windowState() & ~Qt::WindowMinimized);
    chosen->show();
    chosen->raise();
    chosen->activateWindow();
}

} // namespace

FullDiskAccessGuideController::Services FullDiskAccessGuideController::Services::defaults()
{
    Services services;
    services.workspace = Platform::Seam<Platform::Workspace>::current();
    services.bundle = Platform::Seam<Platform::BundleInfo>::current();
    services.clock = &Clock::system();
    services.logger = &AppLogger::shared();
    services.hasFullDiskAccess = &PermissionsService::hasFullDiskAccess;
    services.activateApplication = &activateMainWindow;
    return services;
}

FullDiskAccessGuideController& FullDiskAccessGuideController::shared()
{
    // Never destroyed: its panel must not outlive the application object at exit.
    static auto* instance = new FullDiskAccessGuideController;
    return *instance;
}

void FullDiskAccessGuideController::registerShared()
{
    // The empty deleter keeps the shared_ptr from deleting an instance that has to live until
    // exit.
    Platform::Seam<FullDiskAccessGuide>::set(
        std::shared_ptr<FullDiskAccessGuide>(&shared(), [](FullDiskAccessGuide*) {}));
}

FullDiskAccessGuideController::FullDiskAccessGuideController(Services services)
    : services_(std::move(services))
{
}

FullDiskAccessGuideController::~FullDiskAccessGuideController()
{
    timer_.reset();
    delete panel_.data();
}

QWidget* FullDiskAccessGuideController::panel() const
{
    return panel_.data();
}

void FullDiskAccessGuideController::log(const QString& message) const
{
    services_.logger->write(QStringLiteral("INFO"), QStringLiteral("permissions"), message);
}

void FullDiskAccessGuideController::present()
{
    // A second call replaces the panel and starts its lifetime anew.
    dismiss();
    log(QStringLiteral("Opening Full Disk Access companion guide"));
    presentedAt_ = services_.clock->now();
    lastPermissionCheck_.reset();

    std::optional<QString> applicationPath;
    const QString bundlePath = services_.bundle->bundlePath();
    // Outside an .app bundle the view gets no path; the suffix is compared in lower case, so .APP
    // counts as well.
    if (QFileInfo(bundlePath).suffix().toLower() == QStringLiteral("app"))
        applicationPath = bundlePath;

    // The callbacks may outlast the controller; the QPointer then reads null and they do nothing.
    const QPointer<FullDiskAccessGuideController> self(this);
    auto close = [self] {
        if (self)
            self->dismiss();
    };
    auto back = [self] {
        if (self)
            self->returnToOrvelune();
    };
    auto* content = new FullDiskAccessGuideView(applicationPath, close, back);
    panel_ = new PermissionGuidePanel(content);
    panel_->onCancel = close;

    refresh();
    // The first refresh() may already have dismissed the panel, for instance because access is
    // there; a timer would then run with nothing to follow.
    if (!panel_)
        return;
    timer_ = services_.clock->start(followInterval, true, [self] {
        if (self)
            self->refresh();
    });
}

void FullDiskAccessGuideController::dismiss()
{
    timer_.reset();
    if (!panel_)
        return;
    PermissionGuidePanel* closing = panel_;
    // Emptied before hide(), so that a call coming back from the hiding finds no panel and
    // returns.
    panel_ = nullptr;
    closing->onCancel = nullptr;
    closing->hide();
    // Later, because the close button or the Escape key that led here belongs to it.
    closing->deleteLater();
}

void FullDiskAccessGuideController::refresh()
{
    if (!panel_)
        return;
    const QDateTime now = services_.clock->now();
    // Checked before the steps that hide the panel, so the time runs out even while it is hidden.
    if (presentedAt_->msecsTo(now) >= std::chrono::milliseconds(lifetime).count()) {
        dismiss();
        return;
    }
    const Platform::Workspace& workspace = *services_.workspace;
    const auto front = workspace.frontmostApplication();
    // Another application in front is no reason to close: the panel waits hidden, and a later tick
    // can show it again.
    if (!front || front->bundleIdentifier != settingsBundleIdentifier) {
        panel_->hide();
        return;
    }
    std::optional<Platform::RunningApplication> settings;
    for (const auto& application : workspace.runningApplications()) {
        if (application.bundleIdentifier == settingsBundleIdentifier) {
            settings = application;
            break;
        }
    }
    if (!settings) {
        dismiss();
        return;
    }
    // Access is probed on the first pass that gets here, then no more often than probeInterval.
    // Its count() is compared with milliseconds directly, so the interval has to be declared in
    // that unit.
    if (!lastPermissionCheck_ || lastPermissionCheck_->msecsTo(now) >= probeInterval.count()) {
        lastPermissionCheck_ = now;
        if (services_.hasFullDiskAccess()) {
            log(QStringLiteral("Closing permission guide: access detected"));
            dismiss();
            return;
        }
    }
    const QList<Platform::WorkspaceScreen> screens = workspace.screens();
    const auto window = settingsWindowFrame(settings->pid, screens);
    if (!window) {
        panel_->hide();
        return;
    }
    if (screens.isEmpty())
        return;

    const QRectF primary = screens.first().frame;
    const Platform::WorkspaceScreen* chosen = &screens.first();
    double largest = overlap(flipped(chosen->frame, primary), *window);
    // The screen holding most of the window wins; a tie, or a window on none of them, stays with
    // the first. For a window 800 by 600 with 500 of its width on one screen and 300 on another,
    // 300000 beats 180000.
    for (const auto& screen : screens) {
        const double area = overlap(flipped(screen.frame, primary), *window);
        if (area > largest) {
            largest = area;
            chosen = &screen;
        }
    }
    const QRectF target
        = PermissionGuidePlacement::frame(*window, flipped(chosen->visibleFrame, primary));
    const QRect onScreen = flipped(target, primary).toRect();
    if (panel_->geometry() != onScreen) {
        panel_->setGeometry(onScreen);
        panel_->update();
    }
    // Already in place before it is shown, so it does not appear at its old spot first. Raised and
    // activated only on appearing, or each tick would take the focus.
    if (!panel_->isVisible()) {
        panel_->show();
        panel_->raise();
        panel_->activateWindow();
        log(QStringLiteral("Permission guide visible"));
    }
}

std::optional<QRectF> FullDiskAccessGuideController::settingsWindowFrame(
    qint32 pid, const QList<Platform::WorkspaceScreen>& screens) const
{
    const QVariant list = services_.workspace->onScreenWindows();
    if (list.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList entries = list.toList();
    // One entry that is not a map makes the whole list count as unreadable; maps that lack a
    // usable field are skipped one by one below.
    for (const QVariant& entry : entries) {
        if (entry.typeId() != QMetaType::QVariantMap)
            return std::nullopt;
    }
    if (screens.isEmpty())
        return std::nullopt;
    // The window list counts y downwards from the top of the menu-bar screen.
    const QRectF primary = flipped(screens.first().frame, screens.first().frame);
    const double top = primary.y() + primary.height();
    for (const QVariant& entry : entries) {
        const QVariantMap window = entry.toMap();
        const auto owner = int32(window.value(Platform::Workspace::windowOwnerPidKey));
        const auto layer = int32(window.value(Platform::Workspace::windowLayerKey));
        const auto frame = bounds(window.value(Platform::Workspace::windowBoundsKey));
        // Layer 0 is where ordinary macOS windows sit. The first entry in list order that passes
        // this and the size check is taken.
        if (!owner || *owner != pid || !layer || *layer != 0 || !frame)
            continue;
        if (frame->width() < minimumSettingsWidth || frame->height() < minimumSettingsHeight)
            continue;
        // With top at 900, a window 50 below it and 600 high gets y = 900 - 50 - 600 = 250, its
        // lower edge counted upwards.
        return QRectF(
            frame->x(), top - frame->y() - frame->height(), frame->width(), frame->height());
    }
    return std::nullopt;
}

void FullDiskAccessGuideController::returnToOrvelune()
{
    // Taken before dismiss() empties panel_. The panel is deleted later, from the event loop, so
    // it can still be among the top-level windows and has to be excluded from the search.
    const QWidget* closing = panel_;
    dismiss();
    services_.activateApplication(closing);
}
