/*
 * Builds the default services of AppState: the system clock, the shared logger and callbacks for
 * checks, notifications and window visibility. The clock and logger are passed as pointers to
 * shared objects.
 */
#include "Models/AppState.h"

#include "Services/Core/AppLogger.h"
#include "Services/Core/CleanupJournal.h"
#include "Services/Updates/PowiadomieniaStanu.h"

#include <QGuiApplication>
#include <QWindow>

#include <algorithm>

namespace
{

// Only real windows count: dialogs, tool windows, pop-ups and tooltips never do.
bool realWindowOnScreen()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.begin(), windows.end(), [](const QWindow* window) {
        // The type is compared whole, not tested as a bit: Qt::Dialog and Qt::Tool contain the
        // Qt::Window bit and would pass a bit test.
        return window->type() == Qt::Window && window->isVisible()
            && !(window->windowStates() & Qt::WindowMinimized);
    });
}

} // namespace

AppState::Services AppState::Services::defaults()
{
    Services services;
    services.clock = &Clock::system();
    services.logger = &AppLogger::shared();
    services.ping = [](std::function<void()> done) { done(); };
    // The reply is called before checkUpdate returns, with the failure flag and no data.
    services.checkUpdate = [](const QString&, UpdateReply reply) { reply(false, std::nullopt); };
    services.macStateChecks = [] { PowiadomieniaStanu::sprawdz(&CleanupJournal::shared()); };
    services.notifyUpdate
        = [](const QString& version) { PowiadomieniaAktualizacji::wyslij(version); };
    services.windowOnScreen = realWindowOnScreen;
    return services;
}
