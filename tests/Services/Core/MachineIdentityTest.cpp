/*
 * Checks how the machine hash, the serial number and the model name are obtained. The hash is
 * compared with fixed digests, while the serial and the model come through seams holding fakes.
 * Those fakes are changed after they are installed, so both values have to be read anew at each
 * call.
 */
#include "Services/Core/MachineIdentity.h"

#include "Platform/BundleInfo.h"
#include "support/FakeBundleInfo.h"
#include "support/FakeMachineSerial.h"
#include "support/FakeSystemInfo.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

// The fixed digests pin down the order, separator and encoding of the hashed text. Changing any of
// these would send the hub another machine_id_hash for the same machine.
TEST(MachineIdentity, HashIsTheSha256OfBundleIdentifierColonSerial)
{
    // Digests worked out independently of the code under test.
    struct Case {
        QString serial;
        QString bundleIdentifier;
        QString expected;
    };
    const Case cases[] = {
        { "C02XK1ZZMD6R", "pl.orvelune.zorbelin",
            "cd53f1652e73fca12d40db6a47b1220c979e690ef4a3344793a961c4e2ac515a" },
        { "C02XK1ZZMD6R", "pl.orvelune.beta",
            "6aacda98aedbddd774d21b7cc48d2d0c8bfc17e3a61eb6dcb4bcb7df00ad4b3e" },
        { "", "pl.orvelune.zorbelin",
            "03be078d0b630d90fc603c66d6bf98610ed716d75684809559dfdb1979cdd4b5" },
        { "unknown-mac", "pl.orvelune.zorbelin",
            "36c07a93eabe5e1e38c559f69712b627088deb90764a65084fa93524c4b7568e" },
        { QStringLiteral("Zażółć-1"), "pl.orvelune.zorbelin",
            "6e6ce6c8ea30758c8ea6ddad1d6ef9da7e60f3c22003f75f0e10f56c63fce95e" },
    };
    const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serial.toStdString() + " / " + c.bundleIdentifier.toStdString());
        const QString hash = MachineIdentity::hashedMachineID(c.serial, c.bundleIdentifier);
        EXPECT_EQ(hash, c.expected);
        EXPECT_TRUE(hex.match(hash).hasMatch()) << hash.toStdString();
        // A second call must agree with the first, so nothing random or remembered may enter the
        // hash.
        EXPECT_EQ(MachineIdentity::hashedMachineID(c.serial, c.bundleIdentifier), hash);
    }
}

// The one-argument form takes the identifier from BuildBundleInfo and passes over the seam, so
// installing "com.example.other" does not alter the hash.
TEST(MachineIdentity, MissingBundleIdentifierMeansTheBuildsOwnNotTheBundleInformation)
{
    auto bundle = std::make_shared<FakeBundleInfo>();
    bundle->identifier = QStringLiteral("com.example.other");
    Platform::ScopedSeam<Platform::BundleInfo> seam(bundle);

    const QString buildIdentifier = Platform::BuildBundleInfo().bundleIdentifier();
    ASSERT_FALSE(buildIdentifier.isEmpty());
    EXPECT_EQ(MachineIdentity::hashedMachineID(QStringLiteral("C02XK1ZZMD6R")),
        MachineIdentity::hashedMachineID(QStringLiteral("C02XK1ZZMD6R"), buildIdentifier));
    EXPECT_NE(MachineIdentity::hashedMachineID(QStringLiteral("C02XK1ZZMD6R")),
        MachineIdentity::hashedMachineID(QStringLiteral("C02XK1ZZMD6R"), bundle->identifier));
}

// Machines without a serial all report the same word, so hashes made from it cannot tell them
// apart.
TEST(MachineIdentity, SerialFallsBackToUnknownMac)
{
    auto serial = std::make_shared<FakeMachineSerial>(QStringLiteral("C02XK1ZZMD6R"));
    Platform::ScopedSeam<Platform::MachineSerial> seam(serial);
    EXPECT_EQ(MachineIdentity::serialNumber(), "C02XK1ZZMD6R");

    serial->serial.reset();
    EXPECT_EQ(MachineIdentity::serialNumber(), "unknown-mac");
}

// Unlike the serial, a missing model has no substitute word and reads as empty text.
TEST(MachineIdentity, ModelIsTheSystemsNameOrEmpty)
{
    auto system = std::make_shared<FakeSystemInfo>();
    Platform::ScopedSeam<Platform::SystemInfo> seam(system);
    system->model = QStringLiteral("MacBookPro18,3");
    EXPECT_EQ(MachineIdentity::model(), "MacBookPro18,3");

    system->model.reset();
    EXPECT_EQ(MachineIdentity::model(), "");
}
