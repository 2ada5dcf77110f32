#include "App/SpaceScanStore.h"
#include "DesignSystem3/Overlays/OVInstantTooltipBinding.h"
#include "Models/ScanState.h"
#include "SidebarFixture.h"
#include "Views3/SidebarDiskWidget3.h"

#include "Views3/Screens/ScreenCatalog.h"
#include "support/PaintCounter.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace
{

// A sidebar on its own at the heights the window can give it.
class SidebarLayoutTest : public SidebarFixture
{
protected:
    SidebarLayoutTest() { accessibility->reduce = true; }

    void showAt(int height)
    {
        sidebar.resize(250, height);
        sidebar.show();
        QCoreApplication::processEvents();
    }
};

TEST_F(SidebarLayoutTest, ScrollBarShowsOnlyWhenTheEntriesDoNotFitAndCoversNoEntry)
{
    // A window 1000 high leaves 930 for the column, room for every entry; the minimum
    // window (700) leaves 630, too little.
    showAt(930);
    QScrollBar* indicator = sidebar.scrollIndicator();
    QScrollArea* entries = sidebar.entryScroller();
    EXPECT_FALSE(indicator->isVisible()) << "viewport " << entries->viewport()->height()
                                         << " content " << entries->widget()->sizeHint().height();
    EXPECT_EQ(entries->viewport()->width(), entries->width()) << "no width goes to a bar";

    showAt(630);
    ASSERT_TRUE(indicator->isVisible());
    EXPECT_GT(indicator->maximum(), 0);
    EXPECT_LE(indicator->width(), 4);
    for (const bool collapsed : { false, true }) {
        sidebar.setCollapsed(collapsed);
        QCoreApplication::processEvents();
        const QRect entry(sidebar.button(OV3Screen::junk)->mapTo(&sidebar, QPoint()),
            sidebar.button(OV3Screen::junk)->size());
        EXPECT_FALSE(indicator->geometry().intersects(entry)) << "collapsed " << collapsed;
        EXPECT_LE(indicator->geometry().right(), sidebar.width() - 1);
    }

    // Our bar and the area's hidden one move together.
    indicator->setValue(indicator->maximum());
    EXPECT_EQ(entries->verticalScrollBar()->value(), indicator->maximum());
}

// The window's default height (820), a screen's full height (850) and the minimum window
// (710) leave the column 740, 770 and 630 points: too little for every entry. The list then
// ends through an entry, so that it plainly goes on, with its arrow below; a list cut between
// two entries looked like its end and hid the entries below it. Where every entry fits, none
// is cut.
TEST_F(SidebarLayoutTest, AListThatDoesNotFitEndsThroughAnEntryAboveItsArrow)
{
    QScrollArea* entries = sidebar.entryScroller();
    const auto shownPart = [&](OV3SidebarItem item) {
        SidebarButton3* entry = sidebar.button(item.screen);
        const QRect inViewport(entry->mapTo(entries->viewport(), QPoint()), entry->size());
        return double(inViewport.intersected(entries->viewport()->rect()).height())
            / entry->height();
    };
    QList<OV3SidebarItem> listed = Sidebar3::homeEntry() + Sidebar3::toolEntries()
        + ScreenCatalog::sidebarSection(OV3SidebarSection::analysis);
    for (const int height : { 740, 770, 630 }) {
        SCOPED_TRACE(height);
        showAt(height);
        // The cut takes the layout a few passes of its own.
        for (int pass = 0; pass < 5; ++pass)
            QCoreApplication::processEvents();
        ASSERT_TRUE(sidebar.scrollIndicator()->isVisible()) << "every entry fits";
        EXPECT_TRUE(sidebar.moreBelowHint()->isVisible());
        int cut = 0;
        bool hiddenSeen = false;
        for (const OV3SidebarItem& item : listed) {
            const double part = shownPart(item);
            if (part <= 0) {
                hiddenSeen = true;
                continue;
            }
            EXPECT_FALSE(hiddenSeen) << "an entry in view below a hidden one";
            if (part < 1) {
                ++cut;
                // Through the entry's name, not below it: three quarters of an entry show
                // the whole name and read as a whole entry.
                EXPECT_GE(part, 0.4) << item.label().toStdString();
                EXPECT_LE(part, 0.65) << item.label().toStdString();
            }
        }
        EXPECT_EQ(cut, 1) << "the list's edge runs through one entry";
        const QRect below(
            sidebar.moreBelowHint()->mapTo(&sidebar, QPoint()), sidebar.moreBelowHint()->size());
        const QRect region(
            entries->viewport()->mapTo(&sidebar, QPoint()), entries->viewport()->size());
        EXPECT_GE(below.top(), region.bottom()) << "the arrow lies over an entry";
    }

    showAt(930);
    for (const OV3SidebarItem& item : listed)
        EXPECT_EQ(shownPart(item), 1.0) << item.label().toStdString();
}

TEST_F(SidebarLayoutTest, EntriesAndTheDiskWidgetCarryTheirHoverHelp)
{
    const struct {
        OV3Screen screen;
        QString title;
    } cases[] = {
        { OV3Screen::welcome, QStringLiteral("Mój Mac") },
        { OV3Screen::junk, QStringLiteral("Niepotrzebne pliki") },
        { OV3Screen::settings, QStringLiteral("Ustawienia") },
    };
    for (const auto& c : cases) {
        SidebarButton3* entry = sidebar.button(c.screen);
        ASSERT_NE(entry, nullptr);
        const OVInstantTooltipSource& help = entry->tooltip()->source();
        EXPECT_EQ(help.title(), c.title);
        EXPECT_EQ(help.message(), std::optional<QString>(entry->tooltipText()));
        EXPECT_EQ(help.preferredWidth(), 300);
        EXPECT_EQ(entry->accessibleDescription(), entry->tooltipText())
            << "the hint is the help text alone";
    }
    EXPECT_EQ(sidebar.button(OV3Screen::settings)->tooltipText(),
        QStringLiteral("Uruchamianie przy logowaniu, aktualizacje i pomoc."));
    const OVInstantTooltipSource& disk = sidebar.diskWidget()->tooltip()->source();
    EXPECT_EQ(disk.title(), QStringLiteral("Miejsce na dysku"));
    EXPECT_EQ(disk.message(),
        std::optional<QString>(
            QStringLiteral("Kliknij, aby zobaczyć, które foldery zajmują najwięcej miejsca.")));
    EXPECT_EQ(disk.preferredWidth(), 320);
}

} // namespace

// The disk is read every few seconds and its free bytes move all the time: the box is drawn
// again only when its figures, its bar or the bar's colour change, and then only there.
TEST_F(SidebarLayoutTest, TheDiskBoxDrawsAgainOnlyWhenWhatItShowsChanges)
{
    constexpr qint64 gb = 1'000'000'000;
    ScanState& scan = app->spaceScan().state();
    scan.setDiskFigures(500 * gb, 200 * gb, 300 * gb);
    showAt(930);
    SidebarDiskWidget3* disk = sidebar.diskWidget();
    const QString shown = disk->accessibleName();
    const struct {
        const char* name;
        qint64 free;
        bool drawn;
    } cases[] = {
        { "a few bytes freed", 300 * gb + 4096, false },
        { "a few megabytes taken", 300 * gb - 3'000'000, false },
        { "ten gigabytes freed", 310 * gb, true },
    };
    for (const auto& c : cases) {
        PaintCounter paints;
        paints.watch(disk);
        PaintedRegions painted(disk);
        scan.setDiskFigures(500 * gb, 500 * gb - c.free, c.free);
        QCoreApplication::processEvents();
        EXPECT_EQ(paints.count > 0, c.drawn) << c.name;
        // The title over the bar shows the same whatever the figures.
        EXPECT_FALSE(painted.united().intersects(QRect(0, 11, disk->width(), 3))) << c.name;
        EXPECT_EQ(disk->accessibleName() != shown, c.drawn) << c.name;
        EXPECT_EQ(
            disk->accessibleName(), QStringLiteral("Dysk Macintosh HD, ") + disk->figuresText())
            << c.name;
    }
}
