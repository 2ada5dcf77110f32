/*
 * Runs the recorder with a clock moved by hand and a fake battery, then checks the JSON history
 * file it leaves. A test sets the charge, starts a recorder, moves the clock so that due looks
 * happen, and flushes before it reads the file. The flush matters because the battery is read on
 * another thread. Expected samples are built from the same clock, so times can be compared
 * exactly.
 */
#include "Services/Health/BatteryRecorder.h"

#include "Foundation/ReferenceDate.h"
#include "Services/Health/BatteryHistory.h"
#include "support/FakeClock.h"
#include "support/FakePowerSources.h"
#include "support/TestFiles.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace
{

// Notes the threads the battery is read on.
class WatchedPowerSources : public FakePowerSources
{
public:
    // Notes the calling thread, then answers as the fake does. The inner block frees the lock
    // before the base class is called, so the mutex guards the list and nothing else.
    std::optional<Platform::BatteryProperties> smartBattery() const override
    {
        {
            std::lock_guard lock(mutex_);
            readers_.push_back(std::this_thread::get_id());
        }
        return FakePowerSources::smartBattery();
    }
    // Returns a copy made under the lock, so the caller can go through it while another thread may
    // still be adding.
    std::vector<std::thread::id> readers() const
    {
        std::lock_guard lock(mutex_);
        return readers_;
    }

private:
    // Both are mutable because smartBattery() is const and still has to record its caller.
    mutable std::mutex mutex_;
    mutable std::vector<std::thread::id> readers_;
};

class BatteryRecorderTest : public testing::Test
{
protected:
    QString path() const
    {
        return folder.filePath(QStringLiteral("Orvelune/battery-history.json"));
    }

    // The recorder gets the address of the fixture's clock, so it must be gone before the fixture
    // is. Tests hold it in a local variable, which ends with the test body.
    std::unique_ptr<BatteryRecorder> start()
    {
        return std::make_unique<BatteryRecorder>(
            BatteryRecorder::Services { &clock, power, path() });
    }

    // Lets the clock run and waits until every look it caused is written.
    void run(BatteryRecorder& recorder, std::chrono::milliseconds by)
    {
        clock.advance(by);
        recorder.flush();
    }

    QJsonArray written() const { return QJsonDocument::fromJson(TestFiles::read(path())).array(); }

    // A sample as the file holds it, `at` seconds from now.
    QJsonObject sample(double at, int level, bool onPower) const
    {
        // The time is fixed when this is called. A sample built before the clock moves keeps its
        // moment; one built afterwards needs a larger offset for the same moment.
        return { { "czas", referenceSecondsOf(clock.now()) + at }, { "poziom", level },
            { "naZasilaczu", onPower } };
    }

    void writeFile(const QJsonArray& samples) const
    {
        TestFiles::write(path(), QJsonDocument(samples).toJson());
    }

    QTemporaryDir folder;
    FakeClock clock;
    std::shared_ptr<WatchedPowerSources> power = std::make_shared<WatchedPowerSources>();
};

TEST_F(BatteryRecorderTest, ASampleAtStartThenOneWhenTheSpacingHasPassed)
{
    power->setCharge(90, false);
    const auto recorder = start();
    EXPECT_FALSE(QFileInfo::exists(path())) << "nothing before the clock runs";
    const QJsonObject first = sample(0, 90, false);
    run(*recorder, 0ms);
    EXPECT_EQ(written(), QJsonArray { first });

    power->setCharge(89, false);
    // One second short of the 120 second spacing; the next second reaches it exactly, and that is
    // enough for a sample.
    run(*recorder, 119s);
    EXPECT_EQ(written(), QJsonArray { first }) << "no sample closer than the spacing";
    run(*recorder, 1s);
    const QJsonObject second = sample(0, 89, false);
    EXPECT_EQ(written(), (QJsonArray { first, second }));

    power->setCharge(89, true);
    run(*recorder, 120s);
    const QJsonObject third = sample(0, 89, true);
    EXPECT_EQ(written(), (QJsonArray { first, second, third }));

    // The battery screen's history reads what was written.
    const BatteryHistory history(path(), clock);
    ASSERT_EQ(history.punkty().size(), 3);
    EXPECT_EQ(history.punkty()[2], (BatteryPoint { clock.now(), 89, true }));
    // Two gaps of 120 seconds start at on-battery samples. The third sample is on power and the
    // last, so it adds nothing.
    EXPECT_DOUBLE_EQ(history.czasNaBaterii(), 240);
    EXPECT_EQ(history.punktyLadowania(), QList<BatteryPoint> { history.punkty()[2] });
}

TEST_F(BatteryRecorderTest, AnEarlierFileIsKeptWithinTheWindowInTimeOrder)
{
    // 100 seconds inside the seven-day window of 604,800 seconds, so it is still inside after the
    // 60 seconds that pass below.
    const QJsonObject weekOld = sample(-604'700, 70, false);
    const QJsonObject dayOld = sample(-86'400, 40, true);
    const QJsonObject minuteOld = sample(-60, 55, false);
    // Out of order, with one sample too old and one dated an hour ahead.
    writeFile({ minuteOld, sample(-604'801, 10, false), dayOld, sample(3600, 99, true), weekOld });
    power->setCharge(54, false);
    const auto recorder = start();
    run(*recorder, 0ms);
    // Without its sample dated ahead, the newest is a minute old: too close for another.
    EXPECT_EQ(written().size(), 5) << "the file is not rewritten without a new sample";
    run(*recorder, 60s);
    // The clock has moved by 60 seconds, so each kept sample lies 60 further back than when it was
    // written: -604,700 is now -604,760. The minute-old sample has reached 120, which makes a new
    // one due, and that write sorts the file and drops the two samples outside the window.
    EXPECT_EQ(written(),
        (QJsonArray { sample(-604'760, 70, false), sample(-86'460, 40, true),
            sample(-120, 55, false), sample(0, 54, false) }));
}

TEST_F(BatteryRecorderTest, ASampleIsTakenOnlyFromAReadingOfTheChargeAndTheSource)
{
    namespace Key = Platform::BatteryKey;
    using Platform::PlistValue;
    struct Case {
        const char* name;
        std::function<void(WatchedPowerSources&)> battery;
        std::optional<std::pair<int, bool>> sampled;
    };
    // A sound battery at this charge with these keys set, or left out where they hold none.
    const auto battery = [](qint64 charge, std::optional<bool> external,
                             QList<std::pair<QString, std::optional<PlistValue>>> changes) {
        // Captures by copy, because the returned function runs after this call's parameters are
        // gone.
        return [=](WatchedPowerSources& p) {
            p.setCharge(charge, external);
            // Needs setCharge() first, which gives the fake the properties that are dereferenced
            // here. This read also notes the test's own thread, which doesn't matter as this test
            // never asks for readers().
            auto properties = *p.smartBattery();
            for (const auto& [key, value] : changes) {
                if (value)
                    properties.insert(key, *value);
                else
                    properties.remove(key);
            }
            p.setBattery(properties);
        };
    };
    // Being on power is taken from the external source or, if that is unknown, from charging. With
    // neither there is no sample. A charge of 5200 out of 5000 is 104 per cent and is stored as
    // 100.
    const Case cases[] = {
        { "on battery", battery(50, false, {}), std::pair { 50, false } },
        { "no battery", [](WatchedPowerSources&) {}, std::nullopt },
        { "a battery without a reading",
            [](WatchedPowerSources& p) { p.setHasInternalBattery(true); }, std::nullopt },
        { "no capacities", battery(50, false, { { Key::designCapacity, std::nullopt } }),
            std::nullopt },
        { "no charge", battery(50, false, { { Key::maxCapacity, std::nullopt } }), std::nullopt },
        { "no power source", battery(50, std::nullopt, {}), std::nullopt },
        { "charging, source unknown",
            battery(50, std::nullopt, { { Key::isCharging, PlistValue::boolean(true) } }),
            std::pair { 50, true } },
        { "a charge above full",
            battery(5200, true, { { Key::maxCapacity, PlistValue::integer(5000) } }),
            std::pair { 100, true } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder and a new battery for each case, so no file or property carries over. The
        // clock is shared and simply runs on.
        QTemporaryDir own;
        power = std::make_shared<WatchedPowerSources>();
        c.battery(*power);
        const auto recorder = std::make_unique<BatteryRecorder>(BatteryRecorder::Services {
            &clock, power, own.filePath(QStringLiteral("battery-history.json")) });
        run(*recorder, 0ms);
        // One long step still has to give each look its own time: at 0, 120, 240, 360, 480 and 600
        // seconds, six in all.
        run(*recorder, 600s);
        const QString file = own.filePath(QStringLiteral("battery-history.json"));
        if (!c.sampled) {
            EXPECT_FALSE(QFileInfo::exists(file));
            continue;
        }
        const QJsonArray samples = QJsonDocument::fromJson(TestFiles::read(file)).array();
        ASSERT_EQ(samples.size(), 6) << "one every two minutes over ten";
        EXPECT_EQ(samples[0][QLatin1String("poziom")].toInteger(), c.sampled->first);
        EXPECT_EQ(samples[0][QLatin1String("naZasilaczu")].toBool(), c.sampled->second);
    }
}

TEST_F(BatteryRecorderTest, AFileThatCannotBeReadIsKeptAsideBeforeTheFirstWrite)
{
    TestFiles::write(path(), "[{\"czas\": \"wczoraj\"}");
    power->setCharge(33, true);
    const auto recorder = start();
    run(*recorder, 0ms);
    // The unreadable bytes are kept exactly as they were, and the new file starts with the new
    // sample alone.
    EXPECT_EQ(TestFiles::read(path() + QStringLiteral(".corrupt")), "[{\"czas\": \"wczoraj\"}");
    EXPECT_EQ(written(), QJsonArray { sample(0, 33, true) });
}

TEST_F(BatteryRecorderTest, TheBatteryIsReadAndTheFileWrittenAwayFromTheMainThread)
{
    power->setCharge(75, false);
    const auto recorder = start();
    run(*recorder, 0ms);
    // A second look, so that the repeated one is covered as well as the one at the start.
    run(*recorder, 120s);
    ASSERT_EQ(written().size(), 2);
    // Without this the loop below would pass on an empty list.
    ASSERT_FALSE(power->readers().empty());
    for (const std::thread::id reader : power->readers())
        EXPECT_NE(reader, std::this_thread::get_id());
}

TEST_F(BatteryRecorderTest, ARecorderGoneLooksNoMore)
{
    power->setCharge(75, false);
    auto recorder = start();
    run(*recorder, 0ms);
    // The clock outlives the recorder, so a look still waiting there would call into an object
    // that is gone. Destroying the recorder must withdraw it.
    recorder.reset();
    EXPECT_EQ(clock.pendingCount(), 0);
}

} // namespace
