#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QFile>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

#include <vector>

// A notification server of the test's own on a private bus: it answers Notify with rising
// ids (or the id it is asked to replace), refuses a title of "odmowa" with an error reply
// and one of "bez numeru" with the id 0, and keeps every call it numbered.
class NotificationServer : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Call {
        QString application;
        uint replaces = 0;
        QString title;
        QString body;
        QStringList actions;
        uint answered = 0;
        QString icon;
        QVariantMap hints;
    };

    std::vector<Call> calls;

public Q_SLOTS:
    uint Notify(const QString& application, uint replaces, const QString& icon,
        const QString& title, const QString& body, const QStringList& actions,
        const QVariantMap& hints, int timeout)
    {
        Q_UNUSED(timeout);
        if (title == QLatin1String("odmowa")) {
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("nie teraz"));
            return 0;
        }
        if (title == QLatin1String("bez numeru"))
            return 0;
        const uint id = replaces ? replaces : ++lastId_;
        calls.push_back({ application, replaces, title, body, actions, id, icon, hints });
        return id;
    }

Q_SIGNALS:
    void ActionInvoked(uint id, const QString& action);
    void NotificationClosed(uint id, uint reason);

private:
    uint lastId_ = 40;
};

// A bus daemon of the test's own, so the real session bus is never touched. It knows no
// services to start, so nothing but the test's own server ever answers on it.
class PrivateBus
{
public:
    PrivateBus()
    {
        const QString config = folder_.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(QStringLiteral(
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
            "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen>"
            "<auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\" "
            "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
            "<allow own=\"*\"/></policy></busconfig>\n")
                       .toUtf8());
        file.close();
        daemon_.start(QStringLiteral("dbus-daemon"),
            { QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1") });
        if (!daemon_.waitForStarted(5000))
            return;
        while (address_.isEmpty() && daemon_.waitForReadyRead(5000))
            address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        for (const QString& name : names_)
            QDBusConnection::disconnectFromBus(name);
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }

    bool running() const { return !address_.isEmpty(); }
    QDBusConnection connect(const QString& name)
    {
        names_ << name;
        return QDBusConnection::connectToBus(address_, name);
    }
    // Connects as `name` and serves `server` there as the bus's notification service; the
    // connection's last error tells why not.
    bool host(NotificationServer& server, const QString& name, QDBusConnection& connection)
    {
        connection = connect(name);
        return connection.isConnected()
            && connection.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
                QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals)
            && connection.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }

private:
    QTemporaryDir folder_;
    QProcess daemon_;
    QString address_;
    QStringList names_;
};
