#include "Views3/Components/ScreenHeadRow.h"

#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Focus/OV3FocusRing.h"
#include "Views3/Components/ScreenButton.h"
#include "support/Pixels.h"

#include <QCoreApplication>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

// A screen's lone trailing action ("Skanuj ponownie") sat in a group as narrow as itself, which
// cut its focus ring down to a line along its top: the ring shows on every side of it.
TEST(ScreenHeadRowTest, AnActionsFocusRingShowsOnEverySideOfIt)
{
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(40, 40, 40, 40);
    auto* row = new ScreenHeadRow(
        QStringLiteral("Sprzątanie"), QStringLiteral("Wyczyść ślady"), std::nullopt);
    OV3Button* action = screenButton(QStringLiteral("Skanuj ponownie"),
        QStringLiteral("arrow.clockwise"), OV3ButtonStyleKind::ghostSmall(), {});
    row->addActions({ action }, 0, 26);
    layout->addWidget(row);
    layout->addStretch();
    page.resize(700, 300);
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));

    action->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    const QImage on = Pixels::grab(page);
    action->clearFocus();
    QCoreApplication::processEvents();
    const QImage off = Pixels::grab(page);

    const QRect body(action->mapTo(&page, QPoint()), action->size());
    // The middle of the ring's stroke, off the body's edge.
    const int out = int(OV3FocusRing::kGap + OV3FocusRing::kWidth / 2);
    const QPoint centre = body.center();
    const struct {
        const char* side;
        QPoint at;
    } sides[] = {
        { "left", { body.left() - out, centre.y() } },
        { "right", { body.right() + out, centre.y() } },
        { "top", { centre.x(), body.top() - out } },
        { "bottom", { centre.x(), body.bottom() + out } },
    };
    for (const auto& side : sides)
        EXPECT_NE(on.pixelColor(side.at), off.pixelColor(side.at)) << side.side;
}
