#include "Views3/ShellWindow3.h"

#include "App/AppState.h"
#include "App/PowiadomieniaHandlers.h"
#include "DesignSystem3/Focus/OV3DefaultButton.h"
#include "Foundation/OVResourceBundle.h"
#include "Models/AppVersion.h"
#include "Platform/Settings.h"
#include "Platform/Workspace.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/PermissionsService.h"
#include "Services/Core/WorkspaceOpening.h"
#include "Views3/MainWindow3.h"
#include "Views3/Screens/Onboarding/Onboarding3.h"
#include "Views3/TitleBar3.h"
#include "Views3/WindowControlsBar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace
{

Qt::Edges edgesAt(const QPoint& at, const QSize& size)
{
    Qt::Edges edges;
    if (at.x() < ShellWindow3::resizeMargin)
        edges |= Qt::LeftEdge;
    if (at.x() >= size.width() - ShellWindow3::resizeMargin)
        edges |= Qt::RightEdge;
    if (at.y() < ShellWindow3::resizeMargin)
        edges |= Qt::TopEdge;
    if (at.y() >= size.height() - ShellWindow3::resizeMargin)
        edges |= Qt::BottomEdge;
    return edges;
}

} // namespace

ShellWindow3::ShellWindow3(AppState& app, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , app_(app)
{
    setWindowTitle(QStringLiteral("Zorbelin"));
    setMinimumSize(
        rootContentMinimum + QSize(2 * ShellWindow3::resizeMargin, 2 * ShellWindow3::resizeMargin));
    if (const auto frame = Platform::settings().value(frameKey);
        frame && frame->canConvert<QRect>() && frame->toRect().isValid()) {
        setGeometry(frame->toRect());
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // A window given no place is put by the window manager wherever it likes (openbox:
        // the top left corner); it opens centred on the screen instead.
        const QRect visible = screen->availableGeometry();
        const QSize size(1280, 820);
        setGeometry(QRect(visible.x() + std::max(0, (visible.width() - size.width()) / 2),
            visible.y() + std::max(0, (visible.height() - size.height()) / 2), size.width(),
            size.height()));
    } else {
        resize(1280, 820);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(ShellWindow3::resizeMargin, ShellWindow3::resizeMargin,
        ShellWindow3::resizeMargin, ShellWindow3::resizeMargin);
    setAutoFillBackground(true);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor(30, 38, 52));
    setPalette(dark);
    // On the window, not on the title bar's menu, so it quits during the onboarding too.
    auto* quit = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Q")), this);
    quit->setContext(Qt::ApplicationShortcut);
    connect(quit, &QShortcut::activated, this, &ShellWindow3::quitRequested);
    connect(&app_, &AppState::showOnboardingChanged, this, &ShellWindow3::showContent);
    // A window never moved or resized since it opened is kept too, as it was at the end.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &ShellWindow3::rememberFrame);
    connect(
        qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                onActivated();
        });
    showContent();
}

void ShellWindow3::showContent()
{
    if (content_)
        delete content_;
    delete controls_;
    if (app_.showOnboarding()) {
        content_ = new Onboarding3(
            app_, [this] { app_.setShowOnboarding(false); }, this);
        // The flow has no title bar: a bare strip over its top edge gives the window its
        // buttons and a place to move it by. The flow's card never reaches that high.
        controls_ = new WindowControlsBar(this);
        controls_->setObjectName(QStringLiteral("window-controls"));
        connectWindowButtons(controls_);
    } else {
        main_ = new MainWindow3(app_, this);
        content_ = main_;
        connectWindowButtons(main_->titleBar());
        connect(main_->titleBar(), &TitleBar3::quitRequested, this, &ShellWindow3::quitRequested);
        connect(main_->titleBar(), &TitleBar3::aboutRequested, this, [this] {
            QMessageBox::about(this, QStringLiteral("O Zorbelin"),
                QStringLiteral("Zorbelin\nWersja ") + AppVersion::shortVersion());
        });
        connect(main_->titleBar(), &TitleBar3::helpRequested, this, [] {
            if (const auto page
                = OVResourceBundle::url(QStringLiteral("help"), QStringLiteral("html")))
                WorkspaceOpening::openFile(Platform::workspace(), *page);
            else
                AppLogger::shared().error(
                    QStringLiteral("Nie znaleziono strony pomocy"), QStringLiteral("App"));
        });
    }
    content_->setMinimumSize(rootContentMinimum);
    layout()->addWidget(content_);
    PowiadomieniaHandlers::install(app_);
    if (controls_) {
        placeControls();
        controls_->raise();
    }
    if (isVisible()) {
        content_->show();
        if (controls_)
            controls_->show();
    }
}

void ShellWindow3::connectWindowButtons(WindowControlsBar* bar)
{
    connect(bar, &WindowControlsBar::closeRequested, this, &QWidget::close);
    connect(bar, &WindowControlsBar::minimiseRequested, this, &QWidget::showMinimized);
    connect(bar, &WindowControlsBar::zoomRequested, this,
        [this] { isMaximized() ? showNormal() : showMaximized(); });
}

void ShellWindow3::placeControls()
{
    if (!controls_)
        return;
    const QRect area = contentsRect();
    controls_->setGeometry(area.x(), area.y(), area.width(), controls_->height());
}

void ShellWindow3::onActivated()
{
    // Written on every activation, also when unchanged.
    app_.setHasFullDiskAccess(PermissionsService::hasFullDiskAccess());
    if (main_)
        main_->applicationActivated();
}

void ShellWindow3::closeEvent(QCloseEvent* event)
{
    event->ignore();
    rememberFrame();
    hide();
}

void ShellWindow3::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    shownOnce_ = true;
    rememberFrame();
}

void ShellWindow3::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    rememberFrame();
}

void ShellWindow3::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeControls();
    rememberFrame();
}

void ShellWindow3::rememberFrame()
{
    // A maximised or minimised window comes back at its normal frame next time. Before it
    // was first shown its frame is only the default one, not a place the user left it at.
    if (!shownOnce_
        || (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    Platform::settings().setValue(frameKey, geometry());
}

void ShellWindow3::mousePressEvent(QMouseEvent* event)
{
    const Qt::Edges edges = edgesAt(event->position().toPoint(), size());
    if (event->button() == Qt::LeftButton && edges && windowHandle())
        windowHandle()->startSystemResize(edges);
}

void ShellWindow3::keyPressEvent(QKeyEvent* event)
{
    // Return, when nothing focused took it, presses the focused button, or else the default
    // button of what the window shows: the current screen, or the onboarding. Sheets answer
    // it themselves.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget* focused = QApplication::focusWidget();
    if (enter && !(event->modifiers() & ~Qt::KeypadModifier)
        && !qobject_cast<QLineEdit*>(focused)) {
        QWidget* shown = main_ ? main_->currentScreen() : content_.data();
        if (shown
            && OV3DefaultButton::pressOnReturn(
                *shown, focused && isAncestorOf(focused) ? focused : nullptr)) {
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}
