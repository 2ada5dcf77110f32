/*
 * Asks the desktop's settings portal over D-Bus once, at construction, and then keeps the value
 * current from its change signal. The answer lives in two atomics, one for the value and one for
 * whether there is any, so readers need no lock. If the first question fails, there is no
 * subscription and the object stays without an answer.
 */
#include "Platform/AccessibilityPortal.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace Platform
{

namespace
{

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString interfaceNamespace = QStringLiteral("org.gnome.desktop.interface");
const QString animationsKey = QStringLiteral("enable-animations");

// The portal wraps the value in one or two variants depending on its version.
std::optional<bool> unwrapBool(QVariant value)
{
    // A false wrapped twice takes two turns to reach the plain bool; an unwrapped value takes
    // none.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    // Other types are not converted: a string "true" counts as no answer.
    if (value.typeId() != QMetaType::Bool)
        return std::nullopt;
    return value.toBool();
}

} // namespace

AccessibilityPortal::AccessibilityPortal()
{
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    auto call = QDBusMessage::createMethodCall(
        portalService, portalPath, portalInterface, QStringLiteral("Read"));
    call << interfaceNamespace << animationsKey;
    // Blocks the constructing thread for at most 500 ms when the portal doesn't reply.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 500);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return;
    const auto value = unwrapBool(reply.arguments().constFirst());
    if (!value)
        return;
    // Stored before known_ is set, so a reader that sees known_ as true also sees the portal's
    // value and not the initial one.
    animations_ = *value;
    known_ = true;
    bus.connect(portalService, portalPath, portalInterface, QStringLiteral("SettingChanged"), this,
        SLOT(settingChanged(QString, QString, QDBusVariant)));
}

std::optional<bool> AccessibilityPortal::animations() const
{
    if (!known_)
        return std::nullopt;
    return animations_.load();
}

void AccessibilityPortal::settingChanged(
    const QString& nameSpace, const QString& key, const QDBusVariant& value)
{
    // The signal reports changes of other settings too, so both the namespace and the key must
    // match.
    if (nameSpace != interfaceNamespace || key != animationsKey)
        return;
    // A value of another type leaves the last good answer in place.
    if (const auto flag = unwrapBool(value.variant()))
        animations_ = *flag;
}

} // namespace Platform
