#include "Views3/Screens/Monitor/MonitorCardButton.h"

#include "DesignSystem3/Focus/OV3FocusRing.h"
#include "support/PaintCounter.h"
#include "support/WidgetStage.h"

#include <QTest>

#include <gtest/gtest.h>

namespace
{

bool near(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

// The focus ring is drawn round the card while it has the keyboard, and gone once it has not;
// unfocused, a change inside the card draws none of the layers over its content again.
TEST(MonitorCardButtonTest, TheFocusRingComesAndGoesWithTheFocusAndCostsNothingWithout)
{
    WidgetStage stage({ 320, 200 });
    auto* content = new QWidget;
    content->setMinimumSize(120, 60);
    auto* card = new MonitorCardButton(20, 16);
    card->setContent(content);
    card->setAction([] {});
    stage.place(card, { 40, 40 }, 240);
    card->resize(240, 100);
    stage.card.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&stage.card));
    // The window gives its first control the keyboard as it comes up.
    card->clearFocus();

    const QPoint midTop(40 + 120, 41);
    const QColor ring = OV3FocusRing::colorFor(*card);
    const QColor unfocused = stage.shot().pixelColor(midTop);
    EXPECT_FALSE(near(unfocused, ring, 40)) << unfocused.name().toStdString();

    card->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(card->hasFocus());
    EXPECT_TRUE(near(stage.shot().pixelColor(midTop), ring, 40))
        << stage.shot().pixelColor(midTop).name().toStdString();

    card->clearFocus();
    EXPECT_EQ(stage.shot().pixelColor(midTop), unfocused);
    QTest::qWait(50);

    PaintCounter layers;
    for (QWidget* child : card->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child != content && !content->isAncestorOf(child))
            child->installEventFilter(&layers);
    PaintCounter drawn;
    content->installEventFilter(&drawn);
    content->update(QRect(content->rect().center() - QPoint(10, 5), QSize(20, 10)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawn.count > 0; }));
    EXPECT_EQ(layers.count, 0);
}
