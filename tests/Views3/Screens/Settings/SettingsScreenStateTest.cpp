/*
 * Tests the state behind the settings screen by calling what its buttons and switches call, then
 * reading back the rows and texts it offers. Answers from outside come only when a test gives
 * them: the shell harness replies to update checks, the fake transport to downloads, and the fake
 * login item to the login switch. After such a reply the event queue has to run before the state
 * is read. Undoing a cleanup also ends later, so those tests wait for the journal before they look
 * at files or drain toasts. Most texts are compared word for word with the Polish the user sees.
 */
#include "App/BugReportState.h"
#include "Foundation/ByteCountText.h"
#include "Models/AppVersion.h"
#include "Platform/Settings.h"
#include "Services/Core/AppLogger.h"
#include "Views3/Screens/Settings/SettingsFixture.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QTest>

using Rodzaj = PowiadomieniaStanu::Rodzaj;
using Kind = SettingsScreenState::UpdateRow::Kind;
using Tone = SettingsScreenState::UpdateRow::Tone;
using End = SettingsScreenState::HistoryRow::End;
using Status = Platform::LoginItem::Status;

namespace
{

class SettingsStateTest : public SettingsFixture
{
protected:
    // Built after the whole base fixture, whose members the services point to, and destroyed
    // before it. It is held by pointer so that a test can replace it, as happens when the user
    // comes back to the screen.
    std::unique_ptr<SettingsScreenState> state = std::make_unique<SettingsScreenState>(services());

    // Starts the check through the application, not the screen's state, so the offer arrives
    // without a click on the update row. Checks already waiting should be answered before this is
    // called.
    void offerUpdate(const QString& version)
    {
        app->checkForUpdates();
        shell.replyUpdate(version);
        QCoreApplication::processEvents();
        // A fatal failure here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(app->availableUpdate().has_value());
    }
};

} // namespace

TEST_F(SettingsStateTest, FirstStartHasNoCheckDateAndOffersACheck)
{
    // A precondition: with an earlier attempt on record the version detail would carry its date.
    ASSERT_FALSE(app->lastUpdateCheckAttempt().has_value());
    EXPECT_EQ(state->versionTitle(), QStringLiteral("Wersja v") + AppVersion::shortVersion());
    EXPECT_EQ(state->versionDetail(),
        QStringLiteral("Sprawdzamy raz dziennie. Nic nie instaluje się samo."));
    EXPECT_EQ(state->updateRow().kind, Kind::unchecked);
    EXPECT_EQ(state->updateRow().button, QStringLiteral("Sprawdź aktualizacje"));
}

TEST_F(SettingsStateTest, AManualCheckRunsOnceAndItsResultLastsOnlyAsLongAsTheScreen)
{
    // Clears checks already waiting, so that the count of one below can only come from this test's
    // clicks.
    answerPendingChecks();
    // On an unchecked row the action starts a check. The direct call after it arrives while that
    // check is still open and must be ignored, which leaves one pending check instead of two.
    state->updateRowAction();
    state->checkForUpdates();
    EXPECT_EQ(shell.pendingChecks(), 1) << "a second click while checking starts nothing";
    EXPECT_EQ(state->updateRow(),
        (SettingsScreenState::UpdateRow {
            Kind::checking, QStringLiteral("Sprawdzam…"), Tone::ink2, std::nullopt, false }));

    shell.replyNoUpdate();
    QCoreApplication::processEvents();
    EXPECT_EQ(state->updateRow(),
        (SettingsScreenState::UpdateRow { Kind::upToDate, QStringLiteral("Masz najnowszą wersję"),
            Tone::ok, QStringLiteral("Sprawdź ponownie"), false }));
    // Fatal because the expected text dereferences the date.
    ASSERT_TRUE(app->lastUpdateCheckAttempt().has_value());
    EXPECT_EQ(state->versionDetail(),
        QStringLiteral("Sprawdzamy raz dziennie. Ostatnio: ")
            + SettingsScreenState::shortDate(*app->lastUpdateCheckAttempt()));

    // Coming back to the screen makes its state anew.
    state = std::make_unique<SettingsScreenState>(services());
    // The application still remembers the date of the last attempt, but the result of the manual
    // check belonged to the old state object and went with it.
    EXPECT_EQ(state->updateRow().kind, Kind::unchecked);
}

TEST_F(SettingsStateTest, ShortDatesHaveADayWithoutZeroAndATwoDigitMonth)
{
    // The second sample is one minute before midnight on New Year's Eve, so any shift in the date
    // would change the day, the month and the year.
    const struct {
        QDateTime date;
        QString text;
    } cases[] = {
        { QDateTime(QDate(2026, 3, 7), QTime(12, 0)), QStringLiteral("7.03.2026") },
        { QDateTime(QDate(2025, 12, 31), QTime(23, 59)), QStringLiteral("31.12.2025") },
    };
    for (const auto& sample : cases)
        EXPECT_EQ(SettingsScreenState::shortDate(sample.date), sample.text);
}

TEST_F(SettingsStateTest, AFailedCheckOffersARetryOrTheHelpMailWhenTheBuildIsNotConfigured)
{
    answerPendingChecks();
    state->checkForUpdates();
    // A failure without a body: the row then shows the application's own error message and offers
    // another try.
    shell.replyToCheck(false, std::nullopt);
    QCoreApplication::processEvents();
    SettingsScreenState::UpdateRow row = state->updateRow();
    EXPECT_EQ(row.kind, Kind::checkFailed);
    EXPECT_EQ(row.status, app->updateCheckErrorMessage());
    EXPECT_FALSE(row.status.isEmpty());
    EXPECT_EQ(row.button, QStringLiteral("Spróbuj ponownie"));
    EXPECT_FALSE(row.helpLink);
    // The same action means something else for each kind of row; on a failed check it starts a new
    // one, which the next reply answers.
    state->updateRowAction();
    EXPECT_EQ(shell.pendingChecks(), 1) << "the retry checks again";

    // The retry is answered with a code that trying again cannot help, so the button gives way to
    // the help link.
    shell.replyToCheck(false, QJsonDocument::fromJson(R"({"code":"missing_api_key"})").object());
    QCoreApplication::processEvents();
    // The row is a snapshot, so it has to be fetched again after each change.
    row = state->updateRow();
    EXPECT_EQ(row.status,
        QStringLiteral("Ta wersja Zorbelin nie sprawdza aktualizacji. Napisz do nas, wyślemy "
                       "poprawną wersję."));
    EXPECT_EQ(row.button, std::nullopt);
    EXPECT_TRUE(row.helpLink);
    // Beside it the version row claims no check: this build makes none.
    ASSERT_TRUE(app->lastUpdateCheckAttempt());
    EXPECT_EQ(state->versionDetail(), QStringLiteral("Nic nie instaluje się samo."));
    state->openHelpMail();
    ASSERT_EQ(shell.workspace->opened.size(), 1);
    EXPECT_EQ(shell.workspace->opened[0].scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(shell.workspace->opened[0].query(), QString()) << "no subject";
}

TEST_F(SettingsStateTest, AnOfferOpensTheSheetAndTheRowFollowsTheInstaller)
{
    answerPendingChecks();
    offerUpdate(QStringLiteral("3.5.0"));
    // The whole row is compared: an offer has no status text, only a button naming the version.
    EXPECT_EQ(state->updateRow(),
        (SettingsScreenState::UpdateRow {
            Kind::offered, {}, Tone::ink2, QStringLiteral("Pobierz 3.5.0"), false }));
    state->updateRowAction();
    EXPECT_EQ(app->activeSheet(), ActiveSheet::update);
    EXPECT_EQ(http->downloadCount(), 0) << "the sheet starts the download, not this screen";

    // Plays the part of the sheet. The state was given this same installer, so a download started
    // elsewhere still shows in its row.
    installer.downloadAndOpen(app->availableUpdate()->downloadURL);
    EXPECT_EQ(state->updateRow().status, QStringLiteral("Pobieram… 0 %"));
    EXPECT_EQ(state->updateRow().button, QStringLiteral("Anuluj"));
    // Cut, never rounded, to a whole per cent.
    http->reportProgress(0, 999, 1000);
    // 999 of 1000 bytes is 99.9 per cent, which rounding would show as 100 before the download is
    // complete. The wait keeps the event loop running, because progress need not reach the row at
    // once.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return state->updateRow().status == QStringLiteral("Pobieram… 99 %"); }, 60000));

    // Cancelled, the transfer's end leaves a failure without a text: only the retry.
    state->updateRowAction();
    QCoreApplication::processEvents();
    EXPECT_EQ(state->updateRow(),
        (SettingsScreenState::UpdateRow {
            Kind::downloadFailed, {}, Tone::warn, QStringLiteral("Spróbuj ponownie"), false }));
    state->updateRowAction();
    ASSERT_EQ(http->downloadCount(), 2) << "the retry downloads the offer again, directly";
    EXPECT_EQ(http->downloadRequest(1).url, app->availableUpdate()->downloadURL);
    // Index 1 is the second download, the retry; index 0 was the cancelled one. Unlike a
    // cancellation, a refusal by the server leaves a text in the row.
    http->respondToDownload(1, FakeHttpTransport::answer(404));
    QCoreApplication::processEvents();
    EXPECT_EQ(state->updateRow().status,
        QStringLiteral("Serwer nie udostępnił pliku. Spróbuj ponownie za chwilę."));
    EXPECT_EQ(state->updateRow().tone, Tone::warn);
}

TEST_F(SettingsStateTest, TheLoginSwitchShowsWhatTheSystemLeftAndLogsIt)
{
    // The switch is on only when the system reports the item as enabled. Waiting for approval is
    // logged as a success but shown as off. The failing case also names enabled as its outcome, so
    // only the failure can keep its switch off.
    const struct {
        const char* name;
        Status afterRegister;
        std::optional<QString> failure;
        bool shown;
        QString line;
    } cases[] = {
        { "enabled", Status::enabled, std::nullopt, true,
            QStringLiteral("[INFO] [settings] login item register ok status=1") },
        { "waits for approval", Status::requiresApproval, std::nullopt, false,
            QStringLiteral("[INFO] [settings] login item register ok status=2") },
        { "fails", Status::enabled, QStringLiteral("Brak miejsca"), false,
            QStringLiteral("[ERROR] [settings] login item register failed: Brak miejsca") },
    };
    for (const auto& sample : cases) {
        // Puts the system back to unregistered, so that an item enabled by one case does not carry
        // over into the next.
        login->current = Status::notRegistered;
        login->afterRegister = sample.afterRegister;
        login->failure = sample.failure;
        state->setLaunchAtLogin(true);
        EXPECT_EQ(state->launchAtLogin(), sample.shown) << sample.name;
        EXPECT_EQ(shell.logLines().last(), sample.line) << sample.name;
    }
    // Removes the failure left by the last case; then the system's status changes without the
    // state being told, and only a new appearance picks it up.
    login->failure.reset();
    login->current = Status::enabled;
    state->appeared();
    EXPECT_TRUE(state->launchAtLogin()) << "each appearance reads the system again";
    state->setLaunchAtLogin(false);
    EXPECT_FALSE(state->launchAtLogin());
    EXPECT_EQ(shell.logLines().last(),
        QStringLiteral("[INFO] [settings] login item unregister ok status=0"));
}

TEST_F(SettingsStateTest, SwitchesOnlyWriteTheirKeys)
{
    for (Rodzaj rodzaj : { Rodzaj::miejsce, Rodzaj::kosz, Rodzaj::porzadki }) {
        const QString key = PowiadomieniaStanu::switchKey(rodzaj);
        EXPECT_TRUE(state->notificationEnabled(rodzaj)) << "on while absent";
        state->setNotificationEnabled(rodzaj, false);
        // An absent key would give an invalid value, not false, so this also proves that the key
        // was written.
        EXPECT_EQ(Platform::settings().value(key), QVariant(false)) << key.toStdString();
        EXPECT_FALSE(PowiadomieniaStanu::czyWlaczone(rodzaj)) << "the checks read the same key";
    }
    EXPECT_FALSE(state->telemetryEnabled()) << "off while absent";
    state->setTelemetryEnabled(true);
    EXPECT_TRUE(Platform::settings().boolValue(QStringLiteral("orvelune.analytics.optIn"), false));
    // Both snapshots are taken after switching on, so the comparisons below cover only the act of
    // switching off.
    const QStringList before = shell.logLines();
    const int requests = int(http->requests().size());
    state->setTelemetryEnabled(false);
    // Opting out is stored as an explicit false; the key is not removed.
    EXPECT_EQ(
        Platform::settings().value(QStringLiteral("orvelune.analytics.optIn")), QVariant(false));
    EXPECT_EQ(shell.logLines(), before) << "nothing logged";
    EXPECT_EQ(int(http->requests().size()), requests) << "nothing sent";
}

TEST_F(SettingsStateTest, TheAccessRequestOpensNoSheet)
{
    // Sets the missing access by hand, so the result does not depend on what the machine running
    // the test has granted.
    app->setHasFullDiskAccess(false);
    EXPECT_FALSE(state->hasFullDiskAccess());
    state->requestFullDiskAccess();
    EXPECT_EQ(app->activeSheet(), std::nullopt);
    EXPECT_FALSE(shell.workspace->opened.isEmpty()) << "the privacy pane was asked for";
}

TEST_F(SettingsStateTest, TheHistoryListsTheTwelveNewestInTheJournalsOrder)
{
    // An empty journal hides the history altogether.
    EXPECT_FALSE(state->showsHistory());
    const QDateTime now = shell.clock.now();
    QList<QUuid> ids;
    // Entries go in from the oldest, 20 days back, to the newest, 6 days back, the order in which
    // a journal would grow.
    for (int i = 0; i < 15; ++i)
        ids << cleanup(QStringLiteral("junk"), 1, 1000, now.addDays(i - 20)).id;
    ASSERT_TRUE(state->showsHistory());
    const QList<SettingsScreenState::HistoryRow> rows = state->history();
    ASSERT_EQ(rows.size(), 12);
    // The three oldest of the fifteen drop out, and the rest keep the journal's order: row 0 is
    // entry 3 and row 11 is entry 14, so the newest comes last.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(rows[i].id, ids[i + 3]) << i;
}

TEST_F(SettingsStateTest, AHistoryRowNamesItsScreenWhenHowManyAndHowMuch)
{
    const QDateTime yesterday = shell.clock.now().addDays(-1);
    cleanup(QStringLiteral("dup"), 3, 2'500'000, yesterday);
    // Taking the value at 0 gives a default row when the history is empty, so a missing entry
    // fails the comparisons instead of stopping the program.
    const SettingsScreenState::HistoryRow row = state->history().value(0);
    EXPECT_EQ(row.title, QStringLiteral("Duplikaty plików"));
    EXPECT_EQ(row.detail,
        CleanupJournal::relativeLabel(yesterday, shell.clock.now())
            + QStringLiteral(" · 3 elementy · ") + OV3::Format::fileSize(2'500'000));
    // The detail above was built with the same function, so its wording is pinned separately here.
    EXPECT_EQ(
        CleanupJournal::relativeLabel(yesterday, shell.clock.now()), QStringLiteral("wczoraj"));

    // Titles depend on an exact match, case included: Junk with a capital letter gets the general
    // title, as do names the screen has no title for.
    const struct {
        QString module;
        QString title;
    } titles[] = {
        { QStringLiteral("junk"), QStringLiteral("Niepotrzebne pliki") },
        { QStringLiteral("dup"), QStringLiteral("Duplikaty plików") },
        { QStringLiteral("large"), QStringLiteral("Największe pliki") },
        { QStringLiteral("privacy"), QStringLiteral("Wyczyść ślady") },
        { QStringLiteral("uninstaller"), QStringLiteral("Usuń aplikacje") },
        { QStringLiteral("space"), QStringLiteral("Sprzątanie") },
        { QStringLiteral("Junk"), QStringLiteral("Sprzątanie") },
        { QStringLiteral("shredder-x"), QStringLiteral("Sprzątanie") },
        { QString(), QStringLiteral("Sprzątanie") },
    };
    for (const auto& sample : titles)
        EXPECT_EQ(SettingsScreenState::moduleTitle(sample.module), sample.title)
            << sample.module.toStdString();
}

TEST_F(SettingsStateTest, UndoBringsTheFilesBackAndSaysHowManyInAToast)
{
    // Only the copy in the Trash exists at this point; the original path is free, so the undo has
    // somewhere to put the file.
    const CleanupEntry entry
        = cleanup(QStringLiteral("large"), 1, 4096, shell.clock.now().addSecs(-60));
    EXPECT_EQ(state->history().value(0).end, End::undo);
    EXPECT_NE(state->serviceDetail(),
        QStringLiteral("15 lat napraw Maców nauczyło nas: najpierw Kosz, potem usuwanie."));
    // The recovered amount is the size recorded in the entry, 4096 bytes, not the single byte the
    // fixture wrote to the file.
    EXPECT_EQ(state->serviceDetail(),
        QStringLiteral("Od instalacji Zorbelin odzyskał ") + OV3::Format::fileSize(4096)
            + QStringLiteral(". Najpierw Kosz, potem usuwanie."));

    state->undo(entry.id);
    // The undo may still be running when the call returns; the files, the toast and the history
    // are checked only once the journal has finished.
    ASSERT_TRUE(undosEnded(journal));
    EXPECT_TRUE(QFileInfo::exists(entry.moved[0].original));
    EXPECT_FALSE(QFileInfo::exists(entry.moved[0].trashed));
    const QList<OV3ToastItem> shown = drainToasts(toasts, *scheduler);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("Przywrócono 1 plik."));
    EXPECT_EQ(shown[0].message, QStringLiteral("Pliki wróciły na swoje miejsce."));
    EXPECT_FALSE(shown[0].actionTitle.has_value());
    EXPECT_EQ(state->history().value(0).end, End::restored);
    // With its only cleanup undone nothing counts as recovered any more, so the general sentence
    // takes the place of the amount.
    EXPECT_EQ(state->serviceDetail(),
        QStringLiteral("15 lat napraw Maców nauczyło nas: najpierw Kosz, potem usuwanie."));
}

// A junk clean counts the files inside the folders it moved, as its confirmation did.
TEST_F(SettingsStateTest, AnUndoCountsWhatTheEntryCounted)
{
    // Three moved items stand for 271 counted files. Both entries start out the same; the second
    // will lose part of its items.
    const CleanupEntry whole
        = cleanup(QStringLiteral("junk"), 3, 10, shell.clock.now().addSecs(-60), 271);
    const CleanupEntry part
        = cleanup(QStringLiteral("junk"), 3, 10, shell.clock.now().addSecs(-30), 271);
    // The row shows the entry's count of 271, not the three items that were moved.
    EXPECT_TRUE(state->history().value(0).detail.contains(QStringLiteral("271 elementów")))
        << state->history().value(0).detail.toStdString();
    // Leaves one of this entry's three items in the Trash, so its undo can only be partial.
    QFile::remove(part.moved[0].trashed);
    QFile::remove(part.moved[1].trashed);
    state->undo(whole.id);
    // Waiting between the two undos keeps the toasts in a known order, which the checks by index
    // rely on.
    ASSERT_TRUE(undosEnded(journal));
    state->undo(part.id);
    ASSERT_TRUE(undosEnded(journal));
    const QList<OV3ToastItem> shown = drainToasts(toasts, *scheduler);
    ASSERT_EQ(shown.size(), 2);
    // Everything came back, so the recorded count of 271 holds and can be used in the toast.
    EXPECT_EQ(shown[0].title, QStringLiteral("Przywrócono 271 plików."));
    // One of the three folders came back: how many files it holds is not known.
    EXPECT_EQ(shown[1].title, QStringLiteral("Przywrócono 1 element."));
    EXPECT_EQ(shown[1].message, QStringLiteral("Pliki wróciły na swoje miejsce."));
}

TEST_F(SettingsStateTest, AnEmptiedTrashShowsSoAndItsUndoFailsButMarksTheEntry)
{
    // The older of the two entries, and so row 0 of the history; the restorable one is row 1.
    const CleanupEntry emptied
        = cleanup(QStringLiteral("junk"), 2, 10, shell.clock.now().addSecs(-60));
    const CleanupEntry restorable
        = cleanup(QStringLiteral("junk"), 5, 10, shell.clock.now().addSecs(-30));
    for (const CleanupEntry::Moved& moved : emptied.moved)
        ASSERT_TRUE(QFile::remove(moved.trashed));
    // A look at the Trash is enough for this: the row shows it before any undo has been tried.
    EXPECT_EQ(state->history().value(0).end, End::emptied);

    // Two of five come back: the others' old places are taken.
    QFile::remove(restorable.moved[0].trashed);
    // Items 0 and 1 are now gone from the Trash, and the next line occupies the old place of item
    // 2. That leaves items 3 and 4, the two files the first toast reports.
    QFile::remove(restorable.moved[1].trashed);
    TestFiles::write(restorable.moved[2].original, "taken");
    state->undo(restorable.id);
    ASSERT_TRUE(undosEnded(journal));
    state->undo(emptied.id);
    ASSERT_TRUE(undosEnded(journal));
    // Asked again while the place is still taken, the item left in the Trash stays there,
    // and the toast says why.
    state->undo(restorable.id);
    ASSERT_TRUE(undosEnded(journal));
    const QString taken = QStringLiteral(
        "Na dawnym miejscu jest już coś o tej samej nazwie, a tego nic nie zastępuje.");
    const QList<OV3ToastItem> shown = drainToasts(toasts, *scheduler);
    // One toast for each undo, in the order they were asked for: partly restored, emptied, and
    // blocked.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0].title, QStringLiteral("Przywrócono 2 pliki."));
    EXPECT_EQ(shown[0].message,
        QStringLiteral("Reszta została w Koszu i można ją przywrócić później. ") + taken);
    EXPECT_EQ(shown[1].title, QStringLiteral("Nie udało się przywrócić."));
    EXPECT_EQ(
        shown[1].message, QStringLiteral("Elementów nie ma już w Koszu. Mógł zostać opróżniony."));
    EXPECT_EQ(shown[2].title, QStringLiteral("Nie udało się przywrócić."));
    EXPECT_EQ(shown[2].message, taken);
    // Nothing came back for this entry, yet it ends as restored, because its undo has nothing left
    // to bring back.
    EXPECT_EQ(state->history().value(0).end, End::restored);
    EXPECT_EQ(state->history().value(1).end, End::undo) << "one item is still in the Trash";
    // The entry shrinks to what can still be undone: the restored items and those missing from the
    // Trash are dropped, and only the blocked one stays.
    EXPECT_EQ(
        journal.entries().value(1).moved, QList<CleanupEntry::Moved>({ restorable.moved[2] }));
}

TEST_F(SettingsStateTest, HelpActionsReachTheReportCentreAndTheMail)
{
    state->reportBug();
    ASSERT_TRUE(reports.pending().has_value());
    EXPECT_EQ(reports.pending()->source, ErrorReportRequest::Source::manual);
    EXPECT_EQ(reports.pending()->summary, QString());
    EXPECT_EQ(reports.pending()->category, QStringLiteral("manual"));
    // Kept as a value, because the second report replaces the pending request it is read from.
    const QUuid first = reports.pending()->id;
    state->reportBug();
    EXPECT_NE(reports.pending()->id, first) << "a new request each time";

    state->openSupportMail();
    ASSERT_EQ(shell.workspace->opened.size(), 1);
    const QUrl mail = shell.workspace->opened[0];
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(mail.path(), BugReportState::supportEmail());
    // The query is checked in both forms: encoded, where each space must be %20 and not a plus
    // sign, and decoded, as the reader of the mail sees it.
    EXPECT_EQ(mail.query(QUrl::FullyEncoded),
        QStringLiteral("subject=Zorbelin%20v") + AppVersion::shortVersion()
            + QStringLiteral("%20-%20pytanie"));
    EXPECT_EQ(mail.query(QUrl::FullyDecoded),
        QStringLiteral("subject=Zorbelin v") + AppVersion::shortVersion()
            + QStringLiteral(" - pytanie"));

    // The architecture is asked for at run time, so the test holds on either kind of Mac.
    EXPECT_EQ(SettingsScreenState::requirementsDetail(),
        QStringLiteral("macOS 13 lub nowszy. Jedna wersja dla Maców z Apple Silicon (M1 i nowsze) "
                       "i Intel. Ten Mac: ")
            + AppLogger::machineArchitecture() + QStringLiteral("."));
    // Only the beginning is pinned, up to the separator after the version; the rest of the line is
    // left open.
    EXPECT_TRUE(SettingsScreenState::footerProductLine().startsWith(
        QStringLiteral("Zorbelin v") + AppVersion::shortVersion() + QStringLiteral(" · ")));
}
