#include "Views3/MainWindow3.h"

#include "App/AppState.h"
#include "App/MainWindowState.h"
#include "App/UpdateInstaller.h"
#include "DesignSystem3/Focus/OV3FocusInView.h"
#include "DesignSystem3/Focus/OV3FocusRing.h"
#include "DesignSystem3/Graphics/OV3Ambient.h"
#include "DesignSystem3/Overlays/OV3ToastCenter.h"
#include "DesignSystem3/Overlays/OV3ToastHost.h"
#include "DesignSystem3/Overlays/OV3ToastView.h"
#include "DesignSystem3/Overlays/OVInstantTooltipHost.h"
#include "Models/AppVersion.h"
#include "Models/TreeMapExportState.h"
#include "Platform/Settings.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/CleanupJournal.h"
#include "Services/Core/ErrorReportCenter.h"
#include "Views3/Components/TreeMapExportHUD.h"
#include "Views3/Screens/BugReportSheet3.h"
#include "Views3/Screens/Onboarding/FDADemandSheet.h"
#include "Views3/Screens/ScreenCatalog.h"
#include "Views3/Screens/Updates/UpdateAvailableView.h"
#include "Views3/Screens/Updates/WhatsNewView.h"
#include "Views3/SheetHost3.h"
#include "Views3/Sidebar3.h"
#include "Views3/TitleBar3.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace
{

const QString kAppSheet = QStringLiteral("app");
const QString kReportSheet = QStringLiteral("report");

void logNav(AppState& app, const QString& message)
{
    app.services().logger->write(QStringLiteral("INFO"), QStringLiteral("nav"), message);
}

} // namespace

MainWindow3::MainWindow3(AppState& app, QWidget* parent)
    : MainWindow3(app, ErrorReportCenter::shared(), parent)
{
}

MainWindow3::MainWindow3(AppState& app, ErrorReportCenter& reports, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , reports_(reports)
    , state_(std::make_unique<MainWindowState>(app))
    , toasts_(std::make_unique<OV3ToastCenter>())
{
    setObjectName(QStringLiteral("main-window"));
    setMinimumSize(1024, 700);
    // First child, so everything else lies above it; it reaches under the title bar too.
    ambient_ = new OV3Ambient(ScreenCatalog::theme(app_.screen3()), this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    titleBar_ = new TitleBar3(*state_, this);
    column->addWidget(titleBar_);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->setContentsMargins(14, 4, 0, 14);
    sidebar_ = new Sidebar3(app_, state_->orchestrator(), *app_.services().logger, this);
    row->addWidget(sidebar_);
    row->addSpacing(6);
    screenArea_ = new QWidget(this);
    auto* screenLayout = new QVBoxLayout(screenArea_);
    screenLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(screenArea_, 1);
    column->addLayout(row, 1);

    sheets_ = new SheetHost3(this);
    new OV3FocusInView(this);
    sheets_->keepClearOf(titleBar_);
    // The queue's cards go over the whole window, the sheets included, placed in the screen's
    // area above its footer.
    toastHost_ = new OV3ToastHost(*toasts_, this);
    toastHost_->setArea(screenArea_);
    // While an export runs, nothing under it can be reached.
    exportHud_ = new TreeMapExportHUD(TreeMapExportState::shared(), this);
    // Outermost: every screen, sheet and toast below finds the window's tooltip centre here.
    tooltips_ = new OVInstantTooltipHost(this);
    connect(sheets_, &SheetHost3::sheetShown, this, &MainWindow3::stackOverlays);
    connect(toasts_.get(), &OV3ToastCenter::currentChanged, this, &MainWindow3::stackOverlays);

    connect(
        state_.get(), &MainWindowState::sidebarCollapsedChanged, sidebar_, &Sidebar3::setCollapsed);
    connect(
        state_.get(), &MainWindowState::toastRequested, this, [this](const ToastRequest& toast) {
            OV3ToastItem item(toast.title, toast.message, toast.actionTitle, toast.action);
            if (toast.failure)
                item.outcome = OV3ToastItem::Outcome::failure;
            // The window's own: an offer that went with a screen left would not come again.
            item.application = true;
            toasts_->show(std::move(item));
        });
    connect(&CleanupJournal::shared(), &CleanupJournal::entriesChanged, this,
        [this, count = CleanupJournal::shared().entries().size()]() mutable {
            const auto now = CleanupJournal::shared().entries().size();
            if (now != count)
                state_->journalCountChanged();
            count = now;
            state_->journalChanged();
        });
    // Only a hint raised while this content exists is offered; one raised before is not.
    connect(&reports_, &ErrorReportCenter::runtimeHintChanged, this, [this] {
        QPointer<ErrorReportCenter> reports(&reports_);
        state_->runtimeHintChanged(reports_.runtimeHint().has_value(), [reports] {
            if (reports)
                reports->openPendingFromHint();
        });
    });
    connect(&reports_, &ErrorReportCenter::pendingChanged, this, &MainWindow3::routeReport);
    connect(&app_, &AppState::screenChanged, this, &MainWindow3::showScreen);
    connect(qApp, &QApplication::focusChanged, this, &MainWindow3::focusLost);
    connect(&app_, &AppState::activeSheetChanged, this, &MainWindow3::routeSheet);
    connect(&app_, &AppState::updateStateChanged, this, [this] {
        if (app_.activeSheet() == ActiveSheet::update)
            routeSheet();
    });
    showScreen();
    // A sheet asked for before this content existed (during the onboarding, or a crash of
    // the previous run) shows now.
    routeSheet();
    routeReport();
}

MainWindow3::~MainWindow3()
{
    // Hidden while all of it stands: hiding moves the focus, and the handlers of that (this
    // window's, its toasts', its sheets') reach its members. QWidget's destructor would hide
    // it only after they had gone.
    hide();
    disconnect(qApp, &QApplication::focusChanged, this, &MainWindow3::focusLost);
    state_->contentRemoved();
    if (screen_)
        logNav(app_, QStringLiteral("screen disappeared (przejście zakończone)"));
}

ScreenContext MainWindow3::screenContext() const
{
    return { app_, *sheets_, *toasts_, *app_.services().logger, state_->orchestrator() };
}

void MainWindow3::showScreen()
{
    // Before the screen is made: what it says as it appears is its own.
    toasts_->setPlace(OV3Screens::rawValue(app_.screen3()));
    // The keyboard on the screen that goes moves to the one that comes: hiding the old one
    // handed the focus on to the title bar's sidebar toggle.
    QWidget* focused = QApplication::focusWidget();
    const bool focusOnScreen = screen_ && focused && screen_->isAncestorOf(focused);
    focusAwaits_ = nullptr;
    qApp->removeEventFilter(this);
    if (screen_) {
        screen_->hide();
        screen_->deleteLater();
        screen_ = nullptr;
        logNav(app_, QStringLiteral("screen disappeared (przejście zakończone)"));
    }
    screen_ = ScreenCatalog::make(app_.screen3(), screenContext(), screenArea_);
    screenArea_->layout()->addWidget(screen_);
    toastHost_->relayout();
    logNav(app_, QStringLiteral("screen appeared: ") + OV3Screens::rawValue(app_.screen3()));
    ambient_->setTheme(ScreenCatalog::theme(app_.screen3()));
    // Focus rings take the screen's colours, in the sheets and the sidebar too.
    OV3FocusRing::setTheme(this, ScreenCatalog::theme(app_.screen3()));
    if (focusOnScreen) {
        // The layout shows the new screen on a later turn of the event loop.
        QMetaObject::invokeMethod(
            this,
            [this, screen = QPointer<QWidget>(screen_)] {
                QWidget* now = QApplication::focusWidget();
                if (!screen || screen != screen_ || (now && now != titleBar_->sidebarToggle()))
                    return;
                if (!screenControls().isEmpty()) {
                    focusScreensFirstControl();
                    return;
                }
                // A screen still scanning shows its controls later; until then the keyboard
                // stays off the sidebar toggle.
                if (now)
                    now->clearFocus();
                focusAwaits_ = screen_;
                qApp->installEventFilter(this);
            },
            Qt::QueuedConnection);
    }
}

void MainWindow3::stackOverlays()
{
    for (auto* card : findChildren<OV3ToastView*>(Qt::FindDirectChildrenOnly))
        card->raise();
    if (exportHud_->isVisible())
        exportHud_->raise();
    tooltips_->raise();
}

QWidget* MainWindow3::sheetView(ActiveSheet sheet)
{
    const auto close = [this] { app_.setActiveSheet(std::nullopt); };
    switch (sheet) {
    case ActiveSheet::update: {
        if (!app_.availableUpdate())
            return new QWidget;
        const auto download = [this] {
            if (const auto update = app_.availableUpdate())
                UpdateInstaller::shared().downloadAndOpen(update->downloadURL);
        };
        return new UpdateAvailableView(
            *app_.availableUpdate(), download, UpdateInstaller::shared(), close);
    }
    case ActiveSheet::whatsNew: {
        if (!app_.whatsNewRelease())
            return new QWidget;
        const auto markSeen = [] {
            Platform::settings().setValue(WhatsNewService::lastSeenKey, AppVersion::shortVersion());
        };
        return new WhatsNewView(
            *app_.whatsNewRelease(),
            [markSeen, close] {
                markSeen();
                close();
            },
            markSeen);
    }
    case ActiveSheet::fdaDemand:
        return new FDADemandSheet(app_, close);
    case ActiveSheet::fdaWarning:
        break;
    }
    return nullptr;
}

void MainWindow3::routeSheet()
{
    const auto sheet = app_.activeSheet();
    if (!sheet || sheet == ActiveSheet::fdaWarning) {
        sheets_->withdraw(kAppSheet);
        return;
    }
    const ActiveSheet shown = *sheet;
    sheets_->request(
        kAppSheet, [this, shown] { return sheetView(shown); },
        [this] { app_.setActiveSheet(std::nullopt); });
}

void MainWindow3::routeReport()
{
    const auto& pending = reports_.pending();
    // The same request again must not rebuild the sheet and lose what the user typed.
    if (pending == routedReport_)
        return;
    routedReport_ = pending;
    if (!pending) {
        sheets_->withdraw(kReportSheet);
        return;
    }
    QPointer<ErrorReportCenter> reports(&reports_);
    const auto close = [reports] {
        if (reports)
            reports->setPending(std::nullopt);
    };
    sheets_->request(
        kReportSheet,
        [this, request = *pending, close] { return new BugReportSheet3(request, reports_, close); },
        close);
}

void MainWindow3::applicationActivated()
{
    state_->applicationActivated();
}

bool MainWindow3::event(QEvent* event)
{
    // Also heard inside the application's window, which passes it on to its children.
    if (event->type() == QEvent::WindowActivate)
        placeFirstFocus();
    return QWidget::event(event);
}

void MainWindow3::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Built in a window already active (after the onboarding), it hears no activation.
    if (isActiveWindow())
        placeFirstFocus();
    if (contentShown_)
        return;
    contentShown_ = true;
    state_->contentShown();
}

void MainWindow3::placeFirstFocus()
{
    if (firstFocusPlaced_)
        return;
    firstFocusPlaced_ = true;
    // Before the activation hands the focus to the first control of the window, the title
    // bar's sidebar toggle, which a first Return would then fold away: a window that already
    // has a focused control keeps it.
    QWidget* focused = QApplication::focusWidget();
    if (screen_ && !sheets_->isVisible() && !(focused && screen_->isAncestorOf(focused)))
        focusScreensFirstControl();
}

QList<QWidget*> MainWindow3::screenControls() const
{
    QList<QWidget*> controls;
    QWidget* screen = screen_;
    if (!screen)
        return controls;
    for (QWidget* widget = screen->nextInFocusChain(); widget && widget != screen;
         widget = widget->nextInFocusChain()) {
        if (!screen->isAncestorOf(widget))
            continue;
        // A scaled view hands a focus that came by Tab to its scene's first control.
        if ((widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isVisibleTo(this)
            && widget->isEnabled() && !widget->focusProxy()
            && (!qobject_cast<QAbstractScrollArea*>(widget)
                || qobject_cast<QGraphicsView*>(widget)))
            controls.append(widget);
    }
    return controls;
}

void MainWindow3::focusScreensFirstControl()
{
    const QList<QWidget*> controls = screenControls();
    if (!controls.isEmpty())
        controls.first()->setFocus(Qt::TabFocusReason);
}

void MainWindow3::focusLost(QWidget* old, QWidget* now)
{
    // Qt hands the focus of a hidden or disabled control on to the next one of the chain,
    // which wraps to the title bar's sidebar toggle (where a Return folds the sidebar), and a
    // deleted one or a closed sheet's leaves it nowhere. A window merely left for another
    // keeps its focus, and so does a screen whose control let it go on purpose.
    if (now && focusAwaits_) {
        // The user took the keyboard somewhere first, the sidebar toggle too.
        focusAwaits_ = nullptr;
        qApp->removeEventFilter(this);
    }
    if (!old || !isAncestorOf(old))
        return;
    const bool gone = !old->isVisible() || !old->isEnabled();
    if (!gone && (now || !isActiveWindow()))
        return;
    const bool onScreen = screen_ && screen_->isAncestorOf(old);
    const QPoint place = onScreen ? old->mapTo(this, old->rect().center()) : QPoint();
    // The new control takes its place once the screen has laid it out.
    QMetaObject::invokeMethod(
        this,
        [this, screen = QPointer<QWidget>(screen_), onScreen, place, cleared = !gone,
            was = QPointer<QWidget>(old)] {
            if (!screen || screen != screen_ || sheets_->isVisible() || !isActiveWindow())
                return;
            // Cleared from a control of the screen that is still there: only its deletion,
            // which clears it on the way, leaves the keyboard nowhere.
            if (cleared && onScreen && was)
                return;
            const QList<QWidget*> controls = screenControls();
            if (onScreen) {
                // The smallest control there: a scaled view under it covers the whole screen.
                QWidget* there = nullptr;
                for (QWidget* control : controls) {
                    const QRect area(control->mapTo(this, QPoint()), control->size());
                    if (area.contains(place)
                        && (!there
                            || qint64(area.width()) * area.height()
                                < qint64(there->width()) * there->height()))
                        there = control;
                }
                if (there) {
                    if (!there->hasFocus())
                        there->setFocus(Qt::TabFocusReason);
                    return;
                }
            }
            QWidget* focused = QApplication::focusWidget();
            if (!(focused && focused->isVisible() && screen_->isAncestorOf(focused)))
                focusScreensFirstControl();
        },
        Qt::QueuedConnection);
}

bool MainWindow3::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && focusAwaits_ && watched->isWidgetType()
        && focusAwaits_->isAncestorOf(static_cast<QWidget*>(watched))) {
        // Once the shown control is laid out in its screen.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!focusAwaits_)
                    return;
                QWidget* now = QApplication::focusWidget();
                if (focusAwaits_ != screen_ || sheets_->isVisible() || now) {
                    focusAwaits_ = nullptr;
                    qApp->removeEventFilter(this);
                    return;
                }
                if (!isActiveWindow() || screenControls().isEmpty())
                    return;
                focusAwaits_ = nullptr;
                qApp->removeEventFilter(this);
                focusScreensFirstControl();
            },
            Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow3::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ambient_->setGeometry(rect());
}
