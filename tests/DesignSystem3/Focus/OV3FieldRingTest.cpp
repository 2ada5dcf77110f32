/*
 * Checks the focus ring that a box shows on behalf of the text field inside it. The fixture builds
 * a window with such a box and a button that can take the focus away. One test samples a pixel at
 * the box's edge as focus moves to the field and back; the other resizes the box and clicks
 * through the ring's layer.
 */
#include "DesignSystem3/Focus/OV3FieldRing.h"

#include "DesignSystem3/Focus/OV3FocusRing.h"
#include "DesignSystem3/Surfaces/OV3FilledCard.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace
{

// How far a colour is from another, summed over its channels.
int distance(QColor a, QColor b)
{
    // For example (10, 20, 30) and (40, 20, 10) are 30 + 0 + 20 = 50 apart, which the tests below
    // count as close, their limit being 60.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green())
        + std::abs(a.blue() - b.blue());
}

class OV3FieldRingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(320, 160);
        auto* layout = new QVBoxLayout(&window);
        box = new OV3FilledCard(OV3::Palette::glass2(), 12, &window);
        auto* inner = new QVBoxLayout(box);
        inner->setContentsMargins(10, 10, 10, 10);
        field = new QLineEdit(box);
        field->setFrame(false);
        inner->addWidget(field);
        ring = OV3FieldRing::around(box, field, 12);
        layout->addWidget(box);
        other = new QPushButton(QStringLiteral("Dalej"), &window);
        layout->addWidget(other);
        OV3FocusRing::setTheme(&window, OV3::Theme::smart);
        window.show();
        window.activateWindow();
        // Qt gives a widget the keyboard focus only in an active window, so the tests cannot run
        // without this. A failed assertion in SetUp also skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The colour just inside the box's left edge, halfway down.
    QColor edge()
    {
        const QImage image = window.grab(box->geometry()).toImage();
        const int ratio = int(image.devicePixelRatio());
        // The image is in device pixels, so at ratio 2 one point in from the edge is column 2.
        return image.pixelColor(1 * ratio, image.height() / 2);
    }

    QWidget window;
    // The box, the field and the button belong to the window through their Qt parents, which is
    // why plain pointers suffice.
    OV3FilledCard* box = nullptr;
    QLineEdit* field = nullptr;
    OV3FieldRing* ring = nullptr;
    QPushButton* other = nullptr;
};

TEST_F(OV3FieldRingTest, TheBoxCarriesTheRingOnlyWhileItsFieldHasTheFocus)
{
    // The focus is parked on the button first, as showing the window may already have given it to
    // the field.
    other->setFocus(Qt::TabFocusReason);
    const QColor still = edge();
    const QColor accent = OV3FocusRing::color(OV3::Theme::smart);
    EXPECT_GT(distance(still, accent), 60);

    field->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_LT(distance(edge(), accent), 60) << "no ring round the focused field";

    other->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(edge(), still) << "the ring outlived the focus";
}

TEST_F(OV3FieldRingTest, TheRingFollowsTheBoxAndLetsThePointerThrough)
{
    box->setFixedHeight(90);
    QCoreApplication::processEvents();
    // Equal to the box's own rect, not its geometry in the window, because the ring is placed in
    // the box's coordinates.
    EXPECT_EQ(ring->geometry(), box->rect());
    // With the focus elsewhere, only the click can bring it to the field.
    other->setFocus(Qt::TabFocusReason);
    // Through the window, so the click lands on whatever lies on top at that point.
    QTest::mouseClick(
        window.windowHandle(), Qt::LeftButton, {}, field->mapTo(&window, field->rect().center()));
    EXPECT_TRUE(field->hasFocus()) << "the layer took the click meant for the field";
    QTest::keyClicks(field, QStringLiteral("kot"));
    EXPECT_EQ(field->text(), QStringLiteral("kot"));
}

} // namespace
