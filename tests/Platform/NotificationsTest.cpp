/*
 * Runs the D-Bus notification client against a notification server on a private bus, so that
 * requests, answers and signals really cross a bus. The fixture hosts the server, connects the
 * client to it and collects clicks in a vector. Tests send requests through post() or add(), look
 * at the calls the server recorded, and emit the server's signals to imitate a user. Answers and
 * clicks arrive only while the event loop runs, so each result is waited for. A request's failure
 * is optional: empty means it was accepted.
 */
#include "Platform/Notifications.h"

#include "support/PrivateNotificationBus.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace
{

using Platform::DBusNotifications;
using Platform::NotificationClick;
using Platform::NotificationRequest;

class NotificationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running, so the tests can count on a bus, a
        // server and a client.
        if (!bus.running())
            GTEST_SKIP() << "dbus-daemon is not available";
        // The server takes its place on the bus before the client exists, so the first request
        // already finds it.
        ASSERT_TRUE(bus.host(server, QStringLiteral("notification-server"), serverBus))
            << serverBus.lastError().message().toStdString();
        notifications = std::make_unique<DBusNotifications>(
            bus.connect(QStringLiteral("notifications-client")), QStringLiteral("Zorbelin"));
        notifications->setClickReceiver(
            [this](const NotificationClick& click) { clicks.push_back(click); });
    }

    // Waits for the answer of one request.
    Platform::Notifications::Failure post(const NotificationRequest& request)
    {
        // The answer must come later, from the event loop, and never from inside add(); a caller
        // may then finish its own work first. The first check guards that, and the wait after it
        // runs the loop until the callback has stored the result.
        bool answered = false;
        Platform::Notifications::Failure failure;
        notifications->add(request, [&](Platform::Notifications::Failure result) {
            answered = true;
            failure = result;
        });
        EXPECT_FALSE(answered) << "answered inside the call";
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 10'000));
        return failure;
    }

    // Members are destroyed from the last one up, so the client and the server are gone before the
    // bus they talk over.
    PrivateBus bus;
    NotificationServer server;
    QDBusConnection serverBus { QString() };
    std::unique_ptr<DBusNotifications> notifications;
    std::vector<NotificationClick> clicks;
};

// The base request of most tests: they copy it and change only the field under test. Identifier
// and category hold the same text, so userInfo is what tells two versions of it apart after a
// click.
const NotificationRequest kosz { QStringLiteral("orvelune.stan.kosz"),
    QStringLiteral("Kosz zajmuje 6 GB"),
    QStringLiteral("Opróżnij go w Zorbelin, jeśli niczego z niego nie potrzebujesz."),
    QStringLiteral("orvelune.stan.kosz"),
    { { QStringLiteral("rodzaj"), QStringLiteral("orvelune.stan.kosz") } } };

TEST_F(NotificationsTest, ARequestReachesTheServerWithTheDefaultActionAndARepeatReplacesIt)
{
    EXPECT_FALSE(post(kosz));
    ASSERT_EQ(server.calls.size(), 1u);
    EXPECT_EQ(server.calls[0].application, QStringLiteral("Zorbelin"));
    // In the notification protocol 0 means a new notification; a repeat must carry the number the
    // server gave before.
    EXPECT_EQ(server.calls[0].replaces, 0u);
    EXPECT_EQ(server.calls[0].title, kosz.title);
    EXPECT_EQ(server.calls[0].body, kosz.body);
    ASSERT_FALSE(server.calls[0].actions.isEmpty());
    EXPECT_EQ(server.calls[0].actions.first(), QStringLiteral("default"));

    NotificationRequest again = kosz;
    again.title = QStringLiteral("Kosz zajmuje 7 GB");
    EXPECT_FALSE(post(again));
    ASSERT_EQ(server.calls.size(), 2u);
    EXPECT_EQ(server.calls[1].replaces, server.calls[0].answered);

    // Only the identifier differs, so it alone decides whether a request replaces another.
    NotificationRequest other = kosz;
    other.identifier = QStringLiteral("orvelune.stan.miejsce");
    EXPECT_FALSE(post(other));
    EXPECT_EQ(server.calls[2].replaces, 0u);
}

TEST_F(NotificationsTest, ARepeatSentBeforeTheFirstAnswerStillReplacesIt)
{
    // Three requests of one identifier and one of another, all before any answer: each
    // repeat replaces the one before it, the other stands apart, and every request is
    // answered, in order.
    NotificationRequest second = kosz;
    second.title = QStringLiteral("Kosz zajmuje 7 GB");
    NotificationRequest third = kosz;
    third.title = QStringLiteral("Kosz zajmuje 8 GB");
    third.userInfo.insert(QStringLiteral("wersja"), 3);
    NotificationRequest other = kosz;
    other.identifier = QStringLiteral("orvelune.stan.miejsce");
    other.title = QStringLiteral("Kończy się miejsce");
    QStringList answered;
    // The title is copied into the callback because the requests in the braced list are gone once
    // the loop ends, before the answers arrive.
    for (const NotificationRequest& request : { kosz, second, other, third })
        notifications->add(request, [&answered, title = request.title](auto failure) {
            EXPECT_FALSE(failure);
            answered << title;
        });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered.size() == 4; }, 10'000));
    // Only the order within one identifier is fixed: the other request may be answered between or
    // after the repeats, so its place is not checked.
    EXPECT_EQ(answered.indexOf(kosz.title), 0);
    EXPECT_LT(answered.indexOf(second.title), answered.indexOf(third.title));

    // Calls are looked up by title, since their order at the server need not be the order of the
    // requests.
    std::map<QString, NotificationServer::Call> call;
    for (const NotificationServer::Call& made : server.calls)
        call[made.title] = made;
    ASSERT_EQ(call.size(), 4u);
    EXPECT_EQ(call[kosz.title].replaces, 0u);
    EXPECT_EQ(call[second.title].replaces, call[kosz.title].answered);
    // The third names the same number as the second did, so all three share one notification on
    // the screen.
    EXPECT_EQ(call[third.title].replaces, call[kosz.title].answered);
    EXPECT_EQ(call[other.title].replaces, 0u);
    EXPECT_NE(call[other.title].answered, call[kosz.title].answered);

    // A click on the one on screen tells the last request of the identifier.
    Q_EMIT server.ActionInvoked(call[kosz.title].answered, QStringLiteral("default"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !clicks.empty(); }, 10'000));
    // Only the third request carries "wersja", so a click that still held the first or second
    // request's data would fail here.
    EXPECT_EQ(clicks[0], (NotificationClick { third.identifier, third.category, third.userInfo }));
}

TEST_F(NotificationsTest, AClickMapsTheServersIdBackToTheRequest)
{
    EXPECT_FALSE(post(kosz));
    NotificationRequest update { QStringLiteral("orvelune.update.available"),
        QStringLiteral("Nowa wersja"), QStringLiteral("3.5.0"),
        QStringLiteral("orvelune.update.available"), {} };
    EXPECT_FALSE(post(update));
    const uint koszId = server.calls[0].answered;

    Q_EMIT server.ActionInvoked(koszId, QStringLiteral("default"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !clicks.empty(); }, 10'000));
    EXPECT_EQ(clicks[0], (NotificationClick { kosz.identifier, kosz.category, kosz.userInfo }));

    // Another action, another program's id, a notification already closed: no click. The
    // server's signals arrive in order, so once the last click is in, the others were seen.
    Q_EMIT server.ActionInvoked(koszId, QStringLiteral("inna"));
    Q_EMIT server.ActionInvoked(7, QStringLiteral("default"));
    // Closing makes the client forget the number: the same action that gave a click above must
    // give none on the next line.
    Q_EMIT server.NotificationClosed(koszId, 2);
    Q_EMIT server.ActionInvoked(koszId, QStringLiteral("default"));
    Q_EMIT server.ActionInvoked(server.calls[1].answered, QStringLiteral("default"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicks.size() >= 2; }, 10'000));
    // The two are the first click and the one on the update; none of the four signals between them
    // added another.
    EXPECT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[1].identifier, QStringLiteral("orvelune.update.available"));
}

TEST_F(NotificationsTest, AnErrorReplyOrNoNumberFailsTheRequest)
{
    // The server refuses with an error, or takes the call and numbers no notification.
    const std::map<QString, QString> refusals { { QStringLiteral("odmowa"),
                                                    QStringLiteral("nie teraz") },
        { QStringLiteral("bez numeru"),
            QStringLiteral("serwer powiadomień odrzucił powiadomienie") } };
    // The title picks the way the server refuses. The first reason is the text of its error reply;
    // the second is given when the call succeeds but brings no number.
    for (const auto& [title, reason] : refusals) {
        NotificationRequest refused = kosz;
        refused.title = title;
        const auto failure = post(refused);
        ASSERT_TRUE(failure) << title.toStdString();
        EXPECT_EQ(*failure, reason);
    }
    EXPECT_TRUE(server.calls.empty());
}

TEST_F(NotificationsTest, NoServerOnTheBusFailsTheRequest)
{
    // The server object lives on, but nobody owns the name the client calls.
    serverBus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    EXPECT_TRUE(post(kosz));
}

TEST_F(NotificationsTest, AuthorisationIsAlwaysThereAndToldLater)
{
    std::optional<Platform::Notifications::Authorization> status;
    notifications->authorizationStatus([&](auto answer) { status = answer; });
    // As with requests, the answer must not come inside the call.
    EXPECT_FALSE(status);
    EXPECT_TRUE(QTest::qWaitFor([&] { return status.has_value(); }, 60000));
    EXPECT_EQ(status, Platform::Notifications::Authorization::authorized);

    bool granted = false;
    bool answered = false;
    notifications->requestAuthorization([&](bool result) {
        answered = true;
        granted = result;
    });
    EXPECT_FALSE(answered);
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 60000));
    EXPECT_TRUE(granted);
}

TEST_F(NotificationsTest, ANotificationCarriesTheIconAndTheDesktopsDefaultSound)
{
    const QString icon = QStringLiteral("file:///opt/zorbelin/Orvelune_Orvelune.bundle/icon.png");
    // Replaces the fixture's client with one that has an icon. The new client is built before the
    // old one is destroyed, so it uses a connection name of its own.
    notifications = std::make_unique<DBusNotifications>(
        bus.connect(QStringLiteral("icon-client")), QStringLiteral("Zorbelin"), icon);
    EXPECT_FALSE(post(kosz));
    ASSERT_EQ(server.calls.size(), 1u);
    EXPECT_EQ(server.calls[0].icon, icon);
    EXPECT_EQ(server.calls[0].hints.value(QStringLiteral("sound-name")).toString(),
        QStringLiteral("message-new-instant"));
}

} // namespace
