/*
 * Drives a removal confirmation on a minimal ListScreen subclass, once over a sheet host given
 * from outside and once with the host the screen makes for itself. The tests set the flag, call
 * follow(), then read what the host shows and what RemovalFlags recorded. The screen keeps only a
 * reference to the flags, so each test declares them before it; the first test does the same with
 * its host.
 */
#include "Views3/Screens/ListScreen.h"
#include "Views3/SheetHost3.h"

#include <QCoreApplication>
#include <QVBoxLayout>

#include <memory>

#include <gtest/gtest.h>

namespace
{

// The three calls a removal's confirmation makes on a list screen's state.
struct RemovalFlags {
    bool confirmDelete() const { return asked; }
    void setConfirmDelete(bool on) { asked = on; }
    void deleteSelected() { ++deletions; }

    bool asked = false;
    int deletions = 0;
    int appearances = 0;
};

class ListedItemsScreen : public ListScreen
{
public:
    ListedItemsScreen(RemovalFlags& flags, SheetHost3* sheets)
        : ListScreen(nullptr, sheets, QStringLiteral("listed-confirm"), nullptr)
        , flags_(flags)
    {
        auto* column = new QVBoxLayout(this);
        column->addWidget(new QWidget);
        // Called after the column has its widget: the second test expects the screen's own host to
        // be the last widget among the children, above the rest.
        hostSheets();
    }

    RemovalFlags& state() const { return flags_; }
    void follow()
    {
        followRemovalConfirmation<ListedItemsScreen>(this, [](ListedItemsScreen& screen) {
            return OVConfirmCopy::make(screen.state().deletions + 1, 1000, false, false);
        });
    }

protected:
    void appeared() override { ++flags_.appearances; }

private:
    RemovalFlags& flags_;
};

TEST(ListScreenTest, TheConfirmationFollowsTheFlagAndLeavesNothingInAHostThatOutlivesTheScreen)
{
    SheetHost3 host;
    host.resize(800, 600);
    RemovalFlags flags;
    auto screen = std::make_unique<ListedItemsScreen>(flags, &host);
    EXPECT_EQ(screen->sheets(), &host);

    flags.asked = true;
    screen->follow();
    EXPECT_EQ(host.currentSlot(), QStringLiteral("listed-confirm"));
    // Dismissed by the host (Escape), the screen's flag goes down and nothing is removed.
    host.dismissCurrent();
    EXPECT_FALSE(flags.asked);
    EXPECT_EQ(flags.deletions, 0);
    // Following again with the flag down must not bring the dismissed sheet back.
    screen->follow();
    EXPECT_TRUE(host.currentSlot().isEmpty());

    flags.asked = true;
    screen->follow();
    ASSERT_EQ(host.currentSlot(), QStringLiteral("listed-confirm"));
    // Destroyed with its sheet still up. The host lives on, so its slot and sheet must both be
    // emptied without counting a deletion.
    screen.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(host.currentSlot().isEmpty());
    EXPECT_EQ(host.currentSheet(), nullptr);
    EXPECT_EQ(flags.deletions, 0);
}

TEST(ListScreenTest, WithoutAHostTheScreenLaysItsOwnOverItselfAndAppearsOnce)
{
    RemovalFlags flags;
    ListedItemsScreen screen(flags, nullptr);
    ASSERT_NE(screen.sheets(), nullptr);
    EXPECT_EQ(screen.sheets()->parentWidget(), &screen);
    // Made after the screen's own widgets, so it is stacked above them.
    QWidget* last = nullptr;
    for (QObject* child : screen.children())
        if (auto* widget = qobject_cast<QWidget*>(child))
            last = widget;
    EXPECT_EQ(last, screen.sheets());

    EXPECT_EQ(flags.appearances, 0);
    screen.show();
    screen.hide();
    screen.show();
    EXPECT_EQ(flags.appearances, 1);
}

} // namespace
