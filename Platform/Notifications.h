#pragma once

#include "Platform/Seam.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <deque>
#include <functional>
#include <optional>

namespace Platform
{

// One local notification. A later request with the same identifier takes the earlier one's
// place on screen.
struct NotificationRequest {
    QString identifier;
    QString title;
    QString body;
    QString category;
    QVariantMap userInfo;
    bool operator==(const NotificationRequest&) const = default;
};

// What a click on a notification tells: the request it came from.
struct NotificationClick {
    QString identifier;
    QString category;
    QVariantMap userInfo;
    bool operator==(const NotificationClick&) const = default;
};

// The system's notification centre. Main thread only; every answer comes later, on the main
// thread.
class Notifications
{
public:
    using Failure = std::optional<QString>;
    enum class Authorization { notDetermined, denied, authorized, provisional };

    virtual ~Notifications() = default;

    virtual void authorizationStatus(std::function<void(Authorization)> done) = 0;
    virtual void requestAuthorization(std::function<void(bool granted)> done) = 0;
    // done receives none once the centre took the request, else why it did not.
    virtual void add(const NotificationRequest& request, std::function<void(Failure)> done) = 0;
    // Replaces the previous receiver; an empty function drops clicks.
    virtual void setClickReceiver(std::function<void(const NotificationClick&)> receiver) = 0;
};

// The desktop's notification server over the bus connection it is given. A click is the
// server's "default" action; nothing needs authorising. A refusal comes as the server's
// answer to each notification: an error, or no number for it.
class DBusNotifications : public QObject, public Notifications
{
    Q_OBJECT
public:
    // The icon is a file:// address or an icon theme's name; empty for none.
    DBusNotifications(QDBusConnection bus, QString applicationName, QString applicationIcon = {},
        QObject* parent = nullptr);

    void authorizationStatus(std::function<void(Authorization)> done) override;
    void requestAuthorization(std::function<void(bool granted)> done) override;
    void add(const NotificationRequest& request, std::function<void(Failure)> done) override;
    void setClickReceiver(std::function<void(const NotificationClick&)> receiver) override;

private Q_SLOTS:
    void actionInvoked(uint id, const QString& action);
    void notificationClosed(uint id, uint reason);

private:
    struct Waiting {
        NotificationRequest request;
        std::function<void(Failure)> done;
    };
    void send(const NotificationRequest& request, std::function<void(Failure)> done);
    void sendNext(const QString& identifier);

    QDBusConnection bus_;
    QString applicationName_;
    QString applicationIcon_;
    // The server's id of each identifier's notification on screen, and the way back.
    QHash<QString, uint> idOf_;
    QHash<uint, NotificationRequest> requestOf_;
    // Identifiers whose request awaits the server's answer, with the requests behind it: only
    // the answer tells the id that a repeat replaces, so a repeat waits for it.
    QHash<QString, std::deque<Waiting>> waiting_;
    std::function<void(const NotificationClick&)> receiver_;
};

inline Notifications& notifications()
{
    return Seam<Notifications>::get();
}

} // namespace Platform
