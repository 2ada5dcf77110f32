#include "Views3/SingleInstance.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace
{

const QString kService = QStringLiteral("pl.orvelune.zorbelin");
const QString kPath = QStringLiteral("/Instance");

} // namespace

SingleInstance::SingleInstance(std::function<void()> onShow, QObject* parent)
    : QObject(parent)
    , onShow_(std::move(onShow))
{
}

bool SingleInstance::claim()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return true;
    if (bus.registerService(kService)) {
        bus.registerObject(kPath, this, QDBusConnection::ExportScriptableSlots);
        return true;
    }
    bus.call(QDBusMessage::createMethodCall(kService, kPath,
                 QStringLiteral("pl.orvelune.zorbelin.Instance"), QStringLiteral("Show")),
        QDBus::Block, 2000);
    return false;
}

void SingleInstance::Show()
{
    if (onShow_)
        onShow_();
}
