/*
 * Runs the action on a live state and checks that it counts as an ordinary navigation: the screen
 * changes, the previous one is remembered and a log line is written.
 */
#include "App/SafeCleanAction.h"

#include "App/AppState.h"
#include "support/ShellHarness.h"

#include <gtest/gtest.h>

namespace
{

TEST(SafeCleanActionTest, OpensTheJunkScreenAsANavigation)
{
    ShellHarness shell;
    const auto app = shell.makeState();
    app->go(OV3Screen::results);
    const SafeCleanAction action { *app };
    action.run();
    EXPECT_EQ(app->screen3(), OV3Screen::junk);
    EXPECT_EQ(app->previousScreen(), OV3Screen::results);
    EXPECT_EQ(shell.logLines(QStringLiteral("nav")),
        (QStringList { "go: welcome -> results", "go: results -> junk" }));
}

} // namespace
