#include "Platform/Workspace.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

TEST(LinuxWorkspace, ListsQtsScreensWithThePrimaryFirstAndNoForeignApplications)
{
    Platform::LinuxWorkspace workspace;
    const auto screens = workspace.screens();
    ASSERT_EQ(screens.size(), QGuiApplication::screens().size());
    ASSERT_FALSE(screens.isEmpty());
    const QScreen* primary = QGuiApplication::primaryScreen();
    EXPECT_EQ(screens.first().frame, QRectF(primary->geometry()));
    EXPECT_EQ(screens.first().visibleFrame, QRectF(primary->availableGeometry()));

    // Nothing on Linux names the application in front or shows other programs' windows.
    EXPECT_EQ(workspace.frontmostApplication(), std::nullopt);
    EXPECT_TRUE(workspace.runningApplications().isEmpty());
    EXPECT_FALSE(workspace.onScreenWindows().isValid());
}
