#include "DesignSystem3/Overlays/OV3ToastCenter.h"
#include "support/ManualScheduler.h"

#include <gtest/gtest.h>

namespace
{

class ToastCenterTest : public ::testing::Test
{
protected:
    std::shared_ptr<ManualScheduler> clock = std::make_shared<ManualScheduler>();
    OV3ToastCenter center { clock };

    QString shownTitle() const { return center.current() ? center.current()->title : QString(); }
};

} // namespace

TEST_F(ToastCenterTest, ShowsAtOnceAndGoesAfterTwentySeconds)
{
    center.show(OV3ToastItem("Gotowe", "Usunięto 3 pliki"));
    EXPECT_EQ(shownTitle(), "Gotowe");
    clock->advance(19.9);
    EXPECT_EQ(shownTitle(), "Gotowe");
    clock->advance(0.1);
    EXPECT_FALSE(center.current());
    EXPECT_EQ(clock->pendingCount(), 0);
}

TEST_F(ToastCenterTest, QueuedItemsFollowInOrderEachAfterTheHandOver)
{
    center.show(OV3ToastItem("A", ""));
    center.show(OV3ToastItem("B", ""));
    center.show(OV3ToastItem("C", ""));
    EXPECT_EQ(shownTitle(), "A");
    EXPECT_EQ(center.queuedCount(), 2);

    center.dismiss();
    EXPECT_FALSE(center.current());
    clock->advance(0.39);
    EXPECT_FALSE(center.current());
    clock->advance(0.01);
    EXPECT_EQ(shownTitle(), "B");

    // B gets a fresh 20 s of its own, then C follows 0.4 s later.
    clock->advance(20.0);
    EXPECT_FALSE(center.current());
    clock->advance(0.4);
    EXPECT_EQ(shownTitle(), "C");
}

TEST_F(ToastCenterTest, SameItemTwiceIsShownTwice)
{
    const OV3ToastItem item("Powtórka", "");
    center.show(item);
    center.show(item);
    center.dismiss();
    clock->advance(0.4);
    ASSERT_TRUE(center.current());
    EXPECT_EQ(center.current()->id, item.id);
}

TEST_F(ToastCenterTest, HoverHoldsTheCardAndLeavingGivesAFreshSixSeconds)
{
    center.show(OV3ToastItem("Trzymaj", ""));
    clock->advance(2);
    center.setHovering(true);
    clock->advance(120);
    EXPECT_EQ(shownTitle(), "Trzymaj");
    center.show(OV3ToastItem("Czeka", "")); // queued behind the held card
    EXPECT_EQ(shownTitle(), "Trzymaj");

    center.setHovering(false);
    clock->advance(5.9);
    EXPECT_EQ(shownTitle(), "Trzymaj");
    clock->advance(0.1);
    EXPECT_FALSE(center.current());
    clock->advance(0.4);
    EXPECT_EQ(shownTitle(), "Czeka");
}

TEST_F(ToastCenterTest, ActionRunsOnceThenTheCardIsDismissed)
{
    int runs = 0;
    center.show(OV3ToastItem("Wyczyszczono", "", QStringLiteral("Cofnij"), [&] { ++runs; }));
    center.show(OV3ToastItem("Następny", ""));
    center.triggerAction();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(center.current());
    clock->advance(0.4);
    EXPECT_EQ(shownTitle(), "Następny");
    center.triggerAction(); // no action: only dismisses
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(center.current());
}

TEST_F(ToastCenterTest, ActionButtonNeedsBothLabelAndAction)
{
    EXPECT_TRUE(OV3ToastItem("t", "m", QStringLiteral("Cofnij"), [] {}).hasAction());
    EXPECT_FALSE(OV3ToastItem("t", "m", QStringLiteral("Cofnij")).hasAction());
    EXPECT_FALSE(OV3ToastItem("t", "m", std::nullopt, [] {}).hasAction());
}

TEST_F(ToastCenterTest, ShowDuringHandOverQueuesBehindTheItemBeingHandedOver)
{
    center.show(OV3ToastItem("A", ""));
    center.show(OV3ToastItem("B", ""));
    center.dismiss();
    center.show(OV3ToastItem("C", "")); // nothing on screen, but B is on its way
    EXPECT_FALSE(center.current());
    clock->advance(0.4);
    EXPECT_EQ(shownTitle(), "B");
    center.dismiss();
    clock->advance(0.4);
    EXPECT_EQ(shownTitle(), "C");
}

TEST_F(ToastCenterTest, DismissWithNothingShownChangesNothing)
{
    int changes = 0;
    QObject::connect(&center, &OV3ToastCenter::currentChanged, [&] { ++changes; });
    center.dismiss();
    EXPECT_EQ(changes, 0);

    // A second dismissal during a hand-over must not hand over twice.
    center.show(OV3ToastItem("A", ""));
    center.show(OV3ToastItem("B", ""));
    center.show(OV3ToastItem("C", ""));
    center.dismiss();
    center.dismiss();
    clock->advance(0.4);
    EXPECT_EQ(shownTitle(), "B");
    EXPECT_EQ(center.queuedCount(), 1);
}

TEST_F(ToastCenterTest, ANoticeStaysWithThePlaceItWasMadeIn)
{
    center.setPlace("junk");
    center.show(OV3ToastItem("Gotowe", ""));
    center.show(OV3ToastItem("Drugi", ""));
    EXPECT_EQ(center.current()->place, "junk");

    // The user moves on: neither the card nor the one waiting behind it follows.
    center.setPlace("privacy");
    EXPECT_FALSE(center.current());
    clock->advance(OV3ToastCenter::kHandOverSeconds);
    EXPECT_FALSE(center.current());
    EXPECT_EQ(center.queuedCount(), 0);

    // Made for the screen left, told after the user moved on: not shown here.
    OV3ToastItem late("Przywrócono 1 plik.", "");
    late.place = "junk";
    center.show(late);
    EXPECT_FALSE(center.current());

    center.show(OV3ToastItem("Tutaj", ""));
    EXPECT_EQ(shownTitle(), "Tutaj");
    EXPECT_EQ(center.current()->place, "privacy");
    center.setPlace("privacy");
    EXPECT_EQ(shownTitle(), "Tutaj") << "staying on the screen keeps its card";
}

TEST_F(ToastCenterTest, ALeftPlacesNoticeInTheHandOverGivesWayToTheNextOne)
{
    center.setPlace("junk");
    center.show(OV3ToastItem("A", ""));
    center.show(OV3ToastItem("B", ""));
    center.dismiss();
    // B is on its way to the screen when the user leaves; C was made for the new screen.
    center.setPlace("privacy");
    center.show(OV3ToastItem("C", ""));
    clock->advance(OV3ToastCenter::kHandOverSeconds);
    EXPECT_FALSE(center.current());
    clock->advance(OV3ToastCenter::kHandOverSeconds);
    EXPECT_EQ(shownTitle(), "C");
}

TEST_F(ToastCenterTest, TheApplicationsOwnNoticesStayAcrossAScreenChange)
{
    OV3ToastItem offer("Zorbelin napotkał błąd.", "");
    offer.application = true;
    OV3ToastItem granted("Dostęp przyznany.", "");
    granted.application = true;

    // Behind a screen's card: the screen's goes with it, the offer follows on the next one.
    center.setPlace("junk");
    center.show(OV3ToastItem("Gotowe", ""));
    center.show(offer);
    center.setPlace("privacy");
    EXPECT_FALSE(center.current());
    clock->advance(OV3ToastCenter::kHandOverSeconds);
    EXPECT_EQ(shownTitle(), "Zorbelin napotkał błąd.");

    // On screen, it stays; queued behind it, another of the application's waits its turn.
    center.show(granted);
    center.setPlace("space");
    EXPECT_EQ(shownTitle(), "Zorbelin napotkał błąd.");
    EXPECT_EQ(center.queuedCount(), 1);
    center.dismiss();
    clock->advance(OV3ToastCenter::kHandOverSeconds);
    EXPECT_EQ(shownTitle(), "Dostęp przyznany.");

    // Made while another screen was shown, it is shown all the same.
    center.dismiss();
    OV3ToastItem late("Zorbelin napotkał błąd.", "");
    late.application = true;
    late.place = "junk";
    center.show(late);
    EXPECT_EQ(shownTitle(), "Zorbelin napotkał błąd.");
}
