/*
 * Builds a screen head with none of its optional parts and then with all of them, and checks where
 * the parts stand. Both heads are sized by hand from their own height for a width, shown, and
 * given a turn of the event loop before any position is read.
 */
#include "DesignSystem3/Graphics/OV3BrandLogo.h"
#include "DesignSystem3/Surfaces/OV3ScreenHead.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace
{

// Long enough to need more than one line in the 480-point head below.
const QString kSubtitle = QStringLiteral(
    "Bez pełnego dostępu do dysku część folderów biblioteki pozostaje zamknięta, więc wynik "
    "skanowania będzie mniejszy niż to, co naprawdę zajmuje miejsce na tym Macu.");

} // namespace

TEST(ScreenHeadTest, PartsAppearOnlyWhenGivenAndTheEyebrowIsUpperCase)
{
    OV3ScreenHead bare(std::nullopt, QStringLiteral("Śmieci"), std::nullopt, false);
    EXPECT_FALSE(bare.eyebrowText());
    EXPECT_FALSE(bare.subtitleText());
    EXPECT_FALSE(bare.logo());
    bare.resize(600, bare.heightForWidth(600));
    bare.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(bare.titleText()->pos(), QPoint(0, 18)) << "the title starts the row";
    // 18 above the title and 6 below it; the missing subtitle adds no height.
    EXPECT_EQ(bare.height(), 18 + bare.titleText()->height() + 6);

    OV3ScreenHead full(
        QStringLiteral("moduł czyszczenia"), QStringLiteral("Śmieci"), kSubtitle, true);
    // The stored text itself is upper case, Polish letters included, not just its drawing.
    EXPECT_EQ(full.eyebrowText()->text(), QStringLiteral("MODUŁ CZYSZCZENIA"));
    ASSERT_TRUE(full.logo());
    EXPECT_EQ(full.logo()->sizeHint(), QSize(46, 46));
    full.resize(480, full.heightForWidth(480));
    full.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(full.eyebrowText()->x(), 46 + 14);
    // QRect::bottom() is the last row inside, so the 1 gives the first row below and the 10 is the
    // real gap.
    EXPECT_EQ(full.titleText()->y(), full.eyebrowText()->geometry().bottom() + 1 + 10);
    EXPECT_EQ(full.subtitleText()->y(), full.titleText()->geometry().bottom() + 1 + 6);
    EXPECT_GT(full.subtitleText()->lines().size(), 1) << "the subtitle wraps, never cut";
    EXPECT_FALSE(full.subtitleText()->isTruncated());
}
