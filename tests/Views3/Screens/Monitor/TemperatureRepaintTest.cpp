#include "Views3/Screens/Monitor/TemperatureScreen3.h"

#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Surfaces/OV3InfoBox.h"
#include "DesignSystem3/Surfaces/OV3ScreenHead.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "Foundation/OV3Format.h"
#include "Views3/Screens/Monitor/LoadTile.h"
#include "Views3/Screens/Monitor/MemoryCard.h"
#include "Views3/Screens/Monitor/TemperatureScreenRules.h"

#include "TemperatureScreenFixture.h"

#include "support/PaintCounter.h"
#include "support/Pixels.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace
{

// Counts the layout passes run over any widget of one screen: the requests that reach a
// widget with a layout.
class ScreenLayoutRequests : public QObject
{
public:
    explicit ScreenLayoutRequests(QWidget* screen)
        : screen_(screen)
    {
        qApp->installEventFilter(this);
    }
    ~ScreenLayoutRequests() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            count += widget->layout() && (widget == screen_ || screen_->isAncestorOf(widget));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* screen_;
};

// Lets every layout pass already asked for run to its end: each level of a layout asks the
// one above it for its own pass.
void finishLayoutPasses()
{
    for (int level = 0; level < 32; ++level)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// Lets the fake clock's tick run its pass up to the moment the pass asks the main thread which
// lists to read: the pass then waits there until events are processed, so it is still running
// whatever the machine's speed.
void startTheTicksPass(FakeClock& clock)
{
    clock.advance(std::chrono::seconds(2));
    QCoreApplication::sendPostedEvents(qApp, QEvent::MetaCall);
}

} // namespace

// A pass that brings new loads and a new amount of memory draws the new figures in their
// places: no layout pass runs over the screen for them, and the load tile painted then is the
// one a full layout pass would paint.
TEST_F(TemperatureScreenTest, NewFiguresOfAPassAreDrawnInPlaceWithoutLayingOutTheScreen)
{
    // A sensor that answers keeps the notice away and the subtitle as it is.
    smc->table.addFloat("TC0P", 50);
    host->setTicks(Platform::CpuTicks { 0, 0, 0, 0 });
    TemperatureScreen3& s = show();
    settle();
    host->setTicks(Platform::CpuTicks { 20, 0, 80, 0 });
    pass();
    finishLayoutPasses();
    ASSERT_EQ(s.cpuLoad()->valueText(), OV3::Format::percent(0.2));
    const QImage before = Pixels::grab(*s.cpuLoad());
    const QString memoryBefore = s.memory()->headerText();

    ScreenLayoutRequests requests(&s);
    host->setTicks(Platform::CpuTicks { 58, 0, 142, 0 });
    host->setVm(Platform::VmStatistics { (5ll << 30) + (300ll << 20), 0, 1ll << 30, 0 });
    pass();
    finishLayoutPasses();
    EXPECT_NE(s.cpuLoad()->valueText(), OV3::Format::percent(0.2));
    EXPECT_EQ(s.cpuLoad()->valueText(), TemperatureScreenRules::loadValue(monitor->load().cpu));
    EXPECT_NE(s.memory()->headerText(), memoryBefore);
    EXPECT_EQ(s.memory()->headerText(), TemperatureScreenRules::memoryHeader(*monitor->memory()));
    EXPECT_EQ(requests.count, 0) << "a layout pass for new figures";

    const QImage drawn = Pixels::grab(*s.cpuLoad());
    EXPECT_NE(drawn, before);
    for (QWidget* widget : s.cpuLoad()->findChildren<QWidget*>())
        widget->updateGeometry();
    finishLayoutPasses();
    EXPECT_EQ(drawn, Pixels::grab(*s.cpuLoad()))
        << "what was drawn in place is not what a layout gives";
}

// On a machine without sensors every pass asked for hides the notice and changes the subtitle
// while it runs, and brings both back when it ends: the notice's place and the subtitle are drawn
// again, and the screen is not laid out for either.
TEST_F(TemperatureScreenTest, APassWithoutSensorsDrawsTheNoticeAndSubtitleWithoutLayingOutTheScreen)
{
    TemperatureScreen3& s = show();
    settle();
    finishLayoutPasses();
    ASSERT_FALSE(s.sensorNotice()->isHidden());
    const QRect notice = s.sensorNotice()->geometry();
    const QImage shown = Pixels::grab(*s.sensorNotice());

    ScreenLayoutRequests requests(&s);
    monitor->refresh();
    ASSERT_TRUE(monitor->isReading());
    finishLayoutPasses();
    EXPECT_TRUE(s.sensorNotice()->isHidden());
    EXPECT_EQ(s.head()->subtitleText()->text(), QStringLiteral("Odczytuję czujniki…"));
    EXPECT_EQ(requests.count, 0) << "laid out as the pass began";

    settle();
    finishLayoutPasses();
    EXPECT_FALSE(s.sensorNotice()->isHidden());
    EXPECT_EQ(s.head()->subtitleText()->text(), QStringLiteral("Brak odczytu z czujników."));
    EXPECT_EQ(requests.count, 0) << "laid out as the pass ended";
    EXPECT_EQ(s.sensorNotice()->geometry(), notice);
    EXPECT_EQ(Pixels::grab(*s.sensorNotice()), shown);
}

// The tick's pass on a machine without sensors brings what the last one brought: the screen
// neither hides the notice nor changes the subtitle or the button for the moments it runs, and
// draws nothing and lays out nothing for it.
TEST_F(TemperatureScreenTest, ATicksPassThatBringsWhatTheLastBroughtDrawsNothing)
{
    TemperatureScreen3& s = show();
    settle();
    // The first figures' motions end.
    animate(5000);
    finishLayoutPasses();
    QCoreApplication::processEvents();
    ASSERT_FALSE(s.sensorNotice()->isHidden());
    const QString subtitle = s.head()->subtitleText()->text();

    PaintCounter paints;
    paints.watch(&s);
    ScreenLayoutRequests requests(&s);
    startTheTicksPass(clock);
    ASSERT_TRUE(monitor->isReading());
    ASSERT_TRUE(monitor->isRoutinePass());
    EXPECT_FALSE(s.sensorNotice()->isHidden());
    EXPECT_EQ(s.head()->subtitleText()->text(), subtitle);
    EXPECT_TRUE(s.refreshButton()->isEnabled());
    settle();
    finishLayoutPasses();
    QCoreApplication::processEvents();
    EXPECT_FALSE(s.sensorNotice()->isHidden());
    EXPECT_EQ(paints.count, 0) << "drawn for a pass that changed nothing";
    EXPECT_EQ(requests.count, 0);
}

// The tick's pass shows that it reads once it has run for long enough to be seen, and at once
// when somebody asks for a pass meanwhile.
TEST_F(TemperatureScreenTest, ATicksPassShowsThatItReadsOnceItRunsLongOrIsAskedFor)
{
    const struct {
        const char* name;
        std::function<void(TemperatureScreen3&)> meanwhile;
    } cases[] = {
        { "it runs long",
            [this](TemperatureScreen3& s) {
                clock.advance(TemperatureScreen3::readingUnseenFor - std::chrono::milliseconds(1));
                EXPECT_FALSE(s.sensorNotice()->isHidden()) << "shown as reading too early";
                clock.advance(std::chrono::milliseconds(1));
            } },
        { "the refresh button is pressed",
            [](TemperatureScreen3& s) { s.refreshButton()->click(); } },
        { "the notice's retry is pressed",
            [](TemperatureScreen3& s) { s.sensorNotice()->actionButton()->click(); } },
    };
    TemperatureScreen3& s = show();
    settle();
    for (const auto& c : cases) {
        startTheTicksPass(clock);
        ASSERT_TRUE(monitor->isRoutinePass()) << c.name;
        ASSERT_FALSE(s.sensorNotice()->isHidden()) << c.name;
        c.meanwhile(s);
        ASSERT_TRUE(monitor->isReading()) << c.name;
        EXPECT_TRUE(s.sensorNotice()->isHidden()) << c.name;
        EXPECT_EQ(s.head()->subtitleText()->text(), QStringLiteral("Odczytuję czujniki…"))
            << c.name;
        EXPECT_FALSE(s.refreshButton()->isEnabled()) << c.name;
        settle();
        EXPECT_FALSE(s.sensorNotice()->isHidden()) << c.name;
        EXPECT_TRUE(s.refreshButton()->isEnabled()) << c.name;
    }
}

// The battery tile is set as a pass's readings come; a screen made while a pass runs on a Mac
// without a battery must not show one until that pass ends.
TEST_F(TemperatureScreenTest, AScreenMadeWhileAPassRunsShowsNoBatteryTheMacHasNot)
{
    show();
    settle();
    startTheTicksPass(clock);
    ASSERT_TRUE(monitor->isReading());
    screen.reset();
    show();
    EXPECT_EQ(visibleTiles(), 3);
    EXPECT_TRUE(screen->sensorTiles()[3]->isHidden());
}
