/*
 * Checks the sidebar through the keyboard: keys go to its window, and the tests look at which
 * entry then has the focus, which screen the application state names, and what a focused entry
 * paints. The window has to be shown and active before a key is sent, because Qt gives widgets the
 * keyboard focus only in an active window.
 */
#include "SidebarFixture.h"

#include <QApplication>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

// The sidebar in a window of the minimum height, where its entries scroll, and the keys as
// the user types them: through the window, to whatever has the focus.
class SidebarKeyboardTest : public SidebarFixture
{
protected:
    void SetUp() override
    {
        accessibility->reduce = true;
        sidebar.resize(250, 630);
        sidebar.show();
        sidebar.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sidebar));
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        // Sent to the native window, which exists once the sidebar is shown, so Qt itself picks
        // the receiver; a key sent to a widget would skip that choice.
        QTest::keyClick(sidebar.windowHandle(), key, modifiers);
        QCoreApplication::processEvents();
    }

    QList<OV3Screen> order() const
    {
        QList<OV3Screen> screens;
        // Screens without a button are left out, so callers can use button() on each result
        // unchecked.
        for (const auto& entries : { Sidebar3::homeEntry(), Sidebar3::toolEntries() })
            for (const OV3SidebarItem& item : entries)
                if (sidebar.button(item.screen))
                    screens << item.screen;
        return screens;
    }
};

TEST_F(SidebarKeyboardTest, TabReachesEveryEntryInReadingOrderAndBringsItIntoView)
{
    const QList<OV3Screen> screens = order();
    ASSERT_GT(screens.size(), 8);
    sidebar.button(screens.first())->setFocus(Qt::TabFocusReason);
    const QWidget* viewport = sidebar.entryScroller()->viewport();
    for (qsizetype i = 1; i < screens.size(); ++i) {
        press(Qt::Key_Tab);
        SidebarButton3* entry = sidebar.button(screens.at(i));
        ASSERT_EQ(QApplication::focusWidget(), entry) << "entry " << i;
        const QRect shown(entry->mapTo(viewport, QPoint()), entry->size());
        EXPECT_TRUE(viewport->rect().contains(shown))
            << entry->item().label().toStdString() << " is out of sight";
    }
    // The loop left the focus on the last entry, so one step back is index size - 2.
    press(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), sidebar.button(screens.at(screens.size() - 2)));
}

TEST_F(SidebarKeyboardTest, SpaceAndReturnOpenTheFocusedEntry)
{
    const struct {
        OV3Screen screen;
        Qt::Key key;
    } cases[] = { { OV3Screen::junk, Qt::Key_Space }, { OV3Screen::large, Qt::Key_Return } };
    for (const auto& c : cases) {
        sidebar.button(c.screen)->setFocus(Qt::TabFocusReason);
        press(c.key);
        EXPECT_EQ(app->screen3(), c.screen);
    }
}

TEST_F(SidebarKeyboardTest, TheFocusedEntryDrawsItsRing)
{
    SidebarButton3* entry = sidebar.button(OV3Screen::dup);
    // Focus rests on another entry first, so the first picture has no ring.
    sidebar.button(OV3Screen::junk)->setFocus(Qt::TabFocusReason);
    const QImage still = entry->grab().toImage();
    entry->setFocus(Qt::TabFocusReason);
    const QImage focused = entry->grab().toImage();
    ASSERT_EQ(still.size(), focused.size());
    // The ring runs along the entry's edge: most of its top row changes.
    const int ratio = int(still.devicePixelRatio());
    int changed = 0;
    // The images are in device pixels: at a ratio of 2, the row one point down is row 2.
    for (int x = 0; x < still.width(); ++x)
        changed += still.pixel(x, 1 * ratio) != focused.pixel(x, 1 * ratio);
    EXPECT_GT(changed, still.width() / 2);
}

} // namespace
