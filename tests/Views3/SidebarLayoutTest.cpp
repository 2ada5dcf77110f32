#include "DesignSystem3/Overlays/OVInstantTooltipBinding.h"
#include "SidebarFixture.h"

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
