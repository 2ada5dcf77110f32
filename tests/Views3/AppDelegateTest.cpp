#include "Views3/AppDelegate.h"
#include "support/FakeClock.h"
#include "support/FakeSystemLog.h"
#include "support/ScopedTestSettings.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;

namespace
{

const QString kGaveUp = QStringLiteral("[OVWindow] no main window available after launch");

class AppDelegateTest : public ::testing::Test
{
protected:
    AppDelegate::Steps recordingSteps()
    {
        AppDelegate::Steps steps;
        steps.installNotificationDelegate = [this] { calls << QStringLiteral("notifications"); };
        steps.startErrorReports = [this] { calls << QStringLiteral("error reports"); };
        steps.prewarmStartupOwners = [this] { calls << QStringLiteral("prewarm"); };
        steps.applyIcon = [this] { calls << QStringLiteral("icon"); };
        return steps;
    }

    int gaveUpLines() const
    {
        int count = 0;
        for (const auto& entry : log->entries())
            count += entry.line == kGaveUp ? 1 : 0;
        return count;
    }

    std::shared_ptr<FakeSystemLog> log = std::make_shared<FakeSystemLog>();
    Platform::ScopedSeam<Platform::SystemLog> logSeam { log };
    ScopedTestSettings settings;
    FakeClock clock;
    QStringList calls;
};

TEST_F(AppDelegateTest, LaunchStepsRunInOrderThenTheSearchWaitsAFewTenths)
{
    AppDelegate delegate(clock, recordingSteps());
    delegate.applicationDidFinishLaunching();
    EXPECT_EQ(calls, (QStringList { "notifications", "error reports", "prewarm", "icon" }));
    EXPECT_EQ(clock.pendingCount(), 1) << "the first search is scheduled, not run";
}

// Started at login the program promised a start without a window: the launch steps run, but
// nothing is brought up until the user asks for the window.
TEST_F(AppDelegateTest, AQuietLaunchRunsItsStepsAndShowsNoWindowUntilAsked)
{
    QWidget window;
    window.setWindowFlag(Qt::Window);
    AppDelegate delegate(clock, recordingSteps());
    delegate.applicationDidFinishLaunching(AppDelegate::Launch::quiet);
    EXPECT_EQ(calls, (QStringList { "notifications", "error reports", "prewarm", "icon" }));
    EXPECT_EQ(clock.pendingCount(), 0);
    clock.advance(10s);
    EXPECT_FALSE(window.isVisible());

    delegate.showMainWindow(0);
    clock.advance(150ms);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(AppDelegateTest, WithNoWindowElevenSearchesEndInOneSystemLogLine)
{
    if (!AppDelegate::mainWindows().isEmpty())
        GTEST_SKIP() << "another test left a window behind";
    AppDelegate delegate(clock, recordingSteps());
    delegate.showMainWindow(0);
    // 0.15 s, then ten retries 0.25 s apart: the last at 2.65 s.
    clock.advance(2649ms);
    EXPECT_EQ(gaveUpLines(), 0);
    EXPECT_EQ(clock.pendingCount(), 1);
    clock.advance(1ms);
    EXPECT_EQ(gaveUpLines(), 1);
    EXPECT_EQ(clock.pendingCount(), 0);
    clock.advance(10s);
    EXPECT_EQ(gaveUpLines(), 1);
}

TEST_F(AppDelegateTest, AWindowAppearingLateIsPreparedAtTheNextSearch)
{
    if (!AppDelegate::mainWindows().isEmpty())
        GTEST_SKIP() << "another test left a window behind";
    AppDelegate delegate(clock, recordingSteps());
    delegate.showMainWindow(0);
    clock.advance(150ms + 250ms + 250ms);
    // Dialogs, tool windows and tooltips never count as the main window.
    QWidget tool(nullptr, Qt::Tool);
    QWidget dialog(nullptr, Qt::Dialog);
    clock.advance(1ms);
    EXPECT_EQ(clock.pendingCount(), 1);

    QWidget window;
    window.setWindowTitle(QStringLiteral("bez tytułu"));
    window.resize(1100, 720);
    clock.advance(250ms);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Zorbelin"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(clock.pendingCount(), 0) << "no search follows a found window";
    EXPECT_EQ(gaveUpLines(), 0);
    ASSERT_FALSE(log->entries().empty());
    EXPECT_TRUE(log->entries().front().line.startsWith(
        QStringLiteral("[OVWindow] win title=bez tytułu frame=")));
    EXPECT_TRUE(settings->boolValue(AppDelegate::sizedOnceKey, false));
}

// The icon's picture is made in the sizes a window manager shows, each from the one before:
// a wide picture keeps its shape all the way down, a file that does not decode gives none.
TEST(AppDelegateIcon, PicturesComeLargestFirstAtTheWindowManagersSides)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QImage wide(1024, 512, QImage::Format_ARGB32);
    wide.fill(QColor(40, 90, 200));
    const QString widePath = folder.filePath(QStringLiteral("icon.png"));
    ASSERT_TRUE(wide.save(widePath));
    QList<QSize> sizes;
    for (const QImage& image : AppDelegate::windowIconImages(widePath)) {
        sizes << image.size();
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(40, 90, 200));
    }
    EXPECT_EQ(sizes,
        (QList<QSize> { { 256, 128 }, { 128, 64 }, { 64, 32 }, { 48, 24 }, { 32, 16 }, { 24, 12 },
            { 16, 8 } }));

    const QString broken = folder.filePath(QStringLiteral("logo.png"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG\r\n\x1a\n not a picture");
    file.close();
    EXPECT_TRUE(AppDelegate::windowIconImages(broken).isEmpty());
    EXPECT_TRUE(
        AppDelegate::windowIconImages(folder.filePath(QStringLiteral("none.png"))).isEmpty());
}

// A tray's icon is a window of its own that bypasses the window manager to be embedded in
// the tray. Found by the search, it took the main window's minimum size and was shown as a
// strip across the tray; only the window the user works in is prepared, and it keeps the
// minimum its content asks for.
TEST_F(AppDelegateTest, OnlyTheWindowTheUserWorksInIsPreparedAndItKeepsItsContentsMinimum)
{
    if (!AppDelegate::mainWindows().isEmpty())
        GTEST_SKIP() << "another test left a window behind";
    QWidget trayIcon(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    trayIcon.setMinimumSize(22, 22);
    trayIcon.resize(22, 22);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setMinimumSize(1034, 710);
    window.resize(1280, 820);
    EXPECT_EQ(AppDelegate::mainWindows(), QList<QWidget*> { &window });

    AppDelegate delegate(clock, recordingSteps());
    delegate.showMainWindow(0);
    clock.advance(150ms);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.minimumSize(), QSize(1034, 710));
    EXPECT_EQ(trayIcon.minimumSize(), QSize(22, 22));
    EXPECT_EQ(trayIcon.size(), QSize(22, 22));
    EXPECT_FALSE(trayIcon.isVisible()) << "the tray's icon is the tray's to show";
}

} // namespace
