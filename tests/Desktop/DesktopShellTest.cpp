// The shell's size rules as a window manager and a tray apply them to the real program.
#include "DesktopProgram.h"
#include "XDesktop.h"
#include "support/Screenshots.h"
#include "support/TestEnvironment.h"

#include "Views3/MenuBarPanel3.h"
#include "Views3/ShellWindow3.h"
#include "Views3/WindowGeometry.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <gtest/gtest.h>

namespace
{

class DesktopShellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // run-under-x --wm --tray starts both; without them nothing here means anything.
        ASSERT_TRUE(XDesktop::windowManagerRunning()) << "no window manager on this display";
        ASSERT_TRUE(XDesktop::trayRunning()) << "no tray on this display";
    }

    // The launch's preparation of the window has run once it has noted the first sizing.
    static bool prepared()
    {
        QFile file(TestEnvironment::home() + QStringLiteral("/.config/Orvelune/Zorbelin.ini"));
        return file.open(QIODevice::ReadOnly)
            && file.readAll().contains("orvelune.windowSizedOnce=true");
    }

    static QImage screen(const QRect& area = {})
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        const QRect wanted = area.isEmpty() ? screen->geometry() : area;
        return screen->grabWindow(0, wanted.x(), wanted.y(), wanted.width(), wanted.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    DesktopProgram program;
};

// The window manager lets the user drag the window down to the size it asks for at least:
// the root content's minimum with the window's resize border, never the screen's smaller
// bound, which would cut every screen on the right and at the bottom.
TEST_F(DesktopShellTest, TheWindowCannotBeMadeSmallerThanItsContent)
{
    DesktopProgram::writeSettings();
    ASSERT_TRUE(program.start());
    const QString window = program.waitForMainWindow();
    ASSERT_FALSE(window.isEmpty()) << "the main window never mapped";
    ASSERT_TRUE(DesktopProgram::waitUntil(prepared)) << "the window was never prepared";
    const QRect before = XDesktop::geometry(window);

    const QSize border(2 * ShellWindow3::resizeMargin, 2 * ShellWindow3::resizeMargin);
    const QSize least = ShellWindow3::rootContentMinimum + border;
    const QSize asked = XDesktop::minimumSize(window);
    EXPECT_GE(asked.width(), least.width()) << "minimum asked of the window manager";
    EXPECT_GE(asked.height(), least.height()) << "minimum asked of the window manager";

    XDesktop::resize(window, QSize(900, 560));
    ASSERT_TRUE(DesktopProgram::waitUntil([&] {
        return XDesktop::geometry(window).size() != before.size();
    })) << "the window manager never resized the window";
    const QRect smallest = XDesktop::geometry(window);
    EXPECT_GE(smallest.width(), least.width());
    EXPECT_GE(smallest.height(), least.height());
    Screenshots::save(screen(), QStringLiteral("desktop-window-at-its-minimum"));
}

// A first start mapped the window at its built-in 1280×820 in the corner, then moved it to its
// centred first-launch frame, with an unpainted strip while it grew: it maps once, where and
// as large as the launch places it.
TEST_F(DesktopShellTest, AFirstStartMapsTheWindowOnceAtItsCentredFirstLaunchFrame)
{
    DesktopProgram::writeSettings();
    ASSERT_TRUE(program.start());
    const QString window = program.waitForMainWindow();
    ASSERT_FALSE(window.isEmpty()) << "the main window never mapped";
    const QRect mapped = XDesktop::geometry(window);
    ASSERT_TRUE(DesktopProgram::waitUntil(prepared)) << "the window was never prepared";

    const QRect expected
        = WindowGeometry::firstLaunchFrame(QGuiApplication::primaryScreen()->availableGeometry())
              .toRect();
    EXPECT_EQ(mapped.size(), expected.size()) << "mapped first at another size";
    EXPECT_LE((mapped.center() - expected.center()).manhattanLength(), 2)
        << "mapped first away from the centre";
    Screenshots::save(screen(), QStringLiteral("desktop-first-start-window"));
}

// With the menu-bar temperatures on, the program starts with its status item already in the
// tray. The tray's window is an icon of the tray's height, not the main window's minimum
// stretched into an empty strip; its symbol stands out from the panel; a click opens the
// panel beside it.
TEST_F(DesktopShellTest, AfterARestartTheTrayIconIsAnIconBesideWhichItsPanelOpens)
{
    DesktopProgram::writeSettings({ QStringLiteral("orvelune.menuBarTemps=true") });
    ASSERT_TRUE(program.start());
    ASSERT_FALSE(program.waitForMainWindow().isEmpty()) << "the main window never mapped";
    ASSERT_TRUE(DesktopProgram::waitUntil(prepared)) << "the window was never prepared";

    // The icon and the tray's panel around it, once the tray has laid them out.
    const auto icon = [] {
        std::optional<QRect> found;
        QRect tray;
        for (const XDesktop::Window& each : XDesktop::tree()) {
            if (each.name == QStringLiteral("panel")
                && each.classes.contains(QStringLiteral("trayer")))
                tray = each.frame;
            if (each.classes.contains(QStringLiteral("Zorbelin"))
                && each.inside(QStringLiteral("trayer")))
                found = each.frame;
        }
        return found && tray.contains(*found) ? found : std::nullopt;
    };
    std::optional<QRect> placed;
    ASSERT_TRUE(DesktopProgram::waitUntil([&] {
        const std::optional<QRect> now = icon();
        const bool settled = now && now == placed;
        placed = now;
        return settled;
    })) << "no icon came into the tray";
    // A click that comes while the tray still places the icon may meet nothing; the next
    // one is the user's second try.
    QString panel;
    for (int attempt = 0; attempt < 4 && panel.isEmpty(); ++attempt) {
        XDesktop::click(icon().value_or(*placed).center());
        DesktopProgram::waitUntil(
            [&] {
                for (const QString& id : XDesktop::visibleWindowsOf(program.pid())) {
                    if (XDesktop::geometry(id).width() == MenuBarPanel3::panelWidth)
                        panel = id;
                }
                return !panel.isEmpty();
            },
            10000);
    }
    ASSERT_FALSE(panel.isEmpty()) << "a click on the icon opened no panel";
    const QRect opened = XDesktop::geometry(panel);
    Screenshots::save(screen(), QStringLiteral("desktop-tray-icon-and-its-panel"));

    // Read again now that the panel is open: by then every resize of the launch has reached
    // the tray.
    const QRect shown = icon().value_or(QRect());
    EXPECT_LE(shown.width(), 2 * shown.height()) << "the icon is a strip " << shown.width();
    EXPECT_LE(shown.height(), 48);
    EXPECT_LE(std::abs(opened.center().x() - shown.center().x()), opened.width() / 2)
        << "the panel opened away from the icon";
    EXPECT_LE(std::abs(opened.top() - shown.bottom()), 40) << "the panel opened away from the icon";

    // The panel's own colour is what the tray shows around the icon; the symbol must differ
    // from it clearly in some of the icon's pixels.
    const QImage pixels = screen(shown.adjusted(-1, 0, 1, 0));
    ASSERT_FALSE(pixels.isNull());
    const QColor panelColour = pixels.pixelColor(0, pixels.height() / 2);
    int standing = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            const QColor c = pixels.pixelColor(x, y);
            const int difference = std::max(
                { std::abs(c.red() - panelColour.red()), std::abs(c.green() - panelColour.green()),
                    std::abs(c.blue() - panelColour.blue()) });
            standing += difference > 100 ? 1 : 0;
        }
    }
    EXPECT_GE(standing, 12) << "the symbol hardly shows on the panel's colour "
                            << panelColour.name().toStdString();
}

} // namespace
