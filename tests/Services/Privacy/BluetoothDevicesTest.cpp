/*
 * Checks the listing and unpairing of paired Bluetooth devices against a fake client. paired turns
 * the client's records into named, sorted entries; unpair takes a set of addresses, asks the
 * client for removals and reports how many went and which failed. What is still paired afterwards
 * decides the outcome, so the fake can ignore a removal or change its list midway. The unpairing
 * tests go through unpairLogged, which also pins the line written to the log.
 */
#include "Services/Privacy/BluetoothDevices.h"

#include "PrivacyFixture.h"
#include "support/FakeBluetoothClient.h"

namespace
{

using Device = Platform::PairedBluetoothDevice;
using BluetoothDevices::UnpairResult;

// A null address leaves addressString unset, while "" sets it to an empty string, so both forms of
// a missing address can be tested. The device responds to removal unless a test turns that off.
Device device(quint64 handle, const char* address, std::optional<QString> name = std::nullopt,
    bool connected = false)
{
    Device d;
    d.handle = handle;
    if (address)
        d.addressString = QString::fromLatin1(address);
    d.name = std::move(name);
    d.isConnected = connected;
    d.respondsToRemove = true;
    return d;
}

class BluetoothDevicesTest : public PrivacyFixture
{
protected:
    // client must stay above clientSeam: members are initialised in declaration order, and the
    // seam takes this pointer.
    std::shared_ptr<FakeBluetoothClient> client = std::make_shared<FakeBluetoothClient>();
    Platform::ScopedSeam<Platform::BluetoothClient> clientSeam { client };

    // The log size is taken before the call, so only lines added since are compared, and there
    // must be exactly one. logLinesSince cuts after the second bracketed field, which leaves
    // "[privacy] " at the front. A mismatch does not end the test, so the result is still
    // returned.
    UnpairResult unpairLogged(const QSet<QString>& addresses, const QString& expectedLine)
    {
        const qint64 start = logSize();
        const UnpairResult result = BluetoothDevices::unpair(addresses);
        EXPECT_EQ(
            logLinesSince(start), QStringList { QStringLiteral("[privacy] ") + expectedLine });
        return result;
    }
};

} // namespace

TEST_F(BluetoothDevicesTest, PairedDevicesAreNamedAndSortedStably)
{
    const QDateTime seen
        = QDateTime::fromString(QStringLiteral("2024-05-01T10:00:00Z"), Qt::ISODate);
    Device mouse = device(1, "aa-01", QStringLiteral("mysz"));
    mouse.recentAccessDate = seen;
    Device byAddressName = device(2, "aa-02");
    byAddressName.nameOrAddress = QStringLiteral("Głośnik");
    Device bare = device(3, "aa-03");
    // QString() makes a present but empty name, unlike the nullopt of bare. The empty name is kept
    // and sorts first, while bare falls back to its address.
    Device unnamed = device(4, "aa-04", QString(), true);
    client->setDevices(
        QList<Device> { mouse, byAddressName, device(5, nullptr, QStringLiteral("A")),
            device(6, "", QStringLiteral("B")), bare, device(7, "aa-07", QStringLiteral("MYSZ")),
            unnamed, device(8, "aa-01", QStringLiteral("Mysz")) });

    // The shown name is name, else nameOrAddress, else the address. Devices 5 and 6 drop out for
    // want of an address. mysz, MYSZ and Mysz are equal when case is ignored, so they keep the
    // client's order, and aa-01 may appear twice.
    const QList<BluetoothDevice> devices = BluetoothDevices::paired();
    const QList<BluetoothDevice> expected {
        { QStringLiteral("aa-04"), QString(), true, std::nullopt },
        { QStringLiteral("aa-03"), QStringLiteral("aa-03"), false, std::nullopt },
        { QStringLiteral("aa-02"), QStringLiteral("Głośnik"), false, std::nullopt },
        { QStringLiteral("aa-01"), QStringLiteral("mysz"), false, seen },
        { QStringLiteral("aa-07"), QStringLiteral("MYSZ"), false, std::nullopt },
        { QStringLiteral("aa-01"), QStringLiteral("Mysz"), false, std::nullopt },
    };
    EXPECT_EQ(devices, expected);
    EXPECT_EQ(devices[3].id(), QStringLiteral("aa-01"));

    client->setDevices(std::nullopt);
    EXPECT_TRUE(BluetoothDevices::paired().isEmpty());
}

TEST_F(BluetoothDevicesTest, UnpairingReportsWhatIsReallyGone)
{
    Device deaf = device(4, "aa-04", QStringLiteral("Stary pilot"));
    deaf.respondsToRemove = false;
    client->setDevices(QList<Device> { device(1, "aa-01", QStringLiteral("Słuchawki")),
        device(2, "aa-02", QStringLiteral("Klawiatura"), true),
        device(3, "aa-03", QStringLiteral("Mysz")), deaf,
        device(5, "aa-05", QStringLiteral("Głośnik")) });
    client->ignoreRemovalOf(3);

    // aa-01 goes. aa-02 is connected, aa-04 does not respond and aa-03 ignores its removal, which
    // makes three failures. ff-99 is not paired and counts as neither.
    const UnpairResult result
        = unpairLogged({ QStringLiteral("aa-01"), QStringLiteral("aa-02"), QStringLiteral("aa-03"),
                           QStringLiteral("aa-04"), QStringLiteral("ff-99") },
            QStringLiteral("bluetooth: usunięto parowań=1 nieudane=3"));
    EXPECT_EQ(result.removed, 1);
    // Connected and deaf devices first, in the service's order, then the one still paired.
    EXPECT_EQ(result.failed,
        (QStringList {
            QStringLiteral("aa-02"), QStringLiteral("aa-04"), QStringLiteral("aa-03") }));
    // Only handles 1 and 3 reach the client: connected and unresponsive devices fail without an
    // attempt.
    EXPECT_EQ(client->removals(), (QList<quint64> { 1, 3 }));
    EXPECT_EQ(BluetoothDevices::paired().size(), 4);
}

TEST_F(BluetoothDevicesTest, EmptyAndUnknownRequestsTouchNothing)
{
    client->setDevices(QList<Device> { device(1, "aa-01", QStringLiteral("Mysz")) });
    EXPECT_EQ(unpairLogged({}, QStringLiteral("bluetooth: usunięto parowań=0 nieudane=0")),
        UnpairResult {});
    EXPECT_EQ(unpairLogged({ QStringLiteral("ff-99") },
                  QStringLiteral("bluetooth: usunięto parowań=0 nieudane=0")),
        UnpairResult {});
    // When the client has no device list at all, a requested address is not reported as a failure
    // either.
    client->setDevices(std::nullopt);
    EXPECT_EQ(unpairLogged({ QStringLiteral("aa-01") },
                  QStringLiteral("bluetooth: usunięto parowań=0 nieudane=0")),
        UnpairResult {});
    EXPECT_TRUE(client->removals().isEmpty());
}

TEST_F(BluetoothDevicesTest, ADevicePairedDuringTheCallIsAFailureAndNeverARemoval)
{
    client->setDevices(QList<Device> { device(1, "aa-01", QStringLiteral("Mysz")) });
    client->ignoreRemovalOf(1);
    // While the removal runs, the requested aa-02 gets paired.
    client->afterRemove = [](FakeBluetoothClient& service) {
        // Clearing the hook lets the list change once, after the first removal.
        service.afterRemove = {};
        service.setDevices(QList<Device> { device(1, "aa-01", QStringLiteral("Mysz")),
            device(2, "aa-02", QStringLiteral("Nowe słuchawki")) });
    };
    // One requested device was paired at the start and two are at the end, so the logged count is
    // 1 - 2 = -1, while the result reports 0.
    const UnpairResult result = unpairLogged({ QStringLiteral("aa-01"), QStringLiteral("aa-02") },
        QStringLiteral("bluetooth: usunięto parowań=-1 nieudane=2"));
    EXPECT_EQ(result.removed, 0);
    // The addresses travel in a QSet, which has no fixed order, so the failures are sorted before
    // comparing.
    QStringList failed = result.failed;
    failed.sort();
    EXPECT_EQ(failed, (QStringList { QStringLiteral("aa-01"), QStringLiteral("aa-02") }));
}
