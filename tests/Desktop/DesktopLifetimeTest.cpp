// How the real program ends on SIGTERM once a window manager has mapped its window: the
// quit must not be turned down by the window, which only hides when asked to close, while
// other windows of the program are on screen (a hover's help bubble, the tray's icon).
#include "DesktopProgram.h"
#include "XDesktop.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace
{

TEST(DesktopLifetimeTest, EveryFirstSigtermEndsTheProgramOnceItsWindowIsMapped)
{
    ASSERT_TRUE(XDesktop::windowManagerRunning()) << "no window manager on this display";
    ASSERT_TRUE(XDesktop::trayRunning()) << "no tray on this display";
    // At once, while the launch still prepares the window, and after it has settled; the
    // moments are counted from the window's mapping.
    const int moments[] = { 0, 100, 200, 400, 800, 1200, 2000 };
    int rounds = 0;
    int survived = 0;
    for (const bool trayIcon : { false, true }) {
        DesktopProgram::writeSettings(trayIcon
                ? QStringList { QStringLiteral("orvelune.menuBarTemps=true") }
                : QStringList {});
        for (const int moment : moments) {
            SCOPED_TRACE(testing::Message() << "tray icon " << trayIcon << ", " << moment << " ms");
            DesktopProgram program;
            ASSERT_TRUE(program.start());
            const QString window = program.waitForMainWindow();
            ASSERT_FALSE(window.isEmpty()) << "the main window never mapped";
            // The pointer rests on a sidebar entry, as a user's hand does, so its help comes up
            // in a window of its own after a moment.
            const QRect frame = XDesktop::geometry(window);
            XDesktop::movePointer(frame.topLeft() + QPoint(130, 200));
            QElapsedTimer since;
            since.start();
            DesktopProgram::waitUntil([&] { return since.elapsed() >= moment; }, moment + 1000);
            ASSERT_EQ(program.process().state(), QProcess::Running);

            ++rounds;
            if (!program.terminate()) {
                ++survived;
                continue;
            }
            EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(program.process().exitCode(), 0);
        }
    }
    EXPECT_EQ(survived, 0) << "of " << rounds << " first SIGTERMs the program outlived";
}

} // namespace
