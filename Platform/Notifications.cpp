/*
 * Shows notifications through the desktop's server and passes clicks on to one receiver. A request
 * goes from add to send, whose reply handler records the server's number in both directions and
 * then has sendNext take the next request for that identifier. Requests with one identifier
 * therefore go out one at a time, while different identifiers do not wait for each other. The two
 * signal slots use the recorded numbers to find a request and, once it is closed, to forget it.
 */
#include "Platform/Notifications.h"

#include "Platform/MainBundle.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QMetaObject>
#include <QStringList>
#include <QUrl>

namespace Platform
{

namespace
{

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");

} // namespace

DBusNotifications::DBusNotifications(
    QDBusConnection bus, QString applicationName, QString applicationIcon, QObject* parent)
    : QObject(parent)
    , bus_(std::move(bus))
    , applicationName_(std::move(applicationName))
    , applicationIcon_(std::move(applicationIcon))
{
    // SLOT signatures are matched as text at run time, so a change to a slot's parameters must be
    // repeated here; the compiler does not notice a mismatch.
    bus_.connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
        SLOT(actionInvoked(uint, QString)));
    bus_.connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
        SLOT(notificationClosed(uint, uint)));
}

void DBusNotifications::authorizationStatus(std::function<void(Authorization)> done)
{
    // Queued, so done runs from the event loop and not inside the caller's own call, as the
    // interface promises.
    QMetaObject::invokeMethod(
        this, [done = std::move(done)] { done(Authorization::authorized); }, Qt::QueuedConnection);
}

void DBusNotifications::requestAuthorization(std::function<void(bool granted)> done)
{
    QMetaObject::invokeMethod(
        this, [done = std::move(done)] { done(true); }, Qt::QueuedConnection);
}

void DBusNotifications::add(const NotificationRequest& request, std::function<void(Failure)> done)
{
    if (const auto queue = waiting_.find(request.identifier); queue != waiting_.end()) {
        queue->push_back({ request, std::move(done) });
        return;
    }
    // The empty queue itself marks the identifier as in flight. It must be there before the call
    // goes out, so that a repeat is queued instead of sent without the number it should replace.
    waiting_.insert(request.identifier, {});
    send(request, std::move(done));
}

void DBusNotifications::send(const NotificationRequest& request, std::function<void(Failure)> done)
{
    auto call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    // 0 asks the server for a new notification. After an answer of 7, the next request with this
    // identifier sends 7 and takes that one's place.
    const uint replaces = idOf_.value(request.identifier, 0);
    // The desktop's own sound for a new message, as the Mac plays its default sound.
    const QVariantMap hints { { QStringLiteral("sound-name"),
        QStringLiteral("message-new-instant") } };
    // Actions go in pairs of key and label, and the key is what actionInvoked compares. The final
    // -1 leaves the display time to the server.
    call << applicationName_ << replaces << applicationIcon_ << request.title << request.body
         << QStringList { QStringLiteral("default"), QStringLiteral("Otwórz") } << hints << int(-1);
    // As a child of this object the watcher goes when the object does, and a request still in
    // flight then gets no answer.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, request, done = std::move(done)](QDBusPendingCallWatcher* finished) {
            // The watcher is still emitting its signal here, so it may only be deleted later.
            finished->deleteLater();
            const QDBusPendingReply<uint> reply = *finished;
            if (reply.isError()) {
                done(reply.error().message().isEmpty() ? reply.error().name()
                                                       : reply.error().message());
            } else if (reply.value() == 0) {
                // No notification is numbered 0: the server did not show it.
                done(QStringLiteral("serwer powiadomień odrzucił powiadomienie"));
            } else {
                const uint id = reply.value();
                // A server may answer with a new number despite the one to replace. If 7 becomes
                // 9, the entry for 7 goes, so a late click or close for 7 finds nothing.
                if (const auto old = idOf_.find(request.identifier);
                    old != idOf_.end() && *old != id)
                    requestOf_.remove(*old);
                idOf_.insert(request.identifier, id);
                requestOf_.insert(id, request);
                done(std::nullopt);
            }
            // Runs after failures too, or the requests queued behind a refused one would wait
            // forever. It comes after done, so a repeat that done adds is queued and then sent
            // from here.
            sendNext(request.identifier);
        });
}

void DBusNotifications::sendNext(const QString& identifier)
{
    const auto queue = waiting_.find(identifier);
    if (queue == waiting_.end())
        return;
    // Nothing is left behind the answered request: with the entry gone, the next add sends at
    // once.
    if (queue->empty()) {
        waiting_.erase(queue);
        return;
    }
    // Taken out of the queue before sending; the entry stays, even if now empty, because this
    // request is in flight in its turn.
    Waiting next = std::move(queue->front());
    queue->pop_front();
    send(next.request, std::move(next.done));
}

void DBusNotifications::setClickReceiver(std::function<void(const NotificationClick&)> receiver)
{
    receiver_ = std::move(receiver);
}

void DBusNotifications::actionInvoked(uint id, const QString& action)
{
    // Other programs' notifications share the signal: only our own ids count.
    const auto found = requestOf_.constFind(id);
    if (action != QLatin1String("default") || found == requestOf_.constEnd() || !receiver_)
        return;
    // The click holds its own copies, so it stays valid even if the receiver's work changes the
    // tables.
    receiver_({ found->identifier, found->category, found->userInfo });
}

void DBusNotifications::notificationClosed(uint id, uint)
{
    const auto found = requestOf_.find(id);
    if (found == requestOf_.end())
        return;
    // The identifier is forgotten only if it still points to this number. This comes before the
    // erase below, which ends the life of found->identifier.
    if (idOf_.value(found->identifier) == id)
        idOf_.remove(found->identifier);
    requestOf_.erase(found);
}

template <> std::shared_ptr<Notifications> Seam<Notifications>::makeDefault()
{
    // The application's icon, where the build lays it out: among the main bundle's
    // resources, or in the resource bundle beside the program.
    const Bundle& bundle = mainBundle();
    // The icon among the main bundle's resources wins; the one beside the program is used only
    // when url gives none.
    std::optional<QString> icon = bundle.url(QStringLiteral("icon"), QStringLiteral("png"));
    const QString beside
        = bundle.bundlePath() + QStringLiteral("/Orvelune_Orvelune.bundle/icon.png");
    if (!icon && QFileInfo(beside).isFile())
        icon = beside;
    return std::make_shared<DBusNotifications>(QDBusConnection::sessionBus(),
        QStringLiteral("Zorbelin"), icon ? QUrl::fromLocalFile(*icon).toString() : QString());
}

} // namespace Platform
