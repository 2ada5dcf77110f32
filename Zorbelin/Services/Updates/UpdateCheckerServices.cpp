/*
 * Wires UpdateChecker to the application's real services. Each callback in the returned structure
 * forwards to one of them: the hub for the update request, the notification code, the Mac-state
 * checks, the window list and the clean-up of partial downloads. The checker itself sees only
 * these callbacks, so another set can be put in their place.
 */
#include "Services/Updates/UpdateChecker.h"

#include "Foundation/DocumentWindowKind.h"
#include "Foundation/ThenOnMainThread.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/CleanupJournal.h"
#include "Services/Core/HubClient.h"
#include "Services/Updates/PowiadomieniaStanu.h"

#include <QGuiApplication>
#include <QWindow>

#include <algorithm>

namespace
{

// Only real windows count: a tray icon, dialogs, tool windows, pop-ups and tooltips never do.
bool realWindowOnScreen()
{
    // An empty list gives false, as does a window that is visible but minimised; the checker then
    // takes the notification path instead of opening a sheet.
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.begin(), windows.end(), [](const QWindow* window) {
        return isDocumentWindowKind(window->flags()) && window->isVisible()
            && !(window->windowStates() & Qt::WindowMinimized);
    });
}

} // namespace

UpdateChecker::Services UpdateChecker::Services::defaults()
{
    return defaults(HubClient::shared());
}

UpdateChecker::Services UpdateChecker::Services::defaults(HubClient& hub)
{
    Services services;
    services.clock = &Clock::system();
    services.logger = &AppLogger::shared();
    // The client is captured by reference, so it must live as long as any copy of this callback.
    services.checkUpdate = [&hub](const QString& version, Reply reply) {
        QFuture<HubResponse> asked = hub.request(
            QStringLiteral("check_update"), QJsonObject { { QStringLiteral("version"), version } });
        // The reply changes the checker's state and emits its signal, which belong to the main
        // thread, so the answer is brought there first.
        thenOnMainThread(std::move(asked), [reply = std::move(reply)](const HubResponse& response) {
            reply(response.success, response.data);
        });
    };
    // The journal is looked up when the checks run, not when the services are put together.
    services.macStateChecks = [] { PowiadomieniaStanu::sprawdz(&CleanupJournal::shared()); };
    services.notifyUpdate
        = [](const QString& version) { PowiadomieniaAktualizacji::wyslij(version); };
    services.windowOnScreen = realWindowOnScreen;
    services.removeLeftDownloads = UpdateChecker::removeLeftDownloads;
    return services;
}
