/*
 * Drives toast cards as a window shows them: where they sit, how they slide, what their buttons do
 * and how pointer or keyboard focus holds them. Items go into the centre, whose queue runs on a
 * manual scheduler, and the host turns the current item into a card widget on the stage. Motions
 * read a separate millisecond counter, so a test that watches movement raises the counter and then
 * calls relayout() to bring the card to that moment. Scheduler time alone makes a card expire or
 * the next one follow.
 */
#include "DesignSystem3/Overlays/OV3ToastHost.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Overlays/OV3ToastCenter.h"
#include "DesignSystem3/Overlays/OV3ToastView.h"
#include "DesignSystem3/Overlays/OVInstantTooltipHost.h"
#include "DesignSystem3/Surfaces/OV3FooterBar.h"
#include "DesignSystem3/Surfaces/OV3SymbolButton.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3.h"
#include "support/ManualScheduler.h"
#include "support/WidgetStage.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLayout>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

// A main window's content of 900 × 600 with its toast host, on a fake clock for the queue
// and one for the motions. Reduce Motion is on unless a test turns it off.
class ToastHostTest : public ::testing::Test
{
protected:
    std::shared_ptr<ManualScheduler> clock = std::make_shared<ManualScheduler>();
    // Declared after the clock it is built from and before the stage, so the stage, which owns the
    // host as a child of its card widget, is destroyed while the centre still exists.
    OV3ToastCenter center { clock };
    WidgetStage stage { { 900, 600 } };
    qint64 ms = 1000;
    OV3ToastHost* host = nullptr;

    void SetUp() override
    {
        stage.accessibility->reduce = true;
        stage.card.show();
        host = new OV3ToastHost(center, &stage.card);
        // The lambda reads the member on each call, so adding to ms is enough to move the motion's
        // time; the clock need not be set again.
        host->setClock([this] { return ms; });
    }

    // Lets cards that left be deleted.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    int cardCount() const
    {
        // Counts cards that are still sliding out or waiting for deletion too, whereas
        // host->card() is already null once its item is dismissed.
        return int(stage.card.findChildren<OV3ToastView*>(Qt::FindDirectChildrenOnly).size());
    }
    QString shown() const { return host->card() ? host->card()->item().title : QString(); }
};

} // namespace

TEST_F(ToastHostTest, CardSitsBottomCentreAtMostFiveHundredTwentyWide)
{
    center.show(OV3ToastItem(QStringLiteral("Gotowe"), QStringLiteral("Usunięto 12 plików.")));
    OV3ToastView* card = host->card();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->width(), 520);
    EXPECT_EQ(card->x(), (900 - 520) / 2);
    // QRect::bottom() is top + height - 1, hence the extra 1: a card ending 24 above the edge at
    // 600 has its bottom at 575.
    EXPECT_EQ(card->geometry().bottom(), 600 - 24 - 1);
    // A narrow window gives the card all of its width.
    stage.card.resize(400, 600);
    // The host follows the window's resize by itself; no relayout() is called here.
    EXPECT_EQ(card->width(), 400);
    EXPECT_EQ(card->x(), 0);
    // Only the card takes the pointer: the rest of the window is not covered.
    EXPECT_EQ(stage.card.childAt(450, 100), nullptr);
    EXPECT_EQ(stage.card.childAt(card->geometry().center())->window(), stage.card.window());
}

TEST_F(ToastHostTest, WithAnAreaTheCardStaysInsideItAboveTheFooterShownThere)
{
    // A screen area right of a 240-pt sidebar, with a footer bar along its foot.
    auto* area = new QWidget(&stage.card);
    area->setGeometry(240, 40, 660, 560);
    auto* footer = new OV3FooterBar(area);
    // The footer's top is 560 - 14 - 70 = 476 in the area and 40 + 476 = 516 in the window, so the
    // card's bottom is expected at 516 - 24 - 1 = 491.
    footer->setGeometry(20, 560 - 14 - 70, 620, 70);
    area->show();
    host->setArea(area);
    center.show(OV3ToastItem(QStringLiteral("Gotowe"), QStringLiteral("Usunięto 12 plików.")));
    OV3ToastView* card = host->card();
    ASSERT_TRUE(card);
    const QRect footerInRoot(footer->mapTo(&stage.card, QPoint()), footer->size());
    // The area's centre is 240 + 330 = 570, while the whole window's would be 450, so a card still
    // centred on the window fails here.
    EXPECT_EQ(card->x() + card->width() / 2, 240 + 660 / 2) << "centred across the area";
    EXPECT_GE(card->x(), 240) << "the sidebar stays in sight";
    EXPECT_EQ(card->geometry().bottom(), footerInRoot.top() - 24 - 1);
    EXPECT_FALSE(card->geometry().intersects(footerInRoot));

    // A narrow area gives the card its width; without a footer the card sits at its foot.
    area->setGeometry(500, 40, 400, 560);
    footer->hide();
    // Places the card again from the area's new geometry and the footer's visibility. The area now
    // spans 500 to 900, so the 400-wide card starts at x = 500.
    host->relayout();
    EXPECT_EQ(card->geometry(), QRect(500, 600 - 24 - card->height(), 400, card->height()));
}

TEST_F(ToastHostTest, AFailureCarriesItsOwnSymbolNotTheCheck)
{
    // Renders a card with no host or window and returns its badge colour. The empty callbacks
    // stand where a host would connect dismissal and hovering.
    const auto badgeAt = [](const OV3ToastItem& item) {
        OV3ToastView card(
            item, [] {}, [](bool) {});
        card.resize(OV3ToastView::kMaxWidth, card.heightForWidth(OV3ToastView::kMaxWidth));
        // Not shown, the card lays itself out only when asked.
        for (QLayout* layout : card.findChildren<QLayout*>())
            layout->activate();
        if (card.layout())
            card.layout()->activate();
        QImage shot(card.size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised memory, so it is cleared before the card is painted
        // over it.
        shot.fill(Qt::transparent);
        card.render(&shot);
        // The badge is the row's one 26-pt round; its colour at its rim, away from the mark.
        for (QWidget* child : card.findChildren<QWidget*>())
            if (child->size() == QSize(26, 26))
                return shot.pixelColor(child->mapTo(&card, QPoint(4, 13)));
        // An invalid colour means no 26 × 26 child was found; the isValid() assertion below turns
        // that into a failure instead of comparing meaningless channels.
        return QColor();
    };
    const QColor success
        = badgeAt(OV3ToastItem(QStringLiteral("Gotowe"), QStringLiteral("Usunięto 12 plików.")));
    const QColor failure = badgeAt(OV3ToastItem::failure(
        QStringLiteral("Nie udało się otworzyć pliku"), QStringLiteral("Plik zniknął.")));
    ASSERT_TRUE(success.isValid() && failure.isValid());
    EXPECT_GT(success.green(), success.red()) << "a success is green";
    EXPECT_GT(failure.red(), failure.green() + 60)
        << "a failure is not: " << failure.name().toStdString();
    // Even with empty texts the item counts as a failure, so the mark comes from how it was made
    // and not from its wording.
    EXPECT_TRUE(OV3ToastItem::failure(QString(), QString()).isFailure());
    EXPECT_FALSE(OV3ToastItem(QString(), QString()).isFailure());
}

TEST_F(ToastHostTest, CardGoesAfterTwentySecondsAndTheQueueFollows)
{
    center.show(OV3ToastItem(QStringLiteral("Pierwszy"), QString()));
    center.show(OV3ToastItem(QStringLiteral("Drugi"), QString()));
    EXPECT_EQ(shown(), QStringLiteral("Pierwszy"));
    clock->advance(20);
    // The card's deletion is deferred and no event loop runs here, so the posted delete has to be
    // delivered before counting.
    settle();
    EXPECT_EQ(cardCount(), 0);
    // The second item appears only after the 0.4 s hand-over, not at the moment the first one
    // leaves.
    clock->advance(0.4);
    EXPECT_EQ(shown(), QStringLiteral("Drugi"));
    EXPECT_EQ(cardCount(), 1);
}

TEST_F(ToastHostTest, HoverHoldsTheCardAndLeavingGivesItSixSeconds)
{
    center.show(OV3ToastItem(QStringLiteral("Gotowe"), QString()));
    WidgetStage::hover(host->card(), true);
    // Three times the normal 20 s, so only the hold can explain the card still being there.
    clock->advance(60);
    ASSERT_EQ(shown(), QStringLiteral("Gotowe"));
    WidgetStage::hover(host->card(), false);
    clock->advance(5.9);
    EXPECT_EQ(shown(), QStringLiteral("Gotowe"));
    clock->advance(0.1);
    EXPECT_FALSE(host->card());
}

TEST_F(ToastHostTest, ActionRunsOnceThenTheCardGoesAndTheCloseControlDismissesAlone)
{
    int runs = 0;
    center.show(OV3ToastItem(QStringLiteral("Przeniesiono do Kosza"), QStringLiteral("3 pliki"),
        QStringLiteral("Cofnij"), [&runs] { ++runs; }));
    center.show(OV3ToastItem(QStringLiteral("Następny"), QString()));
    OV3Button* action = host->card()->actionButton();
    ASSERT_TRUE(action);
    EXPECT_EQ(action->text(), QStringLiteral("Cofnij"));
    QTest::mouseClick(action, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(host->card());
    clock->advance(0.4);
    // Asserted rather than expected, because the next lines dereference host->card().
    ASSERT_EQ(shown(), QStringLiteral("Następny"));
    EXPECT_FALSE(host->card()->actionButton()) << "no action, no button";

    OV3SymbolButton* close = host->card()->closeButton();
    EXPECT_EQ(close->accessibleName(), QStringLiteral("Zamknij"));
    EXPECT_EQ(close->size(), QSize(28, 28));
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(host->card());
    EXPECT_EQ(runs, 1);
}

TEST_F(ToastHostTest, HalfAnActionShowsNoButton)
{
    const OV3ToastItem halves[] = {
        OV3ToastItem(QStringLiteral("A"), QString(), QStringLiteral("Cofnij")),
        OV3ToastItem(QStringLiteral("B"), QString(), std::nullopt, [] {}),
    };
    for (const OV3ToastItem& item : halves) {
        center.show(item);
        ASSERT_TRUE(host->card());
        EXPECT_FALSE(host->card()->actionButton()) << item.title.toStdString();
        // Nothing is queued behind this card, so the next show() in the loop puts its card up at
        // once, without a hand-over wait.
        center.dismiss();
    }
}

TEST_F(ToastHostTest, CardSlidesInFromTheBottomAndDrawsItsCheck)
{
    // Must come before show(): otherwise the card would start at its resting place with a full
    // check.
    stage.accessibility->reduce = false;
    center.show(OV3ToastItem(QStringLiteral("Gotowe"), QString()));
    OV3ToastView* card = host->card();
    ASSERT_TRUE(card);
    EXPECT_GE(card->y(), 600) << "it starts below the bottom edge";
    EXPECT_DOUBLE_EQ(card->checkProgress(), 0);
    // Half of the 350 ms that OV3Motion::toastIn() lasts. That curve is front-loaded, so only a
    // position between start and rest is checked, not an exact one.
    ms += 175;
    host->relayout();
    EXPECT_LT(card->y(), 600);
    EXPECT_GT(card->geometry().bottom(), 600 - 24 - 1) << "half-way up";
    // 1175 ms have now passed, beyond both the 350 ms slide and the check's 200 ms delay plus 500
    // ms drawing.
    ms += 1000;
    host->relayout();
    EXPECT_EQ(card->geometry().bottom(), 600 - 24 - 1);
    EXPECT_DOUBLE_EQ(card->checkProgress(), 1);

    // Leaving, it slides down and out before it is deleted.
    center.dismiss();
    EXPECT_EQ(cardCount(), 1);
    ms += 1000;
    host->relayout();
    EXPECT_GE(card->y(), 600);
}

TEST_F(ToastHostTest, UnderReduceMotionTheCheckIsFullFromTheStart)
{
    center.show(OV3ToastItem(QStringLiteral("Gotowe"), QString()));
    EXPECT_DOUBLE_EQ(host->card()->checkProgress(), 1);
    EXPECT_EQ(host->card()->geometry().bottom(), 600 - 24 - 1);
}

TEST_F(ToastHostTest, LongTextsWrapInsideTheCardAndTheTooltipLayerStaysAbove)
{
    // Made before the card, so the card would cover it by creation order alone; the tooltip host
    // has to come back on top.
    auto* tooltips = new OVInstantTooltipHost(&stage.card);
    center.show(OV3ToastItem(QStringLiteral("Nie udało się przenieść części plików do Kosza"),
        QStringLiteral("Niektóre pliki są używane przez inne programy albo nie masz do nich "
                       "uprawnień. Zamknij te programy i spróbuj ponownie za chwilę.")));
    OV3ToastView* card = host->card();
    EXPECT_GT(card->messageText()->lines().size(), 1);
    EXPECT_FALSE(card->messageText()->isTruncated());
    EXPECT_EQ(card->width(), 520);
    // The tooltip host returns to the top only once pending events have run.
    QCoreApplication::processEvents();
    QObject* topmost = nullptr;
    // Qt keeps child widgets in stacking order with the topmost last, so the last widget found is
    // the one drawn above the others.
    for (QObject* child : stage.card.children()) {
        if (child->isWidgetType())
            topmost = child;
    }
    EXPECT_EQ(topmost, tooltips) << "the bubble is drawn above the toast";

    // The card's pixels: the strong glass and the green badge.
    const QImage shot = stage.shot();
    EXPECT_EQ(
        shot.pixelColor(card->x() + 8, card->geometry().center().y()), OV3::Palette::glassStrong());
}

// Made after every control, the card came last in the Tab order and was gone long before a
// keyboard reached its "Cofnij"; it comes next after the focused control and waits while the
// focus is on it, as it does under the pointer.
TEST_F(ToastHostTest, OneTabReachesTheActionWhichHoldsTheCardWhileFocused)
{
    auto* here = new QPushButton(QStringLiteral("Tutaj"), &stage.card);
    auto* next = new QPushButton(QStringLiteral("Dalej"), &stage.card);
    for (auto* button : { here, next })
        button->show();
    stage.card.activateWindow();
    // Keyboard focus is reported only in an active window; without this wait
    // QApplication::focusWidget() could be null below.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&stage.card));
    // Focus has to be on this button before show(), since the card takes its place in the Tab
    // order after whichever control is focused then.
    here->setFocus(Qt::TabFocusReason);
    int runs = 0;
    center.show(OV3ToastItem(QStringLiteral("Przeniesiono do Kosza"), QStringLiteral("3 pliki"),
        QStringLiteral("Cofnij"), [&runs] { ++runs; }));
    OV3Button* action = host->card()->actionButton();
    ASSERT_TRUE(action);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), action);
    clock->advance(60);
    ASSERT_EQ(shown(), QStringLiteral("Przeniesiono do Kosza"));
    // Moving from the action to the close control keeps the focus inside the card, so the hold
    // goes on and the six seconds do not start.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), host->card()->closeButton());
    clock->advance(60);
    EXPECT_EQ(shown(), QStringLiteral("Przeniesiono do Kosza")) << "held by its close control too";

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The card was slotted in between the two buttons: Tab went from the first through the card's
    // two controls to the second.
    EXPECT_EQ(QApplication::focusWidget(), next);
    clock->advance(5.9);
    EXPECT_EQ(shown(), QStringLiteral("Przeniesiono do Kosza"));
    clock->advance(0.1);
    EXPECT_FALSE(host->card()) << "the focus gone, it leaves as after a hover";

    // This time the focus is on the second button, so the new card must follow that one in the Tab
    // order.
    center.show(OV3ToastItem(QStringLiteral("Przeniesiono do Kosza"), QStringLiteral("3 pliki"),
        QStringLiteral("Cofnij"), [&runs] { ++runs; }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), host->card()->actionButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // The first card expired without running its action, so the single run comes from the Space
    // key here. Triggering the action also ends the focus hold.
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(host->card());
}
