/*
 * Checks when the battery state reads, what it keeps and what it logs, with a fake clock in place
 * of waiting. The state gets a function that counts its calls and returns whatever the test put in
 * next, so a test sets the outcome, then calls the state or advances the clock, and looks at the
 * phase. Readings asked for directly are logged; those of the refresh loop are silent and treat a
 * failed measurement more leniently.
 */
#include "Views3/Screens/Health/BatteryScreenState.h"

#include "support/FakeClock.h"
#include "support/LoggedLines.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// The design capacity is fixed at 5000, so 4250 gives the 85% expected in the log.
BatteryReadResult available(qint64 current)
{
    BatteryHealthInfo info;
    info.id = QUuid::createUuid();
    info.currentCapacitymAh = current;
    info.designCapacitymAh = 5000;
    return BatteryReadResult::available(info);
}

class BatteryScreenStateTest : public testing::Test
{
protected:
    BatteryScreenStateTest()
        : state({ [this] {
                     // Looks up next at the time of each call, so a test can change the outcome
                     // while the state lives.
                     ++reads;
                     return next;
                 },
            &logger, &clock })
    {
    }

    QStringList logLines() { return loggedLines(logger); }

    QTemporaryDir folder;
    AppLogger logger { folder.path() };
    FakeClock clock;
    BatteryReadResult next = available(4250);
    int reads = 0;
    // Declared last because it is built with pointers to the logger and the clock and reads
    // through next and reads; it is also destroyed before them.
    BatteryScreenState state;
};

TEST_F(BatteryScreenStateTest, TheFirstReadingComesAfterTheWaitingStateIsShown)
{
    EXPECT_EQ(state.phase(), BatteryTexts::Phase::waiting);
    state.appeared();
    // Appearing only schedules the reading, so the waiting state can be drawn first. Advancing by
    // zero fires what is already due.
    EXPECT_EQ(reads, 0);
    clock.advance(std::chrono::milliseconds(0));
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(state.phase(), BatteryTexts::Phase::reading);
    EXPECT_EQ(state.info()->currentCapacitymAh, 4250);
    EXPECT_EQ(logLines(),
        (QStringList { "[INFO] [health] battery health read start",
            "[INFO] [health] battery health read done: health=85%" }));
    // Shown again, the screen keeps what it read.
    state.disappeared();
    state.appeared();
    clock.advance(std::chrono::milliseconds(0));
    EXPECT_EQ(reads, 1);
}

TEST_F(BatteryScreenStateTest, LoggedReadingsReplaceTheCardsWhateverTheyFind)
{
    next = BatteryReadResult::absent();
    // Called directly, so the reading happens at once and no clock is needed.
    state.readBattery();
    EXPECT_EQ(state.phase(), BatteryTexts::Phase::noBattery);
    next = BatteryReadResult::unavailable();
    state.readBattery();
    EXPECT_EQ(state.phase(), BatteryTexts::Phase::notMeasurable);
    next = available(2000);
    state.readBattery();
    EXPECT_EQ(state.phase(), BatteryTexts::Phase::reading);
    EXPECT_FALSE(state.readUnavailable());
    // A finding of no battery replaces even a good reading, and clears the loading flag like any
    // other outcome.
    next = BatteryReadResult::absent();
    state.readBattery();
    EXPECT_EQ(state.phase(), BatteryTexts::Phase::noBattery);
    EXPECT_FALSE(state.loading());
    EXPECT_TRUE(state.didRead());
    const QStringList lines = logLines();
    EXPECT_TRUE(
        lines.contains(QStringLiteral("[INFO] [health] battery health read: no internal battery")));
    EXPECT_TRUE(lines.contains(
        QStringLiteral("[ERROR] [health] battery health read: measurement unavailable")));
}

TEST_F(BatteryScreenStateTest, TheRefreshLoopOnlyBringsReadingsAndLogsNothing)
{
    next = BatteryReadResult::absent();
    state.appeared();
    clock.advance(std::chrono::milliseconds(0));
    ASSERT_EQ(state.phase(), BatteryTexts::Phase::noBattery);
    const qsizetype linesBefore = logLines().size();

    next = available(3000);
    // Tests the interval from both sides: nothing at 4999 ms, the new reading at 5000.
    clock.advance(std::chrono::milliseconds(4999));
    EXPECT_EQ(state.phase(), BatteryTexts::Phase::noBattery);
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(state.phase(), BatteryTexts::Phase::reading);
    EXPECT_EQ(state.info()->currentCapacitymAh, 3000);

    // Unlike the absence of a battery, a failed measurement in the loop leaves the last good
    // reading of 3000 in place.
    next = BatteryReadResult::unavailable();
    clock.advance(std::chrono::seconds(5));
    EXPECT_EQ(state.phase(), BatteryTexts::Phase::reading);
    EXPECT_EQ(state.info()->currentCapacitymAh, 3000);
    EXPECT_EQ(logLines().size(), linesBefore);

    // Hidden, the loop stops.
    const int readsBefore = reads;
    state.disappeared();
    // Time for twelve rounds of the five-second loop, none of which may read.
    clock.advance(std::chrono::seconds(60));
    EXPECT_EQ(reads, readsBefore);
}

} // namespace
