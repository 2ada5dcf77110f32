/*
 * Shows the battery screen in a real window and checks that each outcome of a reading reaches the
 * right widgets. make() writes the history file if wanted, then builds the history, the window and
 * the screen; the first reading comes only when the fake clock is advanced. Expected texts are
 * taken from BatteryTexts, so these tests cover the wiring between reading, history and widgets
 * and leave the wording to the tests of the texts.
 */
#include "DesignSystem3/Controls/OV3Badge.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Surfaces/OV3HRow.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Foundation/ReferenceDate.h"
#include "Models/BatteryPoint.h"
#include "Services/Core/AppLogger.h"
#include "Services/Health/BatteryHistory.h"
#include "Views3/Screens/Health/BatteryScreen3.h"
#include "support/FakeClock.h"
#include "support/NamedWidgets.h"
#include "support/Screenshots.h"
#include "support/TestFiles.h"

#include "Settle.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace
{

// 4250 of 5000 mAh is 85% health. Each call makes a new id, so two results are equal in their
// values but not in their id.
BatteryHealthInfo batteryReading()
{
    BatteryHealthInfo info;
    info.id = QUuid::createUuid();
    info.currentCapacitymAh = 4250;
    info.designCapacitymAh = 5000;
    info.cycleCount = 312;
    info.temperatureCelsius = 31.2;
    info.voltage = 12.6;
    info.serialNumber = QStringLiteral("F8Y2345ABCD");
    info.isCharging = false;
    info.externalConnected = false;
    info.chargePercent = 64;
    return info;
}

// The battery screen in a window, reading what the test sets, with a history file the test
// writes before the screen is made.
class BatteryScreenViewTest : public ::testing::Test, protected NamedWidgets
{
protected:
    // The file has to be written before the history is made over it. The screen's reader returns
    // next at each call, so a test can change the reading after the screen is up. On return the
    // screen is shown but has read nothing yet.
    void make(bool withHistory)
    {
        const QString file = folder.filePath(QStringLiteral("battery-history.json"));
        if (withHistory)
            TestFiles::write(file, weekOfSamples());
        history = std::make_unique<BatteryHistory>(file, clock);
        window = std::make_unique<QWidget>();
        window->resize(1100, 900);
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        screen = new BatteryScreen3({ [this] { return next; }, &logger, &clock }, *history);
        layout->addWidget(screen);
        window->show();
        settle();
    }

    // A sample every 10 minutes over the last week: a day's discharge on battery, then an
    // hour on the adapter.
    QByteArray weekOfSamples() const
    {
        QJsonArray array;
        const double now = referenceSecondsOf(clock.now());
        // 6 × 24 × 6 is 864 steps of 600 seconds, which reach back 518400 seconds, or six days,
        // from the fake clock's present. Counting down writes the oldest sample first and ends
        // with one at the present moment.
        for (int step = 6 * 24 * 6; step >= 0; --step) {
            const int inCycle = step % 30;
            const bool onPower = inCycle < 6;
            const int level = onPower ? 40 + inCycle * 10 : 100 - (inCycle - 6) * 3;
            array.append(
                BatteryPoint { *dateFromReferenceSeconds(now - step * 600.0), level, onPower }
                    .toJson());
        }
        return QJsonDocument(array).toJson();
    }

    const QWidget* lookupRoot() const override { return screen; }
    // A card that doesn't exist and one that is hidden both count as not shown, so the tests don't
    // depend on whether the screen hides its cards or removes them.
    bool shows(const QString& name) const
    {
        QWidget* widget = named(name);
        return widget && widget->isVisibleTo(window.get());
    }

    void screenshot(const QString& name)
    {
        settle();
        Screenshots::renderOn(
            *window, OV3::Palette::windowBgStart(), QStringLiteral("battery-") + name);
    }

    QTemporaryDir folder;
    AppLogger logger { folder.path() };
    FakeClock clock;
    // The default for tests that don't set a result of their own; it is copied at each reading.
    BatteryReadResult next = BatteryReadResult::available(batteryReading());
    std::unique_ptr<BatteryHistory> history;
    // Owns the screen through its layout, and stands after the history so that at the end of a
    // test the screen goes first.
    std::unique_ptr<QWidget> window;
    BatteryScreen3* screen = nullptr;
};

TEST_F(BatteryScreenViewTest, EachPhaseShowsItsOwnCard)
{
    struct Case {
        const char* name;
        BatteryReadResult result;
        const char* card;
    };
    const Case cases[] = {
        { "reading", BatteryReadResult::available(batteryReading()), "battery-reading" },
        { "no-battery", BatteryReadResult::absent(), "battery-none" },
        { "not-measurable", BatteryReadResult::unavailable(), "battery-unavailable" },
    };
    const QStringList cards { "battery-loading", "battery-reading", "battery-none",
        "battery-unavailable" };
    for (const Case& c : cases) {
        next = c.result;
        // Builds the screen anew for each case, so every phase is reached from the waiting state
        // and not from the previous card.
        make(true);
        // Before the first reading the placeholders show, with the refresh button off.
        EXPECT_TRUE(shows(QStringLiteral("battery-loading"))) << c.name;
        // The waiting state looks the same in all the cases, so one picture of it is enough.
        if (QString::fromLatin1(c.name) == QStringLiteral("reading"))
            screenshot(QStringLiteral("waiting"));
        clock.advance(std::chrono::milliseconds(0));
        settle();
        // Goes through all four cards, so the test fails when the expected one is missing and also
        // when another one stays beside it.
        for (const QString& card : cards)
            EXPECT_EQ(shows(card), card == QString::fromLatin1(c.card))
                << c.name << " " << card.toStdString();
        // The button comes back on after any outcome, so the user can try again when there was no
        // battery or no measurement.
        EXPECT_TRUE(screen->refreshButton()->isEnabled()) << c.name;
        screenshot(QString::fromLatin1(c.name));
    }
}

TEST_F(BatteryScreenViewTest, TheReadingShowsItsGradeRowsAndTheWeekChart)
{
    make(true);
    clock.advance(std::chrono::milliseconds(0));
    settle();
    const BatteryTexts::Grade grade = BatteryTexts::gradeOf(batteryReading());
    EXPECT_EQ(named<OV3TextBlock>(QStringLiteral("battery-grade"))->text(), grade.text);
    EXPECT_EQ(named<OV3Badge>(QStringLiteral("battery-badge"))->kind(), grade.badge);
    QStringList labels;
    for (OV3HRow* row : named(QStringLiteral("battery-rows"))->findChildren<OV3HRow*>())
        labels << row->labelText()->text();
    QStringList expected;
    for (const BatteryTexts::Row& row : BatteryTexts::batteryRows(batteryReading()))
        expected << row.label;
    // Compares whole lists, so a missing, extra or misplaced row fails.
    EXPECT_EQ(labels, expected);
    // Two empty lists would be equal too, so this makes sure there was something to compare.
    EXPECT_FALSE(labels.isEmpty());
    EXPECT_TRUE(shows(QStringLiteral("battery-chart")));
    EXPECT_EQ(named<OV3TextBlock>(QStringLiteral("battery-time"))->text(),
        BatteryTexts::opisCzasu(history->czasNaBaterii()));

    // A new reading on the five-second loop redraws the cards.
    BatteryHealthInfo worn = batteryReading();
    worn.id = QUuid::createUuid();
    // 3000 of 5000 mAh is 60%, against 85% before, which takes the battery into a lower grade.
    worn.currentCapacitymAh = 3000;
    next = BatteryReadResult::available(worn);
    clock.advance(BatteryScreenState::refreshInterval);
    settle();
    EXPECT_EQ(named<OV3TextBlock>(QStringLiteral("battery-grade"))->text(),
        BatteryTexts::gradeOf(worn).text);
    // If both readings had the same grade text, the check above would pass without any redraw.
    EXPECT_NE(BatteryTexts::gradeOf(worn).text, grade.text);
}

TEST_F(BatteryScreenViewTest, WithoutHistoryThereIsNoChart)
{
    // No history file exists, so the chart has nothing to draw, while the reading's own card must
    // still appear.
    make(false);
    clock.advance(std::chrono::milliseconds(0));
    settle();
    EXPECT_TRUE(shows(QStringLiteral("battery-reading")));
    EXPECT_FALSE(shows(QStringLiteral("battery-chart")));
    screenshot(QStringLiteral("reading-no-history"));
}

} // namespace
