/*
 * Drives the settings screen with real clicks and key presses and compares its visible texts,
 * switches and tab order with the state behind it. A test sets up that state through the fixture,
 * such as disk access, cleanup entries or update replies, then opens the screen with show(), acts,
 * and reads it back through its accessors. State changed from outside the screen needs a run of
 * the event loop before the widgets are read. Buttons, status texts and history rows are asked for
 * again after a change, because a press can make an accessor return null.
 */
#include "DesignSystem3/Controls/OV3TextButton.h"
#include "DesignSystem3/Controls/OV3Toggle.h"
#include "DesignSystem3/Surfaces/OV3Row.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "Platform/Settings.h"
#include "Views3/Components/MakerPages.h"
#include "Views3/Components/RestoredToast.h"
#include "Views3/Components/ScreenPage.h"
#include "Views3/Screens/Settings/SettingsFixture.h"
#include "Views3/Screens/Settings/SettingsHistoryRow.h"
#include "Views3/Screens/Settings/SettingsScreen3.h"
#include "support/Screenshots.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFileInfo>
#include <QTest>

namespace
{

class SettingsScreenViewTest : public SettingsFixture
{
protected:
    // State set before the call is what the new screen starts from. Events are run once so that
    // layout and visibility are settled before a test reads them. The caller owns the screen, so
    // it is destroyed at the end of the test body, before the fixture it was built from.
    std::unique_ptr<SettingsScreen3> show(QSize size = { 1100, 800 })
    {
        auto screen = std::make_unique<SettingsScreen3>(services());
        screen->resize(size);
        screen->show();
        QApplication::processEvents();
        return screen;
    }

    static QStringList groupTitles(const SettingsScreen3& screen)
    {
        QStringList titles;
        // findChildren also returns titles inside hidden groups, so visibility is checked up to
        // the screen. The list follows the object tree, not positions measured on the screen.
        for (auto* text :
            screen.findChildren<OV3TextBlock*>(QStringLiteral("settings-group-title")))
            if (text->isVisibleTo(&screen))
                titles << text->text();
        return titles;
    }

    static QString accessibleName(QWidget* widget)
    {
        // A button with no accessible name of its own is identified by its text. Other widgets
        // give only the name set on them, which can be empty.
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            return button->accessibleName().isEmpty() ? button->text() : button->accessibleName();
        return widget->accessibleName();
    }
};

} // namespace

TEST_F(SettingsScreenViewTest, GroupsInOrderAndTheHistoryOnlyWithEntries)
{
    auto screen = show();
    EXPECT_EQ(groupTitles(*screen),
        (QStringList { "OGÓLNE", "POWIADOMIENIA", "DOSTĘP DO DYSKU", "PRYWATNOŚĆ", "POMOC" }));
    // The history group exists even without entries and is merely hidden, which is why the
    // accessor can be used here.
    EXPECT_FALSE(screen->historyGroup()->isVisibleTo(screen.get()));
    // Assistive technology reads each title as a heading, in its own spelling.
    for (auto* title :
        screen->findChildren<OV3TextBlock*>(QStringLiteral("settings-group-title"))) {
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(title);
        ASSERT_TRUE(element);
        EXPECT_EQ(element->role(), QAccessible::Heading) << title->text().toStdString();
        // The name is upper-cased for the comparison only: a name spelt "Pomoc" matches the title
        // "POMOC". The loop does not filter by visibility, so the title of the hidden history
        // group is checked too.
        EXPECT_EQ(element->text(QAccessible::Name).toUpper(), title->text());
    }

    // Entries are added while the screen is open, so the group has to appear without a rebuild by
    // the test. Fifteen cleanups, one for each day back from now, exceed the twelve rows expected
    // below, so three get no row.
    for (int i = 0; i < 15; ++i)
        cleanup(QStringLiteral("junk"), 1, 100, shell.clock.now().addDays(-i));
    QApplication::processEvents();
    EXPECT_EQ(groupTitles(*screen),
        (QStringList { "OGÓLNE", "POWIADOMIENIA", "DOSTĘP DO DYSKU", "PRYWATNOŚĆ",
            "HISTORIA SPRZĄTANIA", "POMOC" }));
    const QList<SettingsHistoryRow*> rows = screen->historyRows();
    ASSERT_EQ(rows.size(), 12);
    // The rule separates neighbouring rows: the first has nothing above it to be separated from,
    // rows 1 to 11 each have one.
    EXPECT_FALSE(rows[0]->hasRuleAbove());
    for (int i = 1; i < rows.size(); ++i)
        EXPECT_TRUE(rows[i]->hasRuleAbove()) << i;
}

TEST_F(SettingsScreenViewTest, TheAccessCardSwitchesWhenAccessIsGranted)
{
    app->setHasFullDiskAccess(false);
    auto screen = show();
    EXPECT_EQ(screen->accessRow()->titleText()->text(),
        QStringLiteral("Pełny dostęp do dysku - wyłączony"));
    EXPECT_TRUE(screen->accessRow()->isVisibleTo(screen.get()));
    ASSERT_TRUE(screen->unlockButton()->isVisibleTo(screen.get()));
    // The press goes straight out through the workspace. The app must not put a sheet of its own
    // in between, hence the check that none is active.
    QTest::mouseClick(screen->unlockButton(), Qt::LeftButton);
    EXPECT_EQ(app->activeSheet(), std::nullopt);
    EXPECT_FALSE(shell.workspace->opened.isEmpty());

    // The same screen stays open, so this checks that it follows the app. The row remains in both
    // states; its title changes and the button goes away.
    app->setHasFullDiskAccess(true);
    QApplication::processEvents();
    EXPECT_EQ(screen->accessRow()->titleText()->text(),
        QStringLiteral("Pełny dostęp do dysku - włączony"));
    EXPECT_TRUE(screen->accessRow()->isVisibleTo(screen.get()));
    EXPECT_FALSE(screen->unlockButton()->isVisibleTo(screen.get()));
}

TEST_F(SettingsScreenViewTest, TheUpdateRowChecksThenSaysTheVersionIsCurrent)
{
    // Done before the screen is built, so that the row starts with a button to press and not with
    // the status of an earlier check.
    answerPendingChecks();
    auto screen = show();
    ASSERT_NE(screen->updateButton(), nullptr);
    EXPECT_EQ(screen->updateButton()->text(), QStringLiteral("Sprawdź aktualizacje"));
    QTest::mouseClick(screen->updateButton(), Qt::LeftButton);
    QApplication::processEvents();
    // While a check runs the button accessor returns null, so a pointer kept from before the press
    // must not be used again.
    EXPECT_EQ(screen->updateButton(), nullptr);
    ASSERT_NE(screen->updateStatus(), nullptr);
    EXPECT_EQ(screen->updateStatus()->text(), QStringLiteral("Sprawdzam…"));
    shell.replyNoUpdate();
    QApplication::processEvents();
    ASSERT_NE(screen->updateStatus(), nullptr);
    EXPECT_EQ(screen->updateStatus()->text(), QStringLiteral("Masz najnowszą wersję"));
    ASSERT_NE(screen->updateButton(), nullptr);
    EXPECT_EQ(screen->updateButton()->text(), QStringLiteral("Sprawdź ponownie"));
    // Only the start is compared, because the text goes on with the time of the last check.
    EXPECT_TRUE(screen->versionRow()->detailText()->text().startsWith(
        QStringLiteral("Sprawdzamy raz dziennie. Ostatnio: ")));
}

TEST_F(SettingsScreenViewTest, SwitchesWriteTheirKeysAndTheLoginSwitchShowsTheSystem)
{
    auto screen = show();
    auto* kosz = screen->findChild<OV3Toggle*>(QStringLiteral("settings-switch-kosz"));
    ASSERT_NE(kosz, nullptr);
    EXPECT_TRUE(kosz->isOn());
    QTest::mouseClick(kosz, Qt::LeftButton);
    // Switching off stores an explicit false. A missing key would give an invalid QVariant, which
    // does not equal QVariant(false).
    EXPECT_EQ(Platform::settings().value(QStringLiteral("orvelune.powiadomienia.kosz.wlaczone")),
        QVariant(false));
    EXPECT_FALSE(kosz->isOn());

    // Registration is made to end in a state that still needs the user's approval. The press must
    // register exactly once, yet the switch shows what the system reports and not what was
    // pressed.
    login->afterRegister = Platform::LoginItem::Status::requiresApproval;
    QTest::mouseClick(screen->launchToggle(), Qt::LeftButton);
    EXPECT_EQ(login->calls.count(QStringLiteral("register")), 1);
    EXPECT_FALSE(screen->launchToggle()->isOn()) << "waiting for approval shows as off";
}

TEST_F(SettingsScreenViewTest, AnUndoShowsAtOnceThatItRunsThenTheRowTurnsRestored)
{
    // Enough items that moving them back takes a while.
    const CleanupEntry entry
        = cleanup(QStringLiteral("dup"), 2000, 3'000'000, shell.clock.now().addSecs(-300));
    auto screen = show();
    ASSERT_EQ(screen->historyRows().size(), 1);
    QAbstractButton* undo = screen->historyRows()[0]->undoButton();
    ASSERT_NE(undo, nullptr);
    // With one cleanup in the history this row reports the space recovered. Once that cleanup is
    // undone it falls back to the general sentence checked at the end.
    EXPECT_TRUE(screen->serviceRow()->detailText()->text().startsWith(
        QStringLiteral("Od instalacji Zorbelin odzyskał ")));
    // Seen before any event is handled: the row changes in the press itself.
    QTest::mouseClick(undo, Qt::LeftButton);
    ASSERT_EQ(screen->historyRows().size(), 1);
    EXPECT_EQ(screen->historyRows()[0]->undoButton(), nullptr) << "a second press would do nothing";
    EXPECT_EQ(screen->historyRows()[0]->endText(), QStringLiteral("Przywracam…"));

    // The undo goes on after the press has returned, so it has to end before the files, the row
    // and the toast are checked. The events run afterwards bring the result to the screen.
    ASSERT_TRUE(undosEnded(journal));
    QApplication::processEvents();
    ASSERT_EQ(screen->historyRows().size(), 1);
    EXPECT_TRUE(QFileInfo::exists(entry.moved.last().original));
    EXPECT_EQ(screen->historyRows()[0]->undoButton(), nullptr);
    EXPECT_EQ(screen->historyRows()[0]->endText(), QStringLiteral("Przywrócone"));
    EXPECT_EQ(screen->serviceRow()->detailText()->text(),
        QStringLiteral("15 lat napraw Maców nauczyło nas: najpierw Kosz, potem usuwanie."));
    // One toast stands for the whole undo of 2000 items, not one for each item.
    const QList<OV3ToastItem> shown = drainToasts(toasts, *scheduler);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, RestoredToast::item(2000).title);
}

TEST_F(SettingsScreenViewTest, TabFollowsTheReadingOrderAndTheFooterOpensTheLegalPages)
{
    // Missing access and one history entry bring the unlock button and the undo button into the
    // chain. Without them the list below would be two names shorter.
    app->setHasFullDiskAccess(false);
    cleanup(QStringLiteral("junk"), 1, 100, shell.clock.now().addSecs(-60));
    auto screen = show();
    Screenshots::grab(*screen, QStringLiteral("settings-screen"));
    QStringList names;
    for (QWidget* widget : screen->tabChain())
        names << accessibleName(widget);
    EXPECT_EQ(names,
        (QStringList { "Uruchamiaj Zorbelin przy logowaniu", "Sprawdź aktualizacje",
            "Kończy się miejsce na dysku", "Kosz zajmuje dużo miejsca",
            "Przypomnienie o sprzątaniu", "Odblokuj pełny dostęp", "Pomóż nam ulepszać ten program",
            "Przywróć", "Napisz do nas", "Zgłoś błąd", "Regulamin", "Prywatność", "Pomoc" }));
    // Tab itself walks the same chain.
    screen->activateWindow();
    // Without an active window there is no focus widget, and the key presses below would have no
    // target.
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    const QList<QWidget*> chain = screen->tabChain();
    chain.front()->setFocus(Qt::TabFocusReason);
    // Twelve presses walk the thirteen stops. Each key goes to the widget that has the focus at
    // that moment, so one wrong stop shifts the ones after it as well.
    for (qsizetype i = 1; i < chain.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), chain[i]) << names.value(i).toStdString();
    }

    for (auto* link : screen->findChildren<OV3TextButton*>())
        if (link->text() == QStringLiteral("Regulamin"))
            QTest::mouseClick(link, Qt::LeftButton);
    // Exactly one page means that neither walking the chain nor the other links opened anything.
    ASSERT_EQ(shell.workspace->opened.size(), 1);
    EXPECT_EQ(shell.workspace->opened[0], MakerPages::terms());
    EXPECT_TRUE(MakerPages::terms().path().endsWith(QStringLiteral("/regulamin.html")));
}

// The screen's width in the smallest window, 1024 pt less the expanded sidebar: a failed
// check's message beside its retry still leaves the version row's detail whole, the date of
// the last attempt included.
TEST_F(SettingsScreenViewTest, AtTheSmallestWindowAFailedCheckLeavesTheVersionDetailWhole)
{
    // Three ways for a check to fail: no reply body at all, an error with a code, and a reply
    // marked as successful whose offer holds nothing but the update flag. The name labels the
    // trace and the screenshot.
    const struct {
        const char* name;
        bool success;
        std::optional<QJsonObject> data;
    } replies[] = {
        { "unreachable", false, std::nullopt },
        { "not configured", false,
            QJsonObject { { QStringLiteral("code"), QStringLiteral("missing_api_key") } } },
        { "invalid offer", true,
            QJsonObject { { QStringLiteral("data"),
                QJsonObject { { QStringLiteral("update_available"), true } } } } },
    };
    answerPendingChecks();
    for (const auto& reply : replies) {
        SCOPED_TRACE(reply.name);
        // The check is started, answered and known to have failed before the screen exists, so
        // each new screen must show the failure from the start.
        app->checkForUpdates();
        shell.replyToCheck(reply.success, reply.data);
        ASSERT_TRUE(app->updateCheckFailed());
        auto screen = show({ 754, 630 });
        ASSERT_NE(screen->updateStatus(), nullptr);
        EXPECT_EQ(screen->updateStatus()->text(), app->updateCheckErrorMessage());
        EXPECT_FALSE(screen->updateStatus()->isTruncated());
        const OV3TextBlock* detail = screen->versionRow()->detailText();
        // A build that cannot check claims no check beside saying so.
        if (app->updateConfigurationMissing())
            EXPECT_EQ(detail->text(), QStringLiteral("Nic nie instaluje się samo."));
        else
            EXPECT_TRUE(
                detail->text().startsWith(QStringLiteral("Sprawdzamy raz dziennie. Ostatnio: ")));
        EXPECT_FALSE(detail->isTruncated()) << detail->lines().join(u'|').toStdString();
        // Lines break at spaces, so joining them with spaces must give back the full text. A word
        // lost in wrapping would show here.
        EXPECT_EQ(detail->lines().join(u' '), detail->text());
        Screenshots::grab(*screen,
            QStringLiteral("settings-check-failed-")
                + QString::fromLatin1(reply.name).replace(u' ', u'-'));
    }
}
