/*
 * Checks the release-notes sheet: what it builds from a release, how it scrolls, and which
 * callbacks its dismissal runs. sheetFor() opens a sheet on a release and wires its two callbacks
 * to the counters in Calls. One callback answers the buttons, while the other runs when the sheet
 * is destroyed, so a test reads the second counter after letting the sheet go. The tint colours
 * are checked without a sheet.
 */
#include "Views3/Screens/Updates/WhatsNewView.h"
#include "Views3/Screens/Updates/WhatsNewTile.h"

#include "DesignSystem/OVComponents/OVBadge.h"
#include "DesignSystem/OVComponents/OVButton.h"
#include "DesignSystem/OVComponents/OVModal.h"
#include "DesignSystem/OVDesignTokens.h"
#include "DesignSystem3/Controls/OV3ScrollIndicator.h"
#include "DesignSystem3/Surfaces/OV3SymbolButton.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

struct Calls {
    int closed = 0;
    int seen = 0;
};

// The callbacks hold a reference to calls, and one of them runs as the view is destroyed. Calls
// must therefore be declared before the view, so that it is destroyed after it.
std::unique_ptr<WhatsNewView> sheetFor(const WhatsNewRelease& release, Calls& calls)
{
    auto view = std::make_unique<WhatsNewView>(
        release, [&calls] { ++calls.closed; }, [&calls] { ++calls.seen; });
    view->show();
    QApplication::processEvents();
    return view;
}

// Follows the order of the tiles as children of the view, so comparing the list checks their
// sequence as well as their number. Each tile must have an item-title block.
QStringList titlesOf(const WhatsNewView& view)
{
    QStringList titles;
    for (auto* tile : view.findChildren<WhatsNewTile*>())
        titles << tile->findChild<OV3TextBlock*>(QStringLiteral("item-title"))->text();
    return titles;
}

TEST(WhatsNewViewTest, ShowsTheReleaseBadgeHeadlineAndOneTilePerItemInOrder)
{
    // The release must stay in WhatsNewContent under this number, as the result is dereferenced at
    // once and the texts below are its own.
    const WhatsNewRelease release = *WhatsNewContent::release(QStringLiteral("3.4.9"));
    Calls calls;
    auto view = sheetFor(release, calls);
    EXPECT_EQ(view->size(), QSize(560, 620));
    EXPECT_EQ(view->frame()->title(), QStringLiteral("Co nowego"));
    EXPECT_EQ(view->findChild<OVBadge*>(QStringLiteral("version-badge"))->accessibleName(),
        QStringLiteral("Wersja 3.4.9"));
    EXPECT_EQ(view->findChild<OV3TextBlock*>(QStringLiteral("headline"))->text(),
        QStringLiteral("Aktualizacja nie zostawia już śmieci"));
    EXPECT_EQ(titlesOf(*view),
        (QStringList { QStringLiteral("Koniec z kopiami w Koszu"),
            QStringLiteral("Sprzątamy też po poprzednich wersjach"),
            QStringLiteral("„Pokaż w Finderze” widoczne przy folderach") }));
    EXPECT_EQ(view->doneButton()->text(), QStringLiteral("Świetnie, do dzieła"));
    Screenshots::grab(*view, QStringLiteral("whats-new-3.4.9"));
}

TEST(WhatsNewViewTest, AReleaseWithoutItemsShowsOnlyItsHeader)
{
    Calls calls;
    auto view = sheetFor({ QStringLiteral("9.9"), QStringLiteral("Nic nowego"), {} }, calls);
    EXPECT_TRUE(view->findChildren<WhatsNewTile*>().isEmpty());
    EXPECT_TRUE(view->findChild<OV3TextBlock*>(QStringLiteral("headline"))->isVisible());
    // The indicator exists even here; it stays hidden because there is nothing to scroll.
    EXPECT_FALSE(view->findChild<OV3ScrollIndicator*>()->isVisible());
}

TEST(WhatsNewViewTest, LongNotesScrollWhileTheButtonStaysInView)
{
    WhatsNewRelease release { QStringLiteral("9.9"), QStringLiteral("Dużo zmian"), {} };
    // Twelve items, each with its sentence three times over, are meant to overflow the sheet's
    // fixed height.
    for (int i = 0; i < 12; ++i)
        release.items << WhatsNewItem { .icon = QStringLiteral("folder"),
            .title = QStringLiteral("Zmiana %1").arg(i),
            .detail = QStringLiteral("Zdanie, które zawija się na kilka wierszy, bo jest "
                                     "naprawdę długie i opisuje zmianę dokładnie. ")
                          .repeated(3) };
    Calls calls;
    auto view = sheetFor(release, calls);
    QScrollBar* bar = view->scrollArea()->verticalScrollBar();
    // If the notes fitted, the checks below would prove nothing about scrolling.
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_TRUE(view->findChild<OV3ScrollIndicator*>()->isVisible());
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    // The button's rectangle in the sheet's coordinates, to compare it with the sheet and with the
    // scroll area.
    const QRect button(
        view->doneButton()->mapTo(view.get(), QPoint(0, 0)), view->doneButton()->rect().size());
    EXPECT_TRUE(view->rect().contains(button));
    // The right-hand side is the last pixel row of the scroll area: at y 100 and height 400 that
    // is 499, so the button must start at 500 or lower. This shows it lies below the scrolled
    // notes and is not part of them.
    EXPECT_GT(button.top(),
        view->scrollArea()->mapTo(view.get(), QPoint(0, 0)).y() + view->scrollArea()->height() - 1);
    Screenshots::grab(*view, QStringLiteral("whats-new-scrolled"));
}

TEST(WhatsNewViewTest, BothButtonsCloseAndAnyDismissalMarksTheNotesSeen)
{
    const WhatsNewRelease release = WhatsNewContent::releases().last();
    {
        Calls calls;
        auto view = sheetFor(release, calls);
        QTest::mouseClick(view->doneButton(), Qt::LeftButton);
        EXPECT_EQ(calls.closed, 1);
        // The click asks for closing but does not mark the notes seen; destroying the view on the
        // next line does.
        EXPECT_EQ(calls.seen, 0);
        view.reset();
        EXPECT_EQ(calls.seen, 1);
    }
    {
        Calls calls;
        auto view = sheetFor(release, calls);
        ASSERT_TRUE(view->frame()->closeButton());
        view->frame()->closeButton()->click();
        EXPECT_EQ(calls.closed, 1);
    }
    {
        // Replaced by another sheet: no button, still seen.
        Calls calls;
        // The temporary sheet is destroyed straight after it is shown, with no click in between.
        sheetFor(release, calls).reset();
        EXPECT_EQ(calls.closed, 0);
        EXPECT_EQ(calls.seen, 1);
    }
}

TEST(WhatsNewViewTest, TintKindsTakeTheirColours)
{
    // Blue is compared with a literal colour, the other tints with the design tokens they should
    // follow.
    const struct {
        WhatsNewTint tint;
        QColor colour;
    } cases[] = {
        { WhatsNewTint::blue, QColor(10, 132, 255) },
        { WhatsNewTint::accent, OVDesignTokens::Color::accent() },
        { WhatsNewTint::cyan, OVDesignTokens::Color::cyan() },
        { WhatsNewTint::success, OVDesignTokens::Color::success() },
        { WhatsNewTint::warning, OVDesignTokens::Color::warning() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(whatsNewTintColor(c.tint), c.colour) << int(c.tint);
    // The cases above would follow a changed token unnoticed, so two of the tokens are pinned to
    // their values here.
    EXPECT_EQ(OVDesignTokens::Color::accent(), QColor(67, 91, 250));
    EXPECT_EQ(OVDesignTokens::Color::warning(), QColor(245, 158, 11));
}

} // namespace
