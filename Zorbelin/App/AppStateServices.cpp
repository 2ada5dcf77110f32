#include "App/AppState.h"

#include "Services/Core/AppLogger.h"
#include "Services/Core/HubClient.h"
#include "Services/Monitor/TemperatureMonitor.h"

#include <QCoreApplication>
#include <QFuture>

AppState::Services AppState::Services::defaults()
{
    Services services;
    services.clock = &Clock::system();
    services.logger = &AppLogger::shared();
    services.ping = [](std::function<void()> done) {
        HubClient::shared().ping().then(
            qApp, [done = std::move(done)](const HubResponse&) { done(); });
    };
    services.updates = UpdateChecker::Services::defaults();
    // The check keeps time and writes its log as the state does, whichever those are.
    services.updates.clock = nullptr;
    services.updates.logger = nullptr;
    services.monitor = &TemperatureMonitor::shared();
    return services;
}
