/*
 * Runs one complete Smart Care check through the real orchestrator, with the paths, privacy gate,
 * disk tools and clock replaced by fakes, and then reads back the finished tiles. The fixture
 * installs its seams before the test body runs, so the orchestrator built there meets only the
 * fake Mac. The test plants files of known size, starts the scan, waits for it to end, and
 * compares the tiles with what was planted or recorded.
 */
#include "Services/SmartCare/SmartCareOrchestrator.h"

#include "Platform/DiskTools.h"
#include "Platform/PrivacyGate.h"
#include "Services/Core/AppLogger.h"
#include "support/FakeClock.h"
#include "support/FakeDiskTools.h"
#include "support/FakePrivacyGate.h"
#include "support/FakeProcessRunner.h"
#include "support/MacHomeBuilder.h"

#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace
{

// The application's own engines over a fake Mac whose disk tools answer as a recorded
// Intel Mac with one SATA disk.
class SmartCareRealEnginesTest : public ::testing::Test
{
protected:
    SmartCareRealEnginesTest()
    {
        // Answers are keyed by the whole command line. They are registered before a test can start
        // a scan.
        tools->answer(QStringLiteral("/usr/sbin/diskutil list -plist"),
            FakeProcessRunner::fixture(QStringLiteral("diskutil/list-intel-sata.plist")));
        tools->answer(QStringLiteral("/usr/sbin/diskutil info -plist disk0"),
            FakeProcessRunner::fixture(QStringLiteral("diskutil/info-intel-sata-disk0.plist")));
    }

    // No walk may outlive the fake Mac.
    ~SmartCareRealEnginesTest() override { SmartCareOrchestrator::tilePool().waitForDone(); }

    // The log settles on its folder before the fake Mac's paths are installed.
    AppLogger& log = AppLogger::shared();
    // Declaration order matters from here on: each seam is built from the object declared before
    // it, and destruction in reverse order removes the seam first.
    MacHomeBuilder mac;
    Platform::ScopedSeam<Platform::Paths> pathsSeam { mac.paths() };
    std::shared_ptr<FakePrivacyGate> gate
        = std::make_shared<FakePrivacyGate>(FakePrivacyGate::State::granted);
    Platform::ScopedSeam<Platform::PrivacyGate> gateSeam { gate };
    std::shared_ptr<FakeDiskTools> tools = std::make_shared<FakeDiskTools>();
    Platform::ScopedSeam<Platform::DiskTools> toolsSeam { tools };
    FakeClock clock;
};

TEST_F(SmartCareRealEnginesTest, ACheckOfTheFakeMacFillsEveryTileFromItsEngine)
{
    mac.cacheFile(QStringLiteral("com.example.editor"), QStringLiteral("blobs/one"), 3'000'000);
    mac.cacheFile(QStringLiteral("com.example.editor"), QStringLiteral("blobs/two"), 2'000'000);
    mac.safariData(1000);

    SmartCareSetup setup;
    SmartCareOrchestrator care(setup, clock);
    care.scanAll();
    // qWaitFor keeps processing events while it polls, for up to 30 seconds. A timeout ends the
    // test here, because the checks below need finished tiles.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !care.isScanning(); }, 30'000));

    const auto junk = care.tile(SmartCareCategory::smieci);
    ASSERT_TRUE(junk);
    EXPECT_EQ(junk->status, TileStatus::ready);
    ASSERT_TRUE(junk->sizeBytes);
    // The two cache files give the floor: 3,000,000 + 2,000,000 = 5,000,000 bytes in 2 files.
    // Lower bounds let the engine count more than that.
    EXPECT_GE(*junk->sizeBytes, 5'000'000);
    EXPECT_GE(junk->count.value_or(0), 2);
    // Only junk enters the total; the privacy tile has a size too, yet adds nothing to it.
    EXPECT_EQ(care.result().totalReclaimable, *junk->sizeBytes);

    const auto privacy = care.tile(SmartCareCategory::prywatnosc);
    ASSERT_TRUE(privacy);
    EXPECT_EQ(privacy->status, TileStatus::ready);
    EXPECT_GE(privacy->sizeBytes.value_or(0), 5000);
    EXPECT_GE(privacy->detailCount.value_or(0), 5);

    const auto disk = care.tile(SmartCareCategory::kondycjaDysku);
    ASSERT_TRUE(disk);
    EXPECT_EQ(disk->summary, QStringLiteral("Dysk sprawny (Sprawny)"));
    EXPECT_EQ(disk->healthWarning, false);
    EXPECT_EQ(disk->count, 1);

    const auto space = care.tile(SmartCareCategory::analizaMiejsca);
    ASSERT_TRUE(space);
    EXPECT_EQ(space->status, TileStatus::ready);
    EXPECT_TRUE(space->summary.contains(QStringLiteral(" wolne z ")));

    // Only the end of the scan is required of this tile, not a particular result.
    EXPECT_NE(care.tile(SmartCareCategory::autostart)->status, TileStatus::scanning);
    EXPECT_EQ(care.lastScanDate(), clock.now());
}

} // namespace
