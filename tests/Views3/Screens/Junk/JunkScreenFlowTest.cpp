/*
 * Checks the junk screen's flows that change something: cleaning, undoing a clean and emptying a
 * Trash. A test shows an estimate, starts a flow, looks at the state while the flow waits, then
 * answers it by hand and compares the journal, the toasts, the log and the estimate that follows.
 * The engine's calls wait in the fixture's queues, so the size of a queue tells whether the state
 * has asked for another run. Reading the toasts drains them, so a read shows what has come since
 * the one before.
 */
#include "Foundation/ByteCountText.h"
#include "Views3/Screens/Junk/JunkScreenLayout.h"
#include "support/MacHomeBuilder.h"

#include "JunkScreenFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace
{

using Cat = SafeTrashCategory;

class JunkScreenFlowTest : public JunkScreenFixture
{
protected:
    // A screen showing safe junk, a developer target and the home Trash, with "a", "b" and
    // the Trash selected.
    void readyToClean()
    {
        // Besides the Trash this makes 2,000,000 bytes in three files.
        showScreenWith(withHomeTrashPath(estimateOf({ { "a", Cat::system, 1'500'000, 2 },
            { "b", Cat::developer, 500'000, 1 }, homeTrashTarget() })));
        // Selecting goes by the row's target ids, so a row made up for the test can choose three
        // targets in one call.
        state->setRowSelected(JunkDisplayRow { .targetIDs = { "a", "b", "trash" } }, true);
    }
};

} // namespace

// The Trash is selected too, but is dropped from the targets handed to the engine. The log's start
// line still counts the whole selection: 3 targets and 2 + 1 + 3 = 6 files.
TEST_F(JunkScreenFlowTest, ACleanMovesTheSelectionButNotTheTrashAndJournalsTheMoves)
{
    readyToClean();
    state->clean();
    ASSERT_EQ(cleans.size(), 1u);
    EXPECT_TRUE(state->cleaning());
    EXPECT_EQ(cleans.front()->targets, QSet<QString>({ "a", "b" }))
        << "Trash folders are emptied only one by one";

    // The result's numbers are, in order, items moved, bytes, items that stayed, and files inside
    // the moved items. Here two items held three files.
    finishClean({ 2, 1'500'000, 0, 3 },
        { { "/Users/tester/a/x", "/Users/tester/.Trash/x" },
            { "/Users/tester/b/y", "/Users/tester/.Trash/y" } });
    EXPECT_FALSE(state->cleaning());
    ASSERT_EQ(journal.entries().size(), 1);
    const CleanupEntry entry = journal.entries().front();
    EXPECT_EQ(entry.module, "junk");
    EXPECT_EQ(entry.bytes, 1'500'000) << "what the clean moved, not the estimate's 2 MB";
    // The files inside the two items moved, as the confirmation counted them.
    EXPECT_EQ(entry.count, 3);
    EXPECT_FALSE(entry.undone);
    EXPECT_EQ(entry.moved,
        QList<CleanupEntry::Moved>({ { "/Users/tester/a/x", "/Users/tester/.Trash/x" },
            { "/Users/tester/b/y", "/Users/tester/.Trash/y" } }));

    const QList<OV3ToastItem> shown = shownToasts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, "Gotowe. Zwolniono 1,5 MB.");
    EXPECT_EQ(
        shown[0].message, "Pliki są w Koszu - jeśli czegoś zabraknie, przywrócisz je stamtąd.");
    EXPECT_EQ(shown[0].actionTitle, "Cofnij");
    EXPECT_TRUE(shown[0].hasAction());

    // The log's lines are fixed words after each number, as every reader of the log knows them.
    EXPECT_EQ(logLines(),
        QStringList({ "[INFO] [trash] junk3: start czyszczenia - 3 kategorii, 6 plików",
            "[INFO] [trash] junk3: zakończono - przeniesiono do Kosza 2 elementów" }));

    // The screen's first estimate left the queue when it was answered, so the one waiting here is
    // the clean's.
    ASSERT_EQ(estimates.size(), 1u) << "the clean re-estimates";
    // This answer lists b alone. Of the selected a, b and Trash, only the target that still exists
    // remains chosen.
    finishEstimate(estimateOf({ { "b", Cat::developer } }));
    EXPECT_EQ(state->selectedTargetIDs(), QSet<QString>({ "b" })) << "the selection is kept";
}

// The state's move callback records each move and answers whether the clean may go on. With the
// journal's folder replaced by a plain file the first move still goes through, but the second is
// refused before its own move function is called.
TEST_F(JunkScreenFlowTest, ACleanWhoseMovesCannotBeWrittenDownStopsAndSaysSo)
{
    readyToClean();
    // The record of the run cannot be made where the journal lies.
    ASSERT_TRUE(QDir(journal.folder()).removeRecursively());
    // Nothing can be created below a plain file, whatever rights the test runs with.
    TestFiles::write(journal.folder(), "not a folder");
    state->clean();
    ASSERT_EQ(cleans.size(), 1u);
    const auto pending = cleans.front();
    int moves = 0;
    // Makes a move to one destination that counts its calls, so a refused move can be told from
    // one that was made.
    const auto fakeTrash = [&moves](const QString& to) {
        return [&moves, to](const QByteArray&) {
            ++moves;
            return Platform::TrashResult { to, {}, QFile::encodeName(to) };
        };
    };
    // Called directly, because finishClean ignores what the callback answers, and that answer is
    // the point here.
    EXPECT_TRUE(pending->move("/Users/tester/a/x", fakeTrash("/Users/tester/.Trash/x"), 1, 0));
    EXPECT_FALSE(pending->move("/Users/tester/b/y", fakeTrash("/Users/tester/.Trash/y"), 1, 0))
        << "the clean is told to stop";
    EXPECT_EQ(moves, 1) << "nothing moves once what moved could not be written down";
    // One item moved and one stayed. No moves are passed, as they have been played above.
    finishClean({ 1, 1'000'000, 1, 4 });

    const QList<OV3ToastItem> shown = shownToasts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].isFailure());
    EXPECT_EQ(shown[0].title, "Nie udało się zapisać sprzątania do cofnięcia.");
    EXPECT_TRUE(
        shown[0].message.startsWith("Część ścieżki nie jest folderem. Sprzątanie zatrzymano"))
        << shown[0].message.toStdString();
}

// Chosen ids outlive an estimate in which their targets hold nothing. The footer must not present
// them as a choice while they are empty, yet has to count them again as soon as files return.
TEST_F(JunkScreenFlowTest, AfterACleanEmptiedTheSelectionNothingReadsAsChosenUntilAnUndo)
{
    namespace L = JunkScreenLayout;
    showScreenWith(withHomeTrashPath(estimateOf({ { "a", Cat::system, 1'500'000, 2 },
        { "b", Cat::developer, 500'000, 1 }, homeTrashTarget() })));
    // The Trash stays unselected, so its growth must not show up in the footer.
    state->setRowSelected(row("a"), true);
    state->setRowSelected(row("b"), true);
    state->clean();
    // The 2,000,000 bytes and three files cleaned turn up in the Trash of the next estimate: 5,000
    // bytes become 2,005,000, and 3 files become 6.
    finishClean({ 3, 2'000'000 });
    // The emptied targets are still in the estimate, holding nothing; the Trash grew.
    finishEstimate(withHomeTrashPath(estimateOf({ { "a", Cat::system, 0, 0 },
        { "b", Cat::developer, 0, 0 }, homeTrashTarget(2'005'000, 6) })));
    EXPECT_EQ(L::footerHeadline(*state), QStringLiteral("Nic nie zaznaczono"))
        << "not \"Zaznaczono 0 KB\"";
    EXPECT_EQ(L::selectionButton(*state), L::SelectionButton::selectSafe)
        << "nothing listed is chosen to be unchosen";
    EXPECT_FALSE(L::canMoveToTrash(*state));

    // Files come back into the emptied targets: they are still chosen.
    state->runEstimate(false);
    finishEstimate(withHomeTrashPath(estimateOf(
        { { "a", Cat::system, 1'500'000, 2 }, { "b", Cat::developer, 0, 0 }, homeTrashTarget() })));
    // Only a has files again, so the headline shows its 1,500,000 bytes, although b is still
    // selected as well.
    EXPECT_EQ(L::footerHeadline(*state),
        QStringLiteral("Zaznaczono ") + OV3::Format::fileSize(1'500'000));
    EXPECT_EQ(L::selectionButton(*state), L::SelectionButton::deselectAll);
    EXPECT_TRUE(L::canMoveToTrash(*state));
}

// Covers a clean that moves part of its items, one that moves none, and an emptying that leaves
// some behind. Leftovers are told in the toast, but the journal's bytes and count speak of what
// moved.
TEST_F(JunkScreenFlowTest, ItemsThatStayedAreToldAndNeitherCountedNorJournalled)
{
    // The third number of the result, the items that stayed, also picks the Polish word form: "1
    // elementu" but "5 elementów".
    struct Case {
        SafeTrashCleanResult result;
        QString title;
        QString message;
        QString failureLine;
    } const cases[] = {
        { { 1, 700'000, 1, 4 }, "Gotowe. Zwolniono 700 KB.",
            "Nie udało się przenieść 1 elementu. Pozostałe pliki są w Koszu - jeśli czegoś "
            "zabraknie, przywrócisz je stamtąd.",
            "[INFO] [trash] junk3: nie przeniesiono 1 elementu" },
        { { 2, 1'500'000, 5, 7 }, "Gotowe. Zwolniono 1,5 MB.",
            "Nie udało się przenieść 5 elementów. Pozostałe pliki są w Koszu - jeśli czegoś "
            "zabraknie, przywrócisz je stamtąd.",
            "[INFO] [trash] junk3: nie przeniesiono 5 elementów" },
    };
    readyToClean();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        state->clean();
        finishClean(c.result, { { "/Users/tester/a/x", "/Users/tester/.Trash/x" } });
        const CleanupEntry entry = journal.entries().back();
        EXPECT_EQ(entry.bytes, c.result.bytes);
        EXPECT_EQ(entry.count, c.result.files) << "the files of what moved, not of what stayed";
        const QList<OV3ToastItem> shown = shownToasts();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].title, c.title);
        EXPECT_EQ(shown[0].message, c.message);
        EXPECT_EQ(shown[0].actionTitle, "Cofnij");
        EXPECT_EQ(logLines().last(), c.failureLine);
        // Takes the clean's re-estimate off the queue and still lists a, so the next round has
        // something selected to clean.
        finishEstimate(estimateOf({ { "a", Cat::system, 1'500'000, 2 } }));
    }

    // Nothing moved and some refused: still no entry, and the toast says nothing moved.
    const qsizetype entries = journal.entries().size();
    state->clean();
    finishClean({ 0, 0, 3 });
    EXPECT_EQ(journal.entries().size(), entries);
    EXPECT_EQ(shownToasts().at(0).title, "Nic nie zostało przeniesione.");

    // A Trash whose emptying left some items says so in place of "they are gone".
    finishEstimate(withHomeTrashPath(estimateOf({ homeTrashTarget() })));
    state->emptyTrash(row("trash"));
    // One item with four files was deleted and two items stayed: the title counts files, the
    // message items.
    finishClean({ 1, 100, 2, 4 });
    const OV3ToastItem emptied = shownToasts().at(0);
    EXPECT_EQ(emptied.title, "Usunięto 4 pliki na stałe.");
    EXPECT_EQ(emptied.message, "Nie udało się usunąć 2 elementów.");
}

// Nothing moved and nothing was refused either, so the toast explains that the files may have
// vanished since the scan. There is nothing to undo, hence no action.
TEST_F(JunkScreenFlowTest, ACleanThatMovesNothingWritesNoEntryAndSaysSo)
{
    readyToClean();
    state->clean();
    finishClean({});
    EXPECT_TRUE(journal.entries().isEmpty());
    const QList<OV3ToastItem> shown = shownToasts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, "Nic nie zostało przeniesione.");
    EXPECT_EQ(shown[0].message,
        "Pliki mogły zniknąć między skanem a sprzątaniem. Uruchom skan ponownie.");
    EXPECT_FALSE(shown[0].hasAction());
    // A clean that moved nothing asks for a new estimate all the same.
    EXPECT_EQ(estimates.size(), 1u);
}

// Reports that arrive while the clock stands still are held back, and the total shown is at least
// 1, so the progress can be divided by it.
TEST_F(JunkScreenFlowTest, CleanProgressIsCoalescedAndNeverDividesByZero)
{
    readyToClean();
    state->clean();
    // Done and total before any report: 0 of 1.
    EXPECT_EQ(state->cleanProgress(), (JunkScreenState::CleanProgress { 0, 1 }));
    const auto report = cleans.front()->onProgress;

    // The first report shows without any time having passed, and its total of 0 is raised to 1.
    report({ 1, 0, "/x" });
    settle();
    EXPECT_EQ(state->cleanProgress(), (JunkScreenState::CleanProgress { 1, 1 }));
    // The clock has not moved since the last report shown, so these two leave the progress at 1 of
    // 1.
    report({ 2, 5, "/y" });
    report({ 3, 5, "/z" });
    settle();
    EXPECT_EQ(state->cleanProgress(), (JunkScreenState::CleanProgress { 1, 1 }));
    // With 150 ms gone the next report goes through, straight to 4 of 5; 2 and 3 are never shown.
    now += std::chrono::milliseconds(150);
    report({ 4, 5, "/w" });
    settle();
    EXPECT_EQ(state->cleanProgress(), (JunkScreenState::CleanProgress { 4, 5 }));
}

// One kept toast is used for two undos. The first brings the file back; the second finds nothing
// left to restore and says 0 files, but still sets off an estimate.
TEST_F(JunkScreenFlowTest, UndoFromTheToastRestoresOnceAndReEstimatesEachTime)
{
    // Real files, because this undo has to find and move something on disk.
    MacHomeBuilder mac;
    const QString original = mac.file("Library/Caches/app/blob", "data");
    const QString trashed = mac.inHome(".Trash/blob");
    QDir().mkpath(mac.inHome(".Trash"));
    // Does by hand what a clean would have done: the file now lies in the Trash, and its folder is
    // removed after it.
    ASSERT_TRUE(QFile::rename(original, trashed));
    QDir(mac.inHome("Library/Caches/app")).removeRecursively();

    readyToClean();
    state->clean();
    // One folder moved holding three of the estimate's files: the undo counts the files.
    finishClean(
        { 1, 4096, 0, 3, { { QFile::encodeName(trashed), 3 } } }, { { original, trashed } });
    finishEstimate(estimateOf({ { "b", Cat::developer } }));
    // Kept in a variable, since reading the toasts drains them and the action is needed twice.
    const OV3ToastItem cleaned = shownToasts().at(0);

    cleaned.action();
    ASSERT_TRUE(undosEnded(journal));
    EXPECT_TRUE(QFileInfo::exists(original)) << "the missing folder is made again";
    EXPECT_TRUE(journal.entries().front().undone);
    settle();
    EXPECT_EQ(estimates.size(), 1u);
    // Answers the first undo's estimate, so that the size of 1 after the second undo counts that
    // one alone.
    finishEstimate(estimateOf({ { "a" } }));

    cleaned.action();
    settle();
    EXPECT_EQ(estimates.size(), 1u) << "a second undo still re-estimates";
    const QList<OV3ToastItem> shown = shownToasts();
    ASSERT_EQ(shown.size(), 2);
    // The 3 comes from the file count given for the trashed path, not from the single file on
    // disk.
    EXPECT_EQ(shown[0].title, "Przywrócono 3 pliki.");
    EXPECT_EQ(shown[0].message, "Pliki wróciły na swoje miejsce.");
    EXPECT_EQ(shown[1].title, "Przywrócono 0 plików.");
    EXPECT_FALSE(shown[1].hasAction());
}

// The state is destroyed before the engine answers. Only the re-estimate, which needs a screen,
// may be left out.
TEST_F(JunkScreenFlowTest, LeavingTheScreenDuringACleanStillJournalsLogsAndOffersUndo)
{
    readyToClean();
    state->clean();
    state.reset();

    finishClean({ 1, 4096 }, { { "/Users/tester/a/x", "/Users/tester/.Trash/x" } });
    ASSERT_EQ(journal.entries().size(), 1);
    // The start line was written while the screen was open, the closing line after it had gone.
    EXPECT_EQ(logLines().size(), 2);
    const QList<OV3ToastItem> shown = shownToasts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].actionTitle, "Cofnij");
    EXPECT_TRUE(estimates.empty()) << "no screen, no re-estimate";

    shown[0].action();
    ASSERT_TRUE(undosEnded(journal));
    EXPECT_TRUE(journal.entries().front().undone) << "undo is bound to the journal, not the screen";
    // The paths are made up, so there is nothing in the Trash to bring back, yet the entry is
    // marked undone.
    EXPECT_EQ(shownToasts().at(0).title, "Przywrócono 0 plików.");
}

// Emptying uses the same engine call as a clean, and differs in that it passes a single target and
// no move callback.
TEST_F(JunkScreenFlowTest, EmptyingATrashIsPermanentUnjournalledAndNamesItsDisk)
{
    // A second Trash, on another disk, which the toast and the log have to tell apart from the
    // home Trash.
    SafeTrashEstimate estimate = withHomeTrashPath(estimateOf({ { "a" }, homeTrashTarget(),
        { "vol", Cat::system, 100, 2, {}, true, false, false,
            QStringLiteral("Kosz na dysku USB") } }));
    showScreenWith(estimate);
    // Selected to show that emptying neither deletes the selection nor clears it.
    state->setRowSelected(row("a"), true);

    struct Case {
        QString row;
        QString message;
        QString logged;
    } const cases[] = {
        { "trash", "Nie ma ich w Koszu.",
            "[INFO] [trash] junk3: Kosz opróżniony - 3 elementów na stałe" },
        { "vol", "Nie ma ich już w koszu tego dysku.",
            "[INFO] [trash] junk3: Kosz na dysku USB opróżniony - 3 elementów na stałe" },
    };
    for (const Case& c : cases) {
        state->emptyTrash(row(c.row));
        EXPECT_TRUE(state->emptyingTrash());
        ASSERT_EQ(cleans.size(), 1u);
        EXPECT_EQ(cleans.front()->targets, QSet<QString>({ c.row }));
        EXPECT_FALSE(cleans.front()->move) << "nothing is recorded for undo";
        // Three items deleted holding seven of the estimate's files: the toast tells the files
        // the row showed, the log the items.
        finishClean({ 3, 0, 0, 7 });
        EXPECT_FALSE(state->emptyingTrash());
        const QList<OV3ToastItem> shown = shownToasts();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].title, "Usunięto 7 plików na stałe.");
        EXPECT_EQ(shown[0].message, c.message);
        EXPECT_FALSE(shown[0].hasAction());
        EXPECT_EQ(logLines().last(), c.logged);
        // Lists all three targets again, so the next case finds its row and a stays selected.
        finishEstimate(estimate);
    }
    EXPECT_TRUE(journal.entries().isEmpty());
    EXPECT_EQ(state->selectedTargetIDs(), QSet<QString>({ "a" }));
}

TEST_F(JunkScreenFlowTest, AnEngineThatHasAlreadyAnsweredLeavesEachFlowRunningUntilItIsHandedOver)
{
    // Answers ready before the state attaches to them: each call still returns with its flow
    // under way, as the screen shows it, and the answer is applied after.
    int estimated = 0;
    // Starts from the fixture's services and swaps in an engine whose futures are already finished
    // when returned, so the fixture's queues stay unused.
    JunkScreenState::Services s = services();
    s.estimate = [&](SafeTrashCleaner::ProgressCallback onProgress) {
        ++estimated;
        // Progress comes from inside the call too, before the state has been given the future.
        onProgress(1'000, "/Users/tester/a/x");
        return QtFuture::makeReadyFuture(withHomeTrashPath(
            estimateOf({ { "a", Cat::system, 1'500'000, 2 }, homeTrashTarget() })));
    };
    s.clean = [](QSet<QString> targets, SafeTrashCleaner::MoveCallback move,
                  SafeTrashCleaner::CleanProgressCallback) {
        // The callback is empty when a Trash is emptied, so it is tested before it is used.
        if (move && !targets.contains(QStringLiteral("trash")))
            move(
                "/Users/tester/a/x",
                [](const QByteArray&) {
                    return Platform::TrashResult { QStringLiteral("/Users/tester/.Trash/x"), {},
                        QByteArray("/Users/tester/.Trash/x") };
                },
                2, 1'500'000);
        // Both flows get the same answer of one item, 1.5 MB and two files; the clean's toast
        // tells the size, the emptying's the files.
        return QtFuture::makeReadyFuture(SafeTrashCleanResult { 1, 1'500'000, 0, 2 });
    };
    state = std::make_unique<JunkScreenState>(s);

    state->appeared();
    // The event loop has not run since appeared(), so the finished answer must not show yet:
    // scanning, and no rows.
    EXPECT_TRUE(state->scanning());
    EXPECT_TRUE(state->safeRows().isEmpty());
    settle();
    EXPECT_FALSE(state->scanning());
    EXPECT_EQ(estimated, 1);
    ASSERT_FALSE(state->safeRows().isEmpty());

    state->setRowSelected(row("a"), true);
    state->clean();
    EXPECT_TRUE(state->cleaning());
    // The engine has already reported its move and its result, but the entry and the next estimate
    // have to wait until the answer is handed over.
    EXPECT_TRUE(journal.entries().isEmpty());
    EXPECT_EQ(estimated, 1);
    settle();
    // The run ends once its entry is on disk.
    journal.waitForSaves();
    settle();
    EXPECT_FALSE(state->cleaning());
    EXPECT_FALSE(state->scanning());
    EXPECT_EQ(estimated, 2) << "the clean re-estimates";
    EXPECT_EQ(state->selectedTargetIDs(), QSet<QString>({ "a" }));
    EXPECT_EQ(journal.entries().size(), 1);

    state->emptyTrash(row("trash"));
    EXPECT_TRUE(state->emptyingTrash());
    // Still the first estimate and the clean's; the one after emptying comes only once the events
    // have run.
    EXPECT_EQ(estimated, 2);
    settle();
    EXPECT_FALSE(state->emptyingTrash());
    EXPECT_FALSE(state->scanning());
    EXPECT_EQ(estimated, 3) << "emptying re-estimates";

    const QList<OV3ToastItem> shown = shownToasts();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].title, "Gotowe. Zwolniono 1,5 MB.");
    EXPECT_EQ(shown[1].title, "Usunięto 2 pliki na stałe.");
}
