#include "DesignSystem3/Overlays/OVInstantTooltipHost.h"
#include "DesignSystem3/Overlays/OVInstantTooltipBinding.h"
#include "DesignSystem3/Overlays/OVInstantTooltipBubble.h"
#include "support/ManualScheduler.h"
#include "support/Screenshots.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QPushButton>

#include <gtest/gtest.h>

namespace
{

// A window of 800 × 600 with a panel in it and a button on the panel, under a host.
class TooltipHostTest : public ::testing::Test
{
protected:
    std::shared_ptr<ManualScheduler> clock = std::make_shared<ManualScheduler>();
    QWidget window;
    QWidget* panel = new QWidget(&window);
    QPushButton* button = new QPushButton(QStringLiteral("Skanuj"), panel);
    OVInstantTooltipHost* host = nullptr;

    void SetUp() override
    {
        window.resize(800, 600);
        panel->setGeometry(100, 50, 600, 500);
        button->setGeometry(20, 30, 120, 32);
        host = new OVInstantTooltipHost(&window);
        window.show();
    }

    OVInstantTooltipBinding* attach(QWidget* source, std::optional<QString> message = std::nullopt)
    {
        return new OVInstantTooltipBinding(
            source, QStringLiteral("Skanuj dysk"), message, 320, clock);
    }
    static void send(QWidget* w, QEvent::Type type)
    {
        QEvent event(type);
        QCoreApplication::sendEvent(w, &event);
    }
    // The pointer comes to rest on the button at `at` and stays until its bubble shows.
    void hoverButtonAt(QPoint at)
    {
        attach(button);
        QCursor::setPos(button->mapToGlobal(at));
        send(button, QEvent::Enter);
        clock->advance(0.7);
    }
    QRect bubbleBody() const
    {
        const auto* bubble = host->bubble();
        return bubble ? bubble->body().translated(bubble->pos()).toRect() : QRect();
    }
};

} // namespace

TEST_F(TooltipHostTest, HostCoversItsWindowAboveLaterChildrenAndLetsThePointerThrough)
{
    EXPECT_EQ(host->geometry(), window.rect());
    EXPECT_TRUE(host->testAttribute(Qt::WA_TransparentForMouseEvents));
    auto* later = new QWidget(&window);
    later->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.children().last(), host);
    window.resize(900, 700);
    EXPECT_EQ(host->geometry(), QRect(0, 0, 900, 700));

    EXPECT_EQ(OVInstantTooltipHost::of(button), host);
    QWidget other;
    EXPECT_EQ(OVInstantTooltipHost::of(&other), nullptr);
}

TEST_F(TooltipHostTest, BubbleComesBelowTheSourceAfterTheDelayAndGoesOnLeaving)
{
    attach(button, QStringLiteral("Sprawdza wszystkie foldery."));
    send(button, QEvent::Enter);
    clock->advance(0.69);
    EXPECT_FALSE(host->bubble());
    clock->advance(0.01);
    ASSERT_TRUE(host->bubble());
    // The button lies at (120, 80) in the window, 32 high.
    EXPECT_EQ(bubbleBody().topLeft(), QPoint(120, 80 + 32 + 8));
    EXPECT_EQ(bubbleBody().width(), 320);
    EXPECT_TRUE(host->bubble()->testAttribute(Qt::WA_TransparentForMouseEvents));

    send(button, QEvent::Leave);
    EXPECT_FALSE(host->bubble());
}

TEST_F(TooltipHostTest, BubbleFollowsItsSourceWhenAnAncestorMoves)
{
    // The pointer rests on the button's lower part, which a move down keeps under it.
    hoverButtonAt(QPoint(60, 28));
    ASSERT_TRUE(host->bubble());
    panel->move(100, 60);
    EXPECT_EQ(bubbleBody().topLeft(), QPoint(120, 90 + 32 + 8));
}

// A list scrolled by the wheel under a still pointer, or rows laid anew, carried the hovered
// source away with its bubble (a sidebar entry's tooltip left standing, a row's tooltip under
// the third row): the bubble belongs to what is under the pointer.
TEST_F(TooltipHostTest, ASourceMovedOutFromUnderTheStillPointerTakesItsBubbleAway)
{
    hoverButtonAt(QPoint(60, 16));
    ASSERT_TRUE(host->bubble());
    ASSERT_TRUE(host->bubble()->isVisible());
    panel->move(100, 250);
    EXPECT_TRUE(!host->bubble() || !host->bubble()->isVisible());
    // Back under the pointer, it shows again only once the pointer enters it anew.
    panel->move(100, 50);
    clock->advance(1);
    EXPECT_TRUE(!host->bubble() || !host->bubble()->isVisible());
}

TEST_F(TooltipHostTest, HidingOrDestroyingTheSourceTakesItsBubbleAway)
{
    attach(button);
    send(button, QEvent::Enter);
    clock->advance(0.7);
    ASSERT_TRUE(host->bubble());
    panel->hide();
    EXPECT_FALSE(host->bubble());

    panel->show();
    auto* second = new QPushButton(QStringLiteral("Usuń"), &window);
    second->setGeometry(300, 300, 80, 30);
    second->show();
    attach(second);
    send(second, QEvent::Enter);
    clock->advance(0.7);
    ASSERT_TRUE(host->bubble());
    delete second;
    EXPECT_FALSE(host->bubble());
}

TEST_F(TooltipHostTest, MessageAddsWrappedLinesAndTheHintCarriesBothTexts)
{
    auto* binding = attach(button);
    send(button, QEvent::Enter);
    clock->advance(0.7);
    ASSERT_TRUE(host->bubble());
    const int titleOnly = bubbleBody().height();
    EXPECT_EQ(button->accessibleDescription(), QStringLiteral("Skanuj dysk"));

    binding->setTexts(QStringLiteral("Skanuj dysk"),
        QStringLiteral("Przegląda każdy folder domowy i zewnętrzne dyski, a potem pokazuje, co "
                       "zajmuje najwięcej miejsca, w kolejności od największych."));
    const int withMessage = bubbleBody().height();
    EXPECT_GT(withMessage, titleOnly + 2 * 14) << "a long message wraps onto more lines";
    EXPECT_TRUE(
        button->accessibleDescription().startsWith(QStringLiteral("Skanuj dysk. Przegląda")));

    QImage shot(window.size(), QImage::Format_ARGB32);
    window.render(&shot);
    Screenshots::save(shot, QStringLiteral("tooltip-bubble"));
    // The bubble's body is drawn: its inside differs from the bare window behind it.
    const QPoint inside = bubbleBody().center();
    EXPECT_NE(shot.pixelColor(inside), shot.pixelColor(inside.x(), 590));
}

TEST(TooltipWithoutHostTest, SourceOutsideAnyHostShowsNoBubbleButKeepsItsHint)
{
    auto clock = std::make_shared<ManualScheduler>();
    QWidget lone;
    lone.resize(100, 40);
    auto* binding
        = new OVInstantTooltipBinding(&lone, QStringLiteral("Włącz"), QString(), 320, clock);
    lone.show();
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&lone, &enter);
    clock->advance(1);
    EXPECT_TRUE(binding->source().isTooltipVisible());
    EXPECT_EQ(lone.accessibleDescription(), QStringLiteral("Włącz"));
}
