#include "App/AppState.h"
#include "DesignSystem3/Controls/OV3Disclosure.h"
#include "Services/Core/ErrorReportCenter.h"
#include "Services/Updates/WhatsNewContent.h"
#include "Views3/MainWindow3.h"
#include "Views3/SheetHost3.h"
#include "support/FakeAccessibility.h"
#include "support/FakeReportSender.h"
#include "support/RingPixels.h"
#include "support/ShellHarness.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

// The main window after onboarding at its usual size, shown and active, so that Tab and the
// focus act as they do for the user.
class FocusRingsTest : public ::testing::Test
{
protected:
    FocusRingsTest()
    {
        accessibility->reduce = true;
        shell.completeOnboarding();
        shell.settings->setValue(WhatsNewService::lastSeenKey, QStringLiteral("2.1.9"));
        shell.gate->state = FakePrivacyGate::State::granted;
    }

    void open()
    {
        app = shell.makeState();
        window = std::make_unique<MainWindow3>(*app, reports);
        window->resize(1280, 820);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    std::string describe(const QWidget& control) const
    {
        return std::string(control.metaObject()->className()) + " "
            + control.objectName().toStdString() + " " + control.accessibleName().toStdString();
    }

    std::shared_ptr<FakeAccessibility> accessibility = std::make_shared<FakeAccessibility>();
    Platform::ScopedSeam<Platform::Accessibility> motion { accessibility };
    ShellHarness shell;
    FakeReportSender sender;
    ErrorReportCenter reports { shell.logger(), sender.dependencies() };
    std::unique_ptr<AppState> app;
    std::unique_ptr<MainWindow3> window;
};

// The form's scroll area was a stop of its own between the address and the buttons, with no
// ring anywhere while the keyboard was on it.
TEST_F(FocusRingsTest, EveryTabStopOfTheBugReportSheetShowsItsRing)
{
    reports.setPending(ErrorReportRequest::make(
        ErrorReportRequest::Source::runtime, QStringLiteral("Nie udało się zapisać"), "log"));
    open();
    QWidget* sheet = window->sheets()->currentSheet();
    ASSERT_NE(sheet, nullptr);
    QList<QWidget*> stops;
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused && sheet->isAncestorOf(focused));
        if (stops.contains(focused))
            break;
        stops << focused;
    }
    ASSERT_GE(stops.size(), 4) << "the description, the address and two buttons";
    for (QWidget* stop : stops)
        EXPECT_GT(RingPixels::of(*sheet, *stop).pixels, 20) << describe(*stop);
}

// "Co obejmuje ten skan?" took the focus and showed no ring; the back link's chevron and
// title and the disclosures' titles ran into their rings.
TEST_F(FocusRingsTest, TheJunkScopeTheBackLinkAndDisclosuresShowTheirRingsClearOfTheirTexts)
{
    open();
    app->setScreen3(OV3Screen::junk);
    QCoreApplication::processEvents();
    auto* scope
        = window->currentScreen()->findChild<QAbstractButton*>(QStringLiteral("scope-toggle"));
    ASSERT_NE(scope, nullptr);
    EXPECT_TRUE(scope->focusPolicy() & Qt::TabFocus);
    // Shown here whatever the way the screen was reached: only its painting is looked at.
    auto* back = window->findChild<QAbstractButton*>(QStringLiteral("back-link"));
    ASSERT_NE(back, nullptr);
    back->setText(QStringLiteral("Wyniki skanowania"));
    back->show();
    back->resize(back->sizeHint());
    // The uninstaller's "Co usuwa Zorbelin?" is the same disclosure.
    auto* disclosure = new OV3Disclosure(QStringLiteral("Co usuwa Zorbelin?"), window.get());
    disclosure->adjustSize();
    disclosure->show();
    for (QAbstractButton* control : { scope, back, disclosure->header() }) {
        const RingPixels::Ring ring = RingPixels::of(*control, *control);
        EXPECT_GT(ring.pixels, 20) << describe(*control);
        EXPECT_GE(ring.clearance, 3) << describe(*control);
    }
}

// "Jak działa Ochrona" is a text that fills its button, and the ring inside that ran through
// its chevron and letters; it stands off them outside now, laid in the page round the column.
TEST_F(FocusRingsTest, ATextButtonsRingStandsOffItsText)
{
    open();
    app->setScreen3(OV3Screen::ochrona);
    QCoreApplication::processEvents();
    auto* toggle = window->currentScreen()->findChild<QAbstractButton*>(
        QStringLiteral("ochrona-jak-przycisk"));
    ASSERT_NE(toggle, nullptr);
    // The page the ring is laid in: what the screen's scroll area holds.
    QWidget* page = toggle;
    while (page->parentWidget() && page->parentWidget()->parentWidget()
        && !qobject_cast<QScrollArea*>(page->parentWidget()->parentWidget()))
        page = page->parentWidget();
    ASSERT_TRUE(page->parentWidget());
    const RingPixels::Ring ring = RingPixels::of(*page, *toggle);
    EXPECT_GT(ring.pixels, 20);
    EXPECT_GE(ring.clearance, 3);
}

// "Świetnie, do dzieła" drew its ring in the accent over its own accent fill, where it
// could not be seen.
TEST_F(FocusRingsTest, TheReleaseNotesFocusedButtonShowsItsRing)
{
    open();
    app->setWhatsNewRelease(WhatsNewContent::release(QStringLiteral("2.1.9")));
    app->setActiveSheet(ActiveSheet::whatsNew);
    QCoreApplication::processEvents();
    QWidget* sheet = window->sheets()->currentSheet();
    ASSERT_NE(sheet, nullptr);
    auto* done = sheet->findChild<QWidget*>(QStringLiteral("whats-new-done"));
    ASSERT_NE(done, nullptr);
    EXPECT_GT(RingPixels::of(*sheet, *done).pixels, 20);
}

} // namespace
