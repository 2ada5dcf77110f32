#include "Views3/AppDelegate.h"

#include "Foundation/Clock.h"
#include "Foundation/DocumentWindowKind.h"
#include "Foundation/OVResourceBundle.h"
#include "Foundation/ThenOnMainThread.h"
#include "Platform/HandedOver.h"
#include "Platform/Notifications.h"
#include "Platform/Settings.h"
#include "Platform/SystemLog.h"
#include "Services/Core/ApplicationActivation.h"
#include "Services/Core/ErrorReportCenter.h"
#include "Services/Startup/StartupOwnerResolver.h"
#include "Services/Updates/DelegatPowiadomien.h"
#include "Views3/WindowGeometry.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace
{

void windowLog(const QString& line)
{
    Platform::systemLog().info(QStringLiteral("Zorbelin"), QStringLiteral("window"), line);
}

QRectF visibleFrame(const QScreen* screen, double primaryHeight)
{
    if (!screen)
        return WindowGeometry::fallbackVisibleFrame;
    return WindowGeometry::flip(screen->availableGeometry(), primaryHeight);
}

// Decoded and scaled off the main thread, so the window's first frame does not wait for it.
void applyWindowIcon()
{
    for (const QString& name : { QStringLiteral("icon"), QStringLiteral("logo") }) {
        if (const auto path = OVResourceBundle::url(name, QStringLiteral("png"))) {
            thenOnMainThread(QtConcurrent::run(HandedOver(
                                 [path = *path] { return AppDelegate::windowIconImages(path); })),
                [](const QList<QImage>& images) {
                    if (images.isEmpty())
                        return;
                    QIcon icon;
                    for (const QImage& image : images)
                        icon.addPixmap(QPixmap::fromImage(image));
                    QApplication::setWindowIcon(icon);
                });
            return;
        }
    }
}

// A notification's click brings every main window forward.
class MainWindowsActivation : public ApplicationActivation
{
public:
    void activate() override
    {
        for (QWidget* window : AppDelegate::mainWindows()) {
            window->showNormal();
            window->raise();
            window->activateWindow();
        }
    }
};

} // namespace

AppDelegate::Steps AppDelegate::Steps::defaults()
{
    Steps steps;
    steps.installNotificationDelegate = [] {
        Platform::Seam<ApplicationActivation>::set(std::make_shared<MainWindowsActivation>());
        Platform::notifications().setClickReceiver([](const Platform::NotificationClick& click) {
            DelegatPowiadomien::shared().kliknieto(click);
        });
    };
    steps.startErrorReports = [] { ErrorReportCenter::shared().start(); };
    steps.prewarmStartupOwners = [] { StartupOwnerResolver::prewarm(); };
    steps.applyIcon = applyWindowIcon;
    return steps;
}

AppDelegate::AppDelegate(Clock& clock, Steps steps, QObject* parent)
    : QObject(parent)
    , clock_(clock)
    , steps_(std::move(steps))
{
}

void AppDelegate::applicationDidFinishLaunching(Launch launch)
{
    steps_.installNotificationDelegate();
    steps_.startErrorReports();
    steps_.prewarmStartupOwners();
    steps_.applyIcon();
    if (launch == Launch::shown)
        showMainWindow(0);
}

// The sides a window manager shows a window's icon at. The picture itself is 1024 pt: given
// whole, it was decoded, converted and sent to the X server (4 MB a window) before the first
// frame, for a window manager that scales it down to these anyway.
constexpr int kIconSides[] = { 256, 128, 64, 48, 32, 24, 16 };

QList<QImage> AppDelegate::windowIconImages(const QString& path)
{
    QList<QImage> images;
    QImage picture = QImageReader(path).read();
    // Each side is scaled from the one before it, largest first: a smooth scale from the
    // whole picture to every side costs several times more.
    for (const int side : kIconSides) {
        if (picture.isNull())
            break;
        picture = picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        images << picture;
    }
    return images;
}

QList<QWidget*> AppDelegate::mainWindows()
{
    QList<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (isDocumentWindowKind(widget->windowFlags())
            && !widget->testAttribute(Qt::WA_DontShowOnScreen))
            windows.append(widget);
    }
    return windows;
}

void AppDelegate::showMainWindow(int retry)
{
    const auto delay = std::chrono::milliseconds(retry == 0 ? 150 : 250);
    // Bound to the delegate: the retries end with it.
    clock_.after(delay, this, [this, retry] {
        const QList<QWidget*> windows = mainWindows();
        if (windows.isEmpty()) {
            if (retry > maxRetries - 1) {
                windowLog(QStringLiteral("[OVWindow] no main window available after launch"));
                return;
            }
            showMainWindow(retry + 1);
            return;
        }
        for (QWidget* window : windows) {
            prepareMainWindow(window);
            if (window->isMinimized())
                window->showNormal();
            window->show();
            window->raise();
            window->activateWindow();
        }
    });
}

void AppDelegate::prepareMainWindow(QWidget* window)
{
    windowLog(QStringLiteral("[OVWindow] win title=") + window->windowTitle()
        + QStringLiteral(" frame=") + WindowGeometry::describe(window->frameGeometry().size()));
    window->setWindowTitle(QStringLiteral("Zorbelin"));
    const QScreen* primary = QGuiApplication::primaryScreen();
    const double primaryHeight
        = primary ? primary->geometry().height() : WindowGeometry::fallbackVisibleFrame.height();
    const QScreen* screen = window->screen() ? window->screen() : primary;
    const QRectF visible = visibleFrame(screen, primaryHeight);
    QList<QRectF> screens;
    for (const QScreen* each : QGuiApplication::screens())
        screens.append(visibleFrame(each, primaryHeight));
    Platform::Settings& settings = Platform::settings();
    const bool sizedOnce = settings.boolValue(sizedOnceKey, false);
    if (!sizedOnce)
        settings.setValue(sizedOnceKey, true);
    // What the window's own content asks for (the root content's minimum and the window's
    // border) stays: the screen's bound only ever raises it.
    const QSizeF contentMinimum(window->minimumSize().expandedTo(window->minimumSizeHint()));
    const WindowGeometry::Preparation prepared
        = WindowGeometry::prepare(WindowGeometry::flip(QRectF(window->geometry()), primaryHeight),
            visible, sizedOnce, screens, contentMinimum);
    window->setMinimumSize(prepared.minimumSize.toSize());
    if (prepared.forcedTo)
        windowLog(
            QStringLiteral("[OVWindow] forced to ") + WindowGeometry::describe(*prepared.forcedTo));
    window->setGeometry(WindowGeometry::flip(prepared.frame, primaryHeight).toRect());
    if (prepared.centredOffScreen)
        windowLog(QStringLiteral("[OVWindow] centered off-screen window"));
}
