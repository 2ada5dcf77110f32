#include "Services/Updates/PowiadomieniaStanu.h"

#include "Platform/Notifications.h"
#include "Services/Core/AppLogger.h"
#include "Services/Updates/DelegatPowiadomien.h"
#include "support/FakeClock.h"
#include "support/FakeVolumes.h"
#include "support/LoggedLines.h"
#include "support/MacHomeBuilder.h"
#include "support/PrivateNotificationBus.h"
#include "support/RecordedNotificationClicks.h"
#include "support/ScopedTestSettings.h"

#include <QRegularExpression>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

using Platform::ScopedSeam;
using PowiadomieniaStanu::Rodzaj;

namespace
{

const QString notificationsService = QStringLiteral("org.freedesktop.Notifications");

// The application's notifications, from the checks and the update notice down to a
// notification server of the test's own on a bus of its own, and a click on one of them
// back up to the window's handler. The real session bus is never touched.
class NotificationDeliveryBusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!bus.running())
            GTEST_SKIP() << "dbus-daemon is not available (scripts/setup installs it)";
        ASSERT_TRUE(bus.host(server, QStringLiteral("delivery-server"), serverBus))
            << serverBus.lastError().message().toStdString();
        centre = std::make_shared<Platform::DBusNotifications>(
            bus.connect(QStringLiteral("delivery-client")), QStringLiteral("Zorbelin"));
        centreSeam.emplace(centre);
        // As the application does at launch.
        centre->setClickReceiver([](const Platform::NotificationClick& click) {
            DelegatPowiadomien::shared().kliknieto(click);
        });

        volumes->capacities[mac.system(QStringLiteral("/System/Volumes/Data"))]
            = Platform::VolumeCapacity { 100 * gib, 3 * gib, std::nullopt };
        mac.folder(QStringLiteral(".Trash"));
        // Only the free space is due: the Trash is empty and the first run is today.
        settings->setValue(PowiadomieniaStanu::firstRunKey, clock.now());
    }

    // One run of the checks, waited for until its delivery has answered with a line of the
    // given pattern.
    void runChecks(const QString& answer)
    {
        const qsizetype from = loggedLines(log).size();
        PowiadomieniaStanu::sprawdz(nullptr, clock).waitForFinished();
        const QRegularExpression pattern(answer);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return loggedLines(log).mid(from).indexOf(pattern) >= 0; }, 10'000))
            << answer.toStdString() << "\n"
            << loggedLines(log).mid(from).join(u'\n').toStdString();
    }

    void click(uint id)
    {
        Q_EMIT server.ActionInvoked(id, QStringLiteral("default"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return clicks->calls.size() >= 2; }, 10'000));
    }

    static constexpr qint64 gib = qint64(1) << 30;
    const QString spaceSent = QStringLiteral(
        R"(^\[INFO\] \[powiadomienia\] powiadomienie o miejscu na dysku \(wolne .+\) wysłane$)");

    // The application log settles on its folder at first use: before the fake home below,
    // whose folder goes with this test.
    AppLogger& log = AppLogger::shared();
    PrivateBus bus;
    NotificationServer server;
    QDBusConnection serverBus { QString() };
    std::shared_ptr<Platform::DBusNotifications> centre;
    std::optional<ScopedSeam<Platform::Notifications>> centreSeam;
    MacHomeBuilder mac;
    ScopedTestSettings settings;
    FakeClock clock { QDateTime(QDate(2026, 4, 2), QTime(12, 0), QTimeZone("Europe/Warsaw")) };
    std::shared_ptr<FakeVolumes> volumes = std::make_shared<FakeVolumes>();
    std::shared_ptr<RecordedNotificationClicks> clicks
        = std::make_shared<RecordedNotificationClicks>();
    ScopedSeam<Platform::Paths> pathSeam { mac.paths() };
    ScopedSeam<Platform::Volumes> volumeSeam { volumes };
    ScopedSeam<NotificationClickHandler> clickSeam { clicks };
    ScopedSeam<ApplicationActivation> activationSeam { clicks };
};

} // namespace

TEST_F(NotificationDeliveryBusTest, AMacStateNoticeReachesTheServerAndItsClickOpensItsKind)
{
    runChecks(spaceSent);
    ASSERT_EQ(server.calls.size(), 1u);
    const NotificationServer::Call& shown = server.calls.front();
    EXPECT_EQ(shown.application, QStringLiteral("Zorbelin"));
    EXPECT_EQ(shown.title, QStringLiteral("Na Macu kończy się miejsce"));
    EXPECT_TRUE(shown.body.startsWith(QStringLiteral("Zostało "))) << shown.body.toStdString();
    EXPECT_EQ(shown.actions.value(0), QStringLiteral("default"));
    EXPECT_EQ(
        settings->value(PowiadomieniaStanu::lastSentKey(Rodzaj::miejsce)), QVariant(clock.now()));

    const qsizetype from = loggedLines(log).size();
    click(shown.answered);
    EXPECT_EQ(clicks->calls,
        (QStringList { QStringLiteral("activate"), QStringLiteral("stan miejsce") }));
    EXPECT_TRUE(loggedLines(log).mid(from).contains(
        QStringLiteral("[INFO] [powiadomienia] kliknięto powiadomienie: miejsce")));
}

TEST_F(NotificationDeliveryBusTest, WithNoServerOnTheBusTheNoticeFailsAndItsDateWaitsForTheNextRun)
{
    ASSERT_TRUE(serverBus.unregisterService(notificationsService));
    runChecks(QStringLiteral(R"(^\[ERROR\] \[powiadomienia\] powiadomienie o miejscu na dysku )"
                             R"(\(wolne .+\) nie wysłane: .+)"));
    EXPECT_TRUE(server.calls.empty());
    EXPECT_FALSE(settings->contains(PowiadomieniaStanu::lastSentKey(Rodzaj::miejsce)));

    ASSERT_TRUE(serverBus.registerService(notificationsService));
    runChecks(spaceSent);
    EXPECT_EQ(server.calls.size(), 1u);
    EXPECT_EQ(
        settings->value(PowiadomieniaStanu::lastSentKey(Rodzaj::miejsce)), QVariant(clock.now()));
}

TEST_F(NotificationDeliveryBusTest, TheUpdateNoticeReplacesItselfOnScreenAndItsClickOpensTheSheet)
{
    const qsizetype from = loggedLines(log).size();
    const auto sent = [&] {
        return loggedLines(log).mid(from).filter(
            QStringLiteral("[update] powiadomienie o aktualizacji 3.5.0 wysłane"));
    };
    // Each once the server has answered: only then is the id known that the next replaces.
    PowiadomieniaAktualizacji::wyslij(QStringLiteral("3.5.0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sent().size() == 1; }, 10'000));
    PowiadomieniaAktualizacji::wyslij(QStringLiteral("3.5.0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sent().size() == 2; }, 10'000));
    ASSERT_EQ(server.calls.size(), 2u);
    EXPECT_EQ(server.calls[0].title, QStringLiteral("Jest nowa wersja Zorbelin 3.5.0"));
    EXPECT_EQ(server.calls[0].replaces, 0u);
    EXPECT_EQ(server.calls[1].replaces, server.calls[0].answered);

    click(server.calls[1].answered);
    EXPECT_EQ(
        clicks->calls, (QStringList { QStringLiteral("activate"), QStringLiteral("update") }));
    EXPECT_TRUE(loggedLines(log).mid(from).filter(QStringLiteral("kliknięto")).isEmpty())
        << "a click on the update notice writes no line";
}
