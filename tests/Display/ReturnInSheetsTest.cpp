#include "ShellOnFakeMac.h"
#include "ShownPaint.h"

#include "App/AppState.h"
#include "Services/Updates/WhatsNewContent.h"
#include "Views3/Components/JunkConfirmDialog.h"
#include "Views3/MainWindow3.h"
#include "Views3/Screens/Duplicates/DupScreen3.h"
#include "Views3/Screens/Junk/JunkScreen3.h"
#include "Views3/Screens/LargeFiles/LargeScreen3.h"
#include "Views3/Screens/Uninstaller/UninstallerScreen3.h"
#include "Views3/SheetHost3.h"
#include "Views3/ShellWindow3.h"

#include <QAbstractButton>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace
{

constexpr int kReturnWaitMs = 60'000;

// Each removal confirmation answered from the keyboard, the keys going to whatever has the
// focus.
class ReturnInSheetsTest : public ::testing::Test, protected ShellOnFakeMac
{
protected:
    void SetUp() override { open(QRect(0, 0, 1280, 820)); }

    MainWindow3& main() const { return *window->mainWindow(); }
    SheetHost3& sheets() const { return *main().sheets(); }

    void key(Qt::Key key)
    {
        QTest::keyClick(window->windowHandle(), key);
        settle();
    }

    // The screen shown with its first work done, so no scan ends under the dialog.
    template <typename Screen> Screen* show(OV3Screen which)
    {
        app->setScreen3(which);
        QCoreApplication::processEvents();
        EXPECT_TRUE(QTest::qWaitFor([&] { return atRest(); }, kReturnWaitMs));
        auto* screen = qobject_cast<Screen*>(main().currentScreen());
        if (auto* junk = qobject_cast<JunkScreen3*>(screen)) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !junk->state().scanning(); }, kReturnWaitMs));
        }
        if (auto* apps = qobject_cast<UninstallerScreen3*>(screen)) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !apps->state().scanning(); }, kReturnWaitMs));
        }
        return screen;
    }
};

// One screen's removal confirmation: how it is asked for, and whether it is still asked.
struct Confirmation {
    const char* screen;
    std::function<void(bool)> ask;
    std::function<bool()> asked;
};

} // namespace

// Return did nothing in these confirmations, even on "Anuluj", which the dialog opens on, and
// then nothing on a focused "Przenieś do Kosza", which Space pressed. It cancels on "Anuluj"
// and moves the files on "Przenieś do Kosza".
TEST_F(ReturnInSheetsTest, ReturnCancelsEachRemovalConfirmationOnAnulujAndConfirmsItsMove)
{
    const auto check = [&](const Confirmation& c) {
        c.ask(true);
        QCoreApplication::processEvents();
        auto* dialog = qobject_cast<JunkConfirmDialog*>(sheets().currentSheet());
        ASSERT_NE(dialog, nullptr) << c.screen;
        auto* cancel = dialog->findChild<QWidget*>(QStringLiteral("cancel"));
        ASSERT_EQ(QApplication::focusWidget(), cancel) << c.screen;
        ShownPaint::save(ShownPaint::shown(*window),
            QStringLiteral("return-%1-confirm").arg(QLatin1String(c.screen)));
        key(Qt::Key_Return);
        EXPECT_FALSE(c.asked()) << c.screen << ": Return on \"Anuluj\" cancels";
        EXPECT_EQ(sheets().currentSheet(), nullptr) << c.screen;

        c.ask(true);
        QCoreApplication::processEvents();
        dialog = qobject_cast<JunkConfirmDialog*>(sheets().currentSheet());
        ASSERT_NE(dialog, nullptr) << c.screen;
        key(Qt::Key_Tab);
        auto* confirm = dialog->findChild<QAbstractButton*>(QStringLiteral("confirm"));
        ASSERT_EQ(QApplication::focusWidget(), confirm) << c.screen;
        ASSERT_EQ(confirm->text(), QStringLiteral("Przenieś do Kosza")) << c.screen;
        QSignalSpy pressed(confirm, &QAbstractButton::clicked);
        key(Qt::Key_Return);
        EXPECT_EQ(pressed.count(), 1)
            << c.screen << ": Return on \"Przenieś do Kosza\" confirms it";
        EXPECT_FALSE(c.asked()) << c.screen;
        EXPECT_EQ(sheets().currentSheet(), nullptr) << c.screen;
    };
    auto* junk = show<JunkScreen3>(OV3Screen::junk);
    ASSERT_NE(junk, nullptr);
    check({ "junk", [junk](bool on) { junk->state().setConfirmClean(on); },
        [junk] { return junk->state().confirmClean(); } });
    auto* dup = show<DupScreen3>(OV3Screen::dup);
    ASSERT_NE(dup, nullptr);
    check({ "dup", [dup](bool on) { dup->state().setConfirmDelete(on); },
        [dup] { return dup->state().confirmDelete(); } });
    auto* largeScreen = show<LargeScreen3>(OV3Screen::large);
    ASSERT_NE(largeScreen, nullptr);
    check({ "large", [largeScreen](bool on) { largeScreen->state().setConfirmDelete(on); },
        [largeScreen] { return largeScreen->state().confirmDelete(); } });
    auto* apps = show<UninstallerScreen3>(OV3Screen::uninstaller);
    ASSERT_NE(apps, nullptr);
    check({ "uninstaller", [apps](bool on) { apps->state().setConfirmUninstall(on); },
        [apps] { return apps->state().confirmUninstall(); } });
}

// "Co nowego" did not answer Return on its focused "Świetnie, do dzieła".
TEST_F(ReturnInSheetsTest, ReturnOnTheReleaseNotesFocusedButtonClosesThem)
{
    app->setWhatsNewRelease(WhatsNewContent::release(QStringLiteral("2.1.9")));
    app->setActiveSheet(ActiveSheet::whatsNew);
    QCoreApplication::processEvents();
    ASSERT_NE(sheets().currentSheet(), nullptr);
    auto* done = sheets().currentSheet()->findChild<QWidget*>(QStringLiteral("whats-new-done"));
    ASSERT_NE(done, nullptr);
    // Tab goes round the sheet to it, as the user would bring the keyboard there.
    for (int i = 0; i < 6 && QApplication::focusWidget() != done; ++i)
        key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), done);
    key(Qt::Key_Return);
    EXPECT_FALSE(app->activeSheet().has_value());
    EXPECT_EQ(sheets().currentSheet(), nullptr);
}
