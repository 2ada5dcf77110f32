#include "App/AppLanguage.h"
#include "App/AppState.h"
#include "App/MenuBarPanelController.h"
#include "App/ProgramQuit.h"
#include "Foundation/Clock.h"
#include "Foundation/WayOut.h"
#include "Platform/LoginItem.h"
#include "Platform/QuitOnTerminate.h"
#include "Platform/Settings.h"
#include "Platform/Widgets/QtFileDialogs.h"
#include "Platform/Widgets/TrayStatusBar.h"
#include "Services/Core/AppLogger.h"
#include "Views3/AppDelegate.h"
#include "Views3/DarkAppearance.h"
#include "Views3/MenuBarPanelWindow3.h"
#include "Views3/Screens/Onboarding/FullDiskAccessGuideController.h"
#include "Views3/ShellWindow3.h"
#include "Views3/SingleInstance.h"

#include <QApplication>
#include <QDeadlineTimer>

#include <cstdio>
#include <cstdlib>

namespace
{

// How long the way out waits for the work of every pool once each run was told to stop. A
// hash of one large file or a walk inside one huge folder ends at its next look; only work
// that waits on something outside (a child that does not end) is left behind.
constexpr int wayOutBoundMs = 8000;

void writeWhatIsPending()
{
    if (auto* stored = dynamic_cast<Platform::LinuxSettings*>(&Platform::settings()))
        stored->flush();
    AppLogger::shared().flush();
}

// Every pool's work has ended before the objects it reports to and the statics it reads go;
// work that does not end in time is left running, and the process leaves without the static
// destructors it would race with.
void awaitWorkOrLeave(int code)
{
    if (WayOut::awaitWork(QDeadlineTimer(wayOutBoundMs)))
        return;
    AppLogger::shared().write(QStringLiteral("INFO"), QStringLiteral("app"),
        QStringLiteral("quit: work still running after %1 ms, leaving without cleanup")
            .arg(wayOutBoundMs));
    WayOut::leaveNow(code, writeWhatIsPending);
}

bool hasDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

int runWindow(AppDelegate& delegate)
{
    AppState state;
    // Before the window's content is shown, which may make the status item that opens it.
    auto panelServices
        = MenuBarPanelController::Services::defaults(std::make_shared<MenuBarPanelWindow3>());
    panelServices.monitor = &state.monitor();
    auto panel = std::make_shared<MenuBarPanelController>(std::move(panelServices));
    // Gone with the window, while the application that its window needs still runs.
    Platform::ScopedSeam<MenuBarPanelAccess> panelSeam(panel);
    ShellWindow3 window(state);
    // Queued: the quit runs once the key or menu that asked for it is done with.
    QObject::connect(
        &window, &ShellWindow3::quitRequested, &window, [] { ProgramQuit::quit(); },
        Qt::QueuedConnection);
    // Started at login: the window waits until the user asks for it.
    const bool quiet
        = QApplication::arguments().contains(Platform::LinuxLoginItem::quietStartArgument);
    // Placed and sized before it maps: shown first at its built-in frame, it came up in the
    // corner and jumped, an unpainted strip along its new edges, once the launch placed it.
    if (!quiet) {
        delegate.prepareMainWindow(&window);
        window.show();
    }
    delegate.applicationDidFinishLaunching(
        quiet ? AppDelegate::Launch::quiet : AppDelegate::Launch::shown);
    const int code = QApplication::exec();
    // However the loop ended, every run is told to stop, and its work is awaited while the
    // window and the stores it reports to still stand.
    WayOut::begin();
    awaitWorkOrLeave(code);
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    if (!hasDisplay()) {
        std::fprintf(stderr,
            "Zorbelin: brak ekranu (DISPLAY i WAYLAND_DISPLAY są puste).\n"
            "Uruchom aplikację w sesji graficznej albo pod wirtualnym ekranem:\n"
            "  xvfb-run -a build/Zorbelin/Zorbelin\n");
        return EXIT_FAILURE;
    }
    QApplication app(argc, argv);
    // The installer asks a running copy to quit with SIGTERM: it ends as on Ctrl+Q, once a
    // removal, an undo or a shred under way has stopped after its current item and written
    // its record, holding the single-instance claim until then.
    QuitOnTerminate quitOnTerminate(
        [](std::function<void()> quit) { ProgramQuit::windDownThen(std::move(quit)); });
    QApplication::setApplicationName(QStringLiteral("Zorbelin"));
    QApplication::setOrganizationName(QStringLiteral("Orvelune"));
    if (!AppLanguage::install(app))
        std::fprintf(
            stderr, "Zorbelin: brak polskich tłumaczeń Qt (pakiet qt6-translations-l10n).\n");
    // Closing the window hides it; the program goes on until it is quit.
    QApplication::setQuitOnLastWindowClosed(false);

    AppDelegate delegate(Clock::system());
    SingleInstance instance([&delegate] { delegate.showMainWindow(0); });
    if (!instance.claim())
        return EXIT_SUCCESS;

    Platform::Seam<AppearanceApplier>::set(std::make_shared<DarkAppearance>());
    Platform::Seam<Platform::FileDialogs>::set(std::make_shared<Platform::QtFileDialogs>());
    // Before anything touches the monitor, which makes its status item through it.
    Platform::Seam<Platform::StatusBar>::set(std::make_shared<Platform::TrayStatusBar>());
    FullDiskAccessGuideController::registerShared();
    const int code = runWindow(delegate);
    // What the window and the stores started as they went.
    awaitWorkOrLeave(code);
    writeWhatIsPending();
    WayOut::markApplicationGoing();
    return code;
}
