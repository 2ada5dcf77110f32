#include "App/AppLanguage.h"
#include "App/AppState.h"
#include "App/MenuBarPanelController.h"
#include "App/TrashRun.h"
#include "Foundation/Clock.h"
#include "Platform/LoginItem.h"
#include "Platform/QuitOnTerminate.h"
#include "Platform/Widgets/QtFileDialogs.h"
#include "Platform/Widgets/TrayStatusBar.h"
#include "Views3/AppDelegate.h"
#include "Views3/DarkAppearance.h"
#include "Views3/MenuBarPanelWindow3.h"
#include "Views3/Screens/Onboarding/FullDiskAccessGuideController.h"
#include "Views3/ShellWindow3.h"
#include "Views3/SingleInstance.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace
{

bool hasDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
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
    // removal under way has stopped after its current item and written its entry, holding
    // the single-instance claim until then.
    QuitOnTerminate quitOnTerminate(
        [](std::function<void()> quit) { TrashRun::windDownThen(std::move(quit)); });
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
    AppState state;
    // Before the window's content is shown, which may make the status item that opens it.
    auto panelServices
        = MenuBarPanelController::Services::defaults(std::make_shared<MenuBarPanelWindow3>());
    panelServices.monitor = &state.monitor();
    auto panel = std::make_shared<MenuBarPanelController>(std::move(panelServices));
    // Gone with main, while the application that its window needs still runs.
    Platform::ScopedSeam<MenuBarPanelAccess> panelSeam(panel);
    ShellWindow3 window(state);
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
    return app.exec();
}
