#include "App/AppState.h"
#include "Views3/MainWindow3.h"
#include "Views3/Screens/Onboarding/Onboarding3.h"
#include "Views3/ShellWindow3.h"
#include "Views3/TitleBar3.h"
#include "Views3/WindowControlsBar.h"
#include "support/FakeFullDiskAccessGuide.h"
#include "support/ShellHarness.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

using Button = WindowControlsBar::Button;

// The window as it first comes up: with the onboarding while it is due, with the main
// window once it is done. Both must offer the window's buttons, a place to move the window
// by, and the quit shortcut.
class ShellWindowTest : public ::testing::TestWithParam<bool>
{
protected:
    ShellWindowTest()
    {
        if (onboardingDone())
            shell.completeOnboarding();
        shell.gate->state = FakePrivacyGate::State::granted;
        app = shell.makeState();
        window = std::make_unique<ShellWindow3>(*app);
        window->resize(1024, 700);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    bool onboardingDone() const { return GetParam(); }

    // The strip that carries the window buttons for what the window shows now.
    WindowControlsBar* bar() const
    {
        if (window->mainWindow())
            return window->mainWindow()->titleBar();
        return window->controlsBar();
    }

    // Where a press at `at` (in the bar) lands in the window: the bar itself, not something
    // of the content above it.
    QWidget* reached(QPoint at) const { return window->childAt(bar()->mapTo(window.get(), at)); }

    ShellHarness shell;
    std::shared_ptr<FakeFullDiskAccessGuide> guide = std::make_shared<FakeFullDiskAccessGuide>();
    Platform::ScopedSeam<FullDiskAccessGuide> guideSeam { guide };
    std::unique_ptr<AppState> app;
    std::unique_ptr<ShellWindow3> window;
};

TEST_P(ShellWindowTest, TheWindowButtonsAndTheMoveAreaAreOnTopOfWhatItShows)
{
    ASSERT_EQ(window->mainWindow() != nullptr, onboardingDone());
    if (!onboardingDone()) {
        ASSERT_NE(qobject_cast<Onboarding3*>(window->content()), nullptr);
    }
    ASSERT_NE(bar(), nullptr);
    EXPECT_TRUE(bar()->isVisible());
    // Along the window's top edge, inside the margin that resizes it.
    const QPoint corner = bar()->mapTo(window.get(), QPoint());
    EXPECT_LE(corner.y(), 5);
    EXPECT_LE(corner.x(), 5);
    EXPECT_GE(bar()->width(), window->width() - 10);

    for (Button button : { Button::close, Button::minimise, Button::zoom })
        EXPECT_EQ(reached(WindowControlsBar::buttonRect(button).center()), bar())
            << "button " << int(button);
    // An empty part of the strip right of the buttons moves the window.
    EXPECT_EQ(reached(QPoint(WindowControlsBar::leadingZone + 4, 4)), bar());

    QSignalSpy closes(bar(), &WindowControlsBar::closeRequested);
    QSignalSpy zooms(bar(), &WindowControlsBar::zoomRequested);
    QTest::mouseClick(
        bar(), Qt::LeftButton, {}, WindowControlsBar::buttonRect(Button::zoom).center());
    EXPECT_EQ(zooms.count(), 1);
    EXPECT_EQ(closes.count(), 0);
    QTest::mouseClick(
        bar(), Qt::LeftButton, {}, WindowControlsBar::buttonRect(Button::close).center());
    EXPECT_EQ(closes.count(), 1);
    EXPECT_FALSE(window->isVisible()) << "closing hides the window";
}

TEST_P(ShellWindowTest, CtrlQQuitsWhereverTheFocusIs)
{
    QSignalSpy quits(window.get(), &ShellWindow3::quitRequested);
    QWidget* focus = window->content();
    if (QWidget* inner = window->content()->focusWidget())
        focus = inner;
    QTest::keyClick(focus, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits.count(), 1);
    // A plain Q is typing, not quitting.
    QTest::keyClick(focus, Qt::Key_Q);
    EXPECT_EQ(quits.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(OnboardingAndMainWindow, ShellWindowTest, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) {
        return info.param ? std::string("MainWindow") : std::string("Onboarding");
    });

TEST(WindowControlsBarTest, EachButtonAnswersItsOwnCircleAndNothingBeyondTheLeadingZone)
{
    const Button buttons[] = { Button::close, Button::minimise, Button::zoom };
    for (Button button : buttons) {
        const QRect circle = WindowControlsBar::buttonRect(button);
        EXPECT_EQ(WindowControlsBar::buttonAt(circle.center()), button);
        EXPECT_LE(circle.right(), WindowControlsBar::leadingZone);
        // Centred on the 52-point bar: as much above the circle as below it.
        EXPECT_EQ(circle.top(), 52 - 1 - circle.bottom());
    }
    EXPECT_EQ(
        WindowControlsBar::buttonAt(QPoint(WindowControlsBar::leadingZone + 2, 26)), std::nullopt);
    EXPECT_EQ(WindowControlsBar::buttonAt(QPoint(2, 2)), std::nullopt);
}

} // namespace
