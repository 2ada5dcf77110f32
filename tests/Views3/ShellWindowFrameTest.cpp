#include "Views3/ShellWindow3.h"
#include "support/FakeAccessibility.h"
#include "support/ShellHarness.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

class ShellWindowFrameTest : public ::testing::Test
{
protected:
    ShellWindowFrameTest() { shell.completeOnboarding(); }

    std::optional<QRect> remembered() const
    {
        const auto value = shell.settings->value(ShellWindow3::frameKey);
        return value ? std::optional<QRect>(value->toRect()) : std::nullopt;
    }

    std::shared_ptr<FakeAccessibility> accessibility = [] {
        auto still = std::make_shared<FakeAccessibility>();
        still->reduce = true;
        return still;
    }();
    Platform::ScopedSeam<Platform::Accessibility> motion { accessibility };
    ShellHarness shell;
    std::unique_ptr<AppState> app = shell.makeState();
};

} // namespace

TEST_F(ShellWindowFrameTest, ASecondStartOpensAtTheFrameTheWindowLastHad)
{
    const QRect moved(140, 96, 1300, 830);
    {
        ShellWindow3 first(*app);
        EXPECT_EQ(first.size(), QSize(1280, 820)) << "nothing remembered yet";
        EXPECT_FALSE(remembered()) << "a window never shown has no frame to keep";
        first.show();
        first.setGeometry(moved);
        QCoreApplication::processEvents();
        ASSERT_EQ(first.geometry(), moved);
        EXPECT_EQ(remembered(), moved);

        // A maximised window comes back at its normal frame.
        first.showMaximized();
        QCoreApplication::processEvents();
        EXPECT_EQ(remembered(), moved);
    }
    ShellWindow3 second(*app);
    EXPECT_EQ(second.geometry(), moved);
}

TEST_F(ShellWindowFrameTest, AStoredValueThatIsNoFrameIsIgnored)
{
    for (const QVariant& stored : { QVariant(QStringLiteral("banana")), QVariant(QRect()) }) {
        shell.settings->setValue(ShellWindow3::frameKey, stored);
        ShellWindow3 window(*app);
        EXPECT_EQ(window.size(), QSize(1280, 820)) << stored.toString().toStdString();
    }
}

// Placed by the program and never moved, the window's frame was not kept (only a move or a
// resize wrote it), and a window given no place opened where the window manager put it, at
// the top left. It opens centred, and its frame is kept on closing and on quitting.
TEST_F(ShellWindowFrameTest, AFrameNeverMovedIsKeptOnCloseAndOnQuitAndANewOneOpensCentred)
{
    const QRect visible = QGuiApplication::primaryScreen()->availableGeometry();
    {
        ShellWindow3 first(*app);
        EXPECT_EQ(first.size(), QSize(1280, 820));
        EXPECT_EQ(first.x(), visible.x() + std::max(0, (visible.width() - 1280) / 2));
        EXPECT_EQ(first.y(), visible.y() + std::max(0, (visible.height() - 820) / 2));
    }
    const QRect placed(200, 120, 1100, 760);
    for (const bool quit : { false, true }) {
        shell.settings->remove(ShellWindow3::frameKey);
        {
            ShellWindow3 window(*app);
            window.show();
            QCoreApplication::processEvents();
            shell.settings->remove(ShellWindow3::frameKey);
            // As a preparation places it while hidden: no move of a shown window follows.
            window.hide();
            window.setGeometry(placed);
            window.show();
            QCoreApplication::processEvents();
            shell.settings->remove(ShellWindow3::frameKey);
            if (quit)
                QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection);
            else
                window.close();
            EXPECT_EQ(remembered(), placed) << (quit ? "quit" : "closed");
        }
        ShellWindow3 next(*app);
        EXPECT_EQ(next.geometry(), placed) << (quit ? "quit" : "closed");
    }
}
