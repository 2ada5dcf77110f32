#include "Views3/ShellWindow3.h"

#include "App/AppState.h"
#include "App/PowiadomieniaHandlers.h"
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

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWindow>

namespace
{

constexpr int kResizeMargin = 5;

Qt::Edges edgesAt(const QPoint& at, const QSize& size)
{
    Qt::Edges edges;
    if (at.x() < kResizeMargin)
        edges |= Qt::LeftEdge;
    if (at.x() >= size.width() - kResizeMargin)
        edges |= Qt::RightEdge;
    if (at.y() < kResizeMargin)
        edges |= Qt::TopEdge;
    if (at.y() >= size.height() - kResizeMargin)
        edges |= Qt::BottomEdge;
    return edges;
}

} // namespace

ShellWindow3::ShellWindow3(AppState& app, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , app_(app)
{
    setWindowTitle(QStringLiteral("Zorbelin"));
    setMinimumSize(1024, 700);
    resize(1280, 820);
    if (const auto frame = Platform::settings().value(frameKey);
        frame && frame->canConvert<QRect>() && frame->toRect().isValid())
        setGeometry(frame->toRect());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kResizeMargin, kResizeMargin, kResizeMargin, kResizeMargin);
    setAutoFillBackground(true);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor(30, 38, 52));
    setPalette(dark);
    connect(&app_, &AppState::showOnboardingChanged, this, &ShellWindow3::showContent);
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
    if (app_.showOnboarding()) {
        content_ = new Onboarding3(
            app_, [this] { app_.setShowOnboarding(false); }, this);
    } else {
        main_ = new MainWindow3(app_, this);
        content_ = main_;
        connect(main_->titleBar(), &TitleBar3::closeRequested, this, &QWidget::close);
        connect(main_->titleBar(), &TitleBar3::minimiseRequested, this, &QWidget::showMinimized);
        connect(main_->titleBar(), &TitleBar3::zoomRequested, this,
            [this] { isMaximized() ? showNormal() : showMaximized(); });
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
    layout()->addWidget(content_);
    PowiadomieniaHandlers::install(app_);
    if (isVisible())
        content_->show();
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
    hide();
}

void ShellWindow3::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    rememberFrame();
}

void ShellWindow3::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    rememberFrame();
}

void ShellWindow3::rememberFrame()
{
    // A maximised or minimised window comes back at its normal frame next time.
    if (!isVisible()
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
