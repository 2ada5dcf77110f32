/*
 * Turns logind's sleep signal into a callback on waking. The constructor subscribes the slot on
 * the system bus, the slot drops the announcement that comes before sleep, and the destructor
 * undoes the subscription only where one was made.
 */
#include "Platform/LogindWakeWatcher.h"

#include <QDBusConnection>

namespace Platform
{

namespace
{

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSignal = QStringLiteral("PrepareForSleep");

} // namespace

LogindWakeWatcher::LogindWakeWatcher(std::function<void()> onWake)
    : onWake_(std::move(onWake))
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (bus.isConnected())
        connected_
            = bus.connect(kService, kPath, kInterface, kSignal, this, SLOT(prepareForSleep(bool)));
}

LogindWakeWatcher::~LogindWakeWatcher()
{
    if (connected_) {
        QDBusConnection::systemBus().disconnect(
            kService, kPath, kInterface, kSignal, this, SLOT(prepareForSleep(bool)));
    }
}

void LogindWakeWatcher::prepareForSleep(bool sleeping)
{
    // An empty std::function throws when called, so it is tested first.
    if (!sleeping && onWake_)
        onWake_();
}

} // namespace Platform
