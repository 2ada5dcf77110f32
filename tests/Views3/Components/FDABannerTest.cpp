/*
 * Shows a banner 640 wide with a message too long for one line, clicks its button, then checks
 * that the message wraps, nothing is cut and the two don't overlap.
 */
#include "Views3/Components/FDABanner.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "support/NothingCut.h"
#include "support/Screenshots.h"

#include <QTest>

#include <gtest/gtest.h>

namespace
{

TEST(FDABannerTest, TheButtonRunsTheHostsActionAndALongMessageWrapsBesideIt)
{
    int requests = 0;
    const QString longMessage = QStringLiteral(
        "Bez pełnego dostępu skan pominie pamięci podręczne Safari, Wiadomości i część folderów "
        "systemowych, więc wynik będzie mniejszy niż w rzeczywistości.");
    FDABanner banner(longMessage, [&requests] { ++requests; });
    // The height has to come from heightForWidth, as the wrapped message decides how tall the
    // banner must be at this width.
    banner.resize(640, banner.heightForWidth(640));
    banner.show();
    QCoreApplication::processEvents();
    Screenshots::grab(banner, QStringLiteral("fda-banner"));

    QTest::mouseClick(banner.grantButton(), Qt::LeftButton);
    EXPECT_EQ(requests, 1);

    OV3TextBlock* message = nullptr;
    // Picks the message by its text, since the banner may hold other text blocks.
    for (OV3TextBlock* text : banner.findChildren<OV3TextBlock*>())
        if (text->text() == longMessage)
            message = text;
    ASSERT_NE(message, nullptr);
    EXPECT_GT(message->lines().size(), 1);
    expectNothingCut(banner);
    // The button keeps its natural width at the trailing edge.
    QWidget* button = banner.grantButton();
    EXPECT_EQ(button->width(), button->sizeHint().width());
    // At 640 wide the button ends at x = 622, 18 short of the banner's edge.
    EXPECT_EQ(button->mapTo(&banner, QPoint(button->width(), 0)).x(), banner.width() - 18);
    EXPECT_LT(message->mapTo(&banner, QPoint(message->width(), 0)).x(),
        button->mapTo(&banner, QPoint()).x());
}

} // namespace
