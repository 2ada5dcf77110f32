/*
 * Runs the screen state end to end against the fixture's stores: scan, tick, move to the Trash,
 * undo. Files with set lengths go onto the fake home, a scan puts them into the results store as
 * shared objects, and ticking and removal then work on those same objects. What comes out is read
 * back from the stored list, the journal, the log lines and the toasts. Scans and moves run on the
 * pool and their ends arrive through the event loop, so after waiting for an end a test calls
 * processEvents before it reads what followed.
 */
#include "App/BugReportState.h"
#include "Foundation/ByteCountText.h"
#include "Foundation/OV3PluralForm.h"

#include "LargeScreenFixture.h"
#include "support/DrainsPoolWhenCopied.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

namespace
{

// Two scales of size meet here. A scan lists a file at 1024 times its length, while the removal
// reports the space really taken on disk, so a film listed as 2 GiB adds only 2 MiB to the freed
// figure.
class LargeScreenFlowTest : public LargeScreenFixture
{
protected:
    // Read as 2 GiB, 1 GiB and 600 MiB; the notes as 100 MiB, below the threshold.
    QString film, setup, archive, notes;

    // Must run before the scan that should find the files. The lengths fall from film to setup to
    // archive, and a finished scan stores the largest first, so index 0 is the film, 1 the setup
    // and 2 the archive; tests that tick by index rely on this.
    void seed()
    {
        film = mac.fileOfSize(QStringLiteral("Movies/film.mov"), 2 * MiB);
        setup = mac.fileOfSize(QStringLiteral("Downloads/setup.dmg"), MiB);
        // 600 KiB times 1024 is 600 MiB, above the 500 MB limit, so this is the smallest file that
        // gets listed.
        archive = mac.fileOfSize(QStringLiteral("Documents/old.zip"), 600 * 1024);
        notes = mac.fileOfSize(QStringLiteral("Documents/notes.txt"), 100 * 1024);
    }

    // Asks for the scan outright instead of through appeared(), which starts nothing once results
    // are stored. A failed ASSERT leaves only this helper, not the test that called it.
    void scanWith(LargeScreenState& state)
    {
        state.startScan();
        ASSERT_TRUE(scanEnds());
        QCoreApplication::processEvents();
    }

    // Keeps the store's order, so comparing with a list of paths checks the sorting as well as the
    // contents.
    QStringList storedPaths()
    {
        QStringList paths;
        for (const auto& f : results.duzePliki())
            paths << f->url();
        return paths;
    }

    // Ticks straight from the store, so the screen's filter plays no part in what gets selected.
    void selectAll(LargeScreenState& state)
    {
        for (const auto& f : results.duzePliki())
            state.setSelected(*f, true);
    }

    // Only the file name survives the move, so this holds as long as no two trashed files share a
    // name.
    QString trashed(const QString& path)
    {
        return mac.home() + QStringLiteral("/.Trash/") + QFileInfo(path).fileName();
    }
};

} // namespace

TEST_F(LargeScreenFlowTest, TheFirstVisitScansTheHomeByItselfAndALaterVisitShowsTheStoredFiles)
{
    seed();
    auto state = makeState();
    EXPECT_TRUE(state->showIntro());
    state->appeared();
    EXPECT_TRUE(state->scanning());
    EXPECT_FALSE(state->showIntro());
    EXPECT_TRUE(results.duzePlikiSkanowane());
    EXPECT_EQ(state->headTitle(), QStringLiteral("Szukam plików ponad 500 MB…"));
    ASSERT_TRUE(scanEnds());
    QCoreApplication::processEvents();

    ASSERT_EQ(walked.size(), 1);
    // Roots are passed as encoded bytes, not as QString, hence encodeName on the expected side.
    EXPECT_EQ(walked[0], QList<QByteArray>({ QFile::encodeName(mac.home()) }));
    EXPECT_EQ(storedPaths(), QStringList({ film, setup, archive }));
    // The notes count as scanned though they are too small to be found: at least 4 files looked
    // at, exactly 3 kept.
    EXPECT_GE(state->scannedCount(), 4);
    EXPECT_EQ(state->foundCount(), 3);
    EXPECT_TRUE(state->scanPath()->startsWith(QStringLiteral("~/")))
        << state->scanPath()->toStdString();
    const QStringList lines = logLines();
    EXPECT_EQ(lines,
        QStringList({ QStringLiteral("[INFO] [largefiles] LargeScreen3: start skanu dużych plików"),
            QStringLiteral(
                "[INFO] [largefiles] LargeScreen3: skan zakończony - 3 plików > 500 MB") }));

    // Made anew, the screen shows what was found and starts nothing.
    state.reset();
    // The new state shares the results store with the old one, and the store's scanned mark is
    // what keeps appeared() from walking the home again.
    auto again = makeState();
    again->appeared();
    EXPECT_FALSE(again->scanning());
    EXPECT_FALSE(again->showIntro());
    EXPECT_EQ(again->filteredFiles().size(), 3);
    EXPECT_EQ(walked.size(), 1);
}

TEST_F(LargeScreenFlowTest, LeavingDuringAScanStopsItAndAScreenMadeBeforeItsEndShowsItRunning)
{
    seed();
    auto state = makeState();
    // Has to be set before the scan starts, or the first report could pass before anything holds
    // it.
    holdAtReport = 1;
    state->startScan();
    ASSERT_TRUE(heldAtItsReport());
    state.reset();
    // The token belongs to the scan store, so it can still be asked after the state is destroyed.
    // The worker is held inside its report and has not ended yet.
    EXPECT_TRUE(scan->token()->isCancelled());

    auto again = makeState();
    EXPECT_TRUE(again->scanning());
    EXPECT_FALSE(again->showIntro());
    again->appeared();
    // Even an explicit start is refused while the cancelled run is still winding down, so walked
    // stays at one entry. Reading walked here is allowed because the running scan is held.
    again->startScan();
    EXPECT_EQ(walked.size(), 1);
    releaseHeld();
    ASSERT_TRUE(scanEnds());
    QCoreApplication::processEvents();

    // The stopped run's files are stored, the store counts as scanned, the end is logged.
    EXPECT_TRUE(results.duzePlikiSkanowane());
    // How many files a stopped run has gathered is not fixed, so the checks below take the count
    // from the store and test only the order, largest first.
    const auto& kept = results.duzePliki();
    EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end(),
        [](const auto& a, const auto& b) { return a->size() > b->size(); }));
    EXPECT_TRUE(logLines().contains(QStringLiteral("[INFO] [largefiles] LargeScreen3: skan "
                                                   "zakończony - ")
        + QString::number(kept.size()) + u' '
        + ov3PluralForm(
            kept.size(), QStringLiteral("plik"), QStringLiteral("pliki"), QStringLiteral("plików"))
        + QStringLiteral(" > 500 MB")))
        << logLines().join(u'\n').toStdString();
    EXPECT_FALSE(again->scanning());
    // No scan starts by itself afterwards; the next one asked for runs in full.
    again->appeared();
    EXPECT_EQ(walked.size(), 1);
    // The earlier cancellation must not carry over: this run has to find all three files again.
    scanWith(*again);
    EXPECT_EQ(storedPaths(), QStringList({ film, setup, archive }));
}

TEST_F(LargeScreenFlowTest, FilesFoundSoFarAreListedAndTickableButNotMovableWhileTheScanRuns)
{
    seed();
    auto state = makeState();
    // Held at the second found file's report: the first one is on its way to the store.
    holdAtFound = 2;
    state->startScan();
    ASSERT_TRUE(heldAtItsReport());
    // Delivers the first file to the store; the second is still waiting in its held report, so
    // exactly one is listed.
    QCoreApplication::processEvents();
    ASSERT_EQ(results.duzePliki().size(), 1);
    EXPECT_TRUE(state->scanning());
    EXPECT_EQ(state->result(), LargeScreenState::Result::list);
    const auto first = results.duzePliki()[0];
    state->setSelected(*first, true);
    EXPECT_TRUE(state->footerHeadline().endsWith(QStringLiteral(" · 1 plik")));
    // The tick is accepted, but moving has to wait until the scan is over.
    EXPECT_FALSE(state->canRemove());
    // The filter hides the only file found, so the result turns from list to nothing although the
    // scan goes on and the tick remains.
    state->setFilter(LargeFileFilter::stale);
    EXPECT_EQ(state->result(), LargeScreenState::Result::nothing);
    // The hold on the second found file cannot catch again: the count of found files has already
    // passed 2, so the run goes to its end.
    releaseHeld();
    ASSERT_TRUE(scanEnds());
    QCoreApplication::processEvents();
    // The end's sorted list holds the same files: the tick stays and may now be moved.
    EXPECT_EQ(storedPaths(), QStringList({ film, setup, archive }));
    // Compares shared pointers, so the final list must hold the very object that was ticked, not
    // an equal copy.
    EXPECT_TRUE(results.duzePliki().contains(first));
    // The stale filter is still set here. The selection and canRemove() therefore cover ticked
    // files that the filter hides.
    EXPECT_EQ(state->selectedFiles(), QList<std::shared_ptr<LargeFile>>({ first }));
    EXPECT_TRUE(state->canRemove());
}

TEST_F(LargeScreenFlowTest, AChosenFolderIsScannedAloneUntilTheFolderButtonGoesBackToTheHome)
{
    seed();
    auto state = makeState();
    scanWith(*state);
    // Ticked only so that the later check can show that scanning another folder drops the
    // selection.
    state->setSelected(*results.duzePliki()[0], true);

    // No answer stands for a dialog closed without a choice: the folder stays unset and no scan
    // starts.
    dialogs->openAnswer = std::nullopt;
    state->folderAction();
    QCoreApplication::processEvents();
    EXPECT_EQ(walked.size(), 1);
    EXPECT_EQ(state->wskazanyFolder(), std::nullopt);
    ASSERT_EQ(dialogs->openRequests.size(), 1u);
    const Platform::OpenPanelRequest& asked = dialogs->openRequests[0];
    EXPECT_EQ(asked.title, QStringLiteral("Wybierz folder do sprawdzenia"));
    EXPECT_EQ(asked.message,
        QStringLiteral("Zorbelin poszuka największych plików tylko w tym folderze."));
    EXPECT_EQ(asked.prompt, QStringLiteral("Sprawdź"));
    EXPECT_EQ(asked.startFolder, mac.home());
    EXPECT_TRUE(asked.chooseFolders);
    EXPECT_FALSE(asked.chooseFiles);
    EXPECT_FALSE(asked.allowsMultipleSelection);

    const QString downloads = mac.home() + QStringLiteral("/Downloads");
    dialogs->openAnswer = QStringList({ downloads });
    state->folderAction();
    EXPECT_EQ(state->wskazanyFolder(), downloads);
    EXPECT_EQ(state->folderButton(),
        LargeScreenState::FolderButton({ QStringLiteral("Cały dom"), QStringLiteral("house") }));
    // The order of the condition matters. The scan's thread appends to walked, so it is read only
    // after scanning() has turned false; the size check then keeps a scan that never began from
    // passing.
    ASSERT_TRUE(waitUntil([this] { return !scan->scanning() && walked.size() == 2; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(walked[1], QList<QByteArray>({ QFile::encodeName(downloads) }));
    // The new scan replaces the stored list instead of adding to it, so the film and the archive
    // are gone.
    EXPECT_EQ(storedPaths(), QStringList({ setup }));
    EXPECT_TRUE(state->selectedIDs().isEmpty());
    // The folder stays for a rescan.
    scanWith(*state);
    EXPECT_EQ(walked[2], walked[1]);

    // With a folder chosen, the same action clears it and rescans the home. The fake dialog would
    // still answer with Downloads, so asking again would leave the folder set.
    state->folderAction();
    EXPECT_EQ(state->wskazanyFolder(), std::nullopt);
    EXPECT_EQ(state->folderButton(),
        LargeScreenState::FolderButton(
            { QStringLiteral("Inny folder…"), QStringLiteral("folder") }));
    ASSERT_TRUE(scanEnds());
    QCoreApplication::processEvents();
    EXPECT_EQ(walked[3], QList<QByteArray>({ QFile::encodeName(mac.home()) }));
    EXPECT_EQ(storedPaths(), QStringList({ film, setup, archive }));
}

TEST_F(LargeScreenFlowTest, ARemovalWhoseMovesCannotBeWrittenDownMovesNothingAndSaysWhy)
{
    seed();
    auto state = makeState();
    scanWith(*state);
    state->setSelected(*results.duzePliki()[0], true);
    state->setSelected(*results.duzePliki()[1], true);
    ASSERT_EQ(state->selectedFiles().size(), 2);
    // Where the run's record would go, nothing can be written.
    ASSERT_TRUE(QDir(journal.folder()).removeRecursively());
    // A plain file now stands where the journal's folder was, so nothing can be created beneath
    // it. This is the cause the toast names when it says that part of the path is not a folder.
    TestFiles::write(journal.folder(), "not a folder");
    state->deleteSelected();
    ASSERT_TRUE(removalEnds());
    QCoreApplication::processEvents();

    // The record has to be writable before the first move, since a file moved without one could
    // not be undone.
    for (const QString& file : { film, setup, archive })
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString() << " moved with no record";
    EXPECT_TRUE(journal.entries().isEmpty());
    const QList<OV3ToastItem> shown = shownToasts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].isFailure());
    EXPECT_EQ(shown[0].title, QStringLiteral("Nie udało się zapisać sprzątania do cofnięcia."));
    EXPECT_TRUE(shown[0].message.startsWith(
        QStringLiteral("Część ścieżki nie jest folderem. Sprzątanie zatrzymano")))
        << shown[0].message.toStdString();
}

TEST_F(LargeScreenFlowTest, MovingFilesRecordsOneLargeEntryAndUndoPutsThemBackAndRescans)
{
    seed();
    auto state = makeState();
    scanWith(*state);
    // Ticked under one filter, moved under another.
    state->setSelected(*results.duzePliki()[0], true);
    state->setFilter(LargeFileFilter::diskImage);
    // Under the disk image filter only setup.dmg is listed, so this adds it to the hidden film and
    // makes two ticked files.
    state->toggleAllListed();
    ASSERT_EQ(state->selectedFiles().size(), 2);
    state->deleteSelected();
    EXPECT_TRUE(state->removing());
    EXPECT_FALSE(state->canRemove());
    // No scan starts over it: it would list the files being moved again.
    EXPECT_FALSE(state->canRescan());
    state->startScan();
    EXPECT_FALSE(state->scanning());
    ASSERT_TRUE(removalEnds());
    QCoreApplication::processEvents();

    EXPECT_FALSE(QFileInfo::exists(film));
    EXPECT_FALSE(QFileInfo::exists(setup));
    EXPECT_TRUE(QFileInfo::exists(trashed(film)));
    EXPECT_EQ(storedPaths(), QStringList({ archive }));
    EXPECT_TRUE(state->selectedIDs().isEmpty());
    // 2 MiB for the film and 1 MiB for the setup, as they lie on disk, not the 3 GiB the scan
    // listed.
    const qint64 freed = 3 * MiB;
    ASSERT_EQ(journal.entries().size(), 1);
    const CleanupEntry& entry = journal.entries()[0];
    EXPECT_EQ(entry.module, QStringLiteral("large"));
    EXPECT_EQ(entry.count, 2);
    EXPECT_EQ(entry.bytes, freed);
    EXPECT_FALSE(entry.undone);
    ASSERT_EQ(entry.moved.size(), 2);
    EXPECT_EQ(entry.moved[0].original, film);
    EXPECT_EQ(entry.moved[0].trashed, trashed(film));
    EXPECT_EQ(entry.moved[1].original, setup);
    EXPECT_TRUE(logLines().contains(
        QStringLiteral("[INFO] [largefiles] LargeScreen3: przeniesiono do Kosza 2 plików (")
        + OV3::Format::fileSize(freed) + QStringLiteral("), nieudane 0")));

    const QList<OV3ToastItem> shown = shownToasts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(
        shown[0].title, QStringLiteral("Gotowe. Zwolniono ") + OV3::Format::fileSize(freed) + u'.');
    EXPECT_EQ(shown[0].message,
        QStringLiteral("Pliki są w Koszu. Jeśli czegoś zabraknie, przywrócisz je stamtąd."));
    ASSERT_TRUE(shown[0].hasAction());
    EXPECT_EQ(shown[0].actionTitle, QStringLiteral("Cofnij"));

    // The undo moves the files back before the action returns, so they are checked without
    // waiting. Only the rescan that it starts through the living state has to be waited for.
    shown[0].action();
    EXPECT_TRUE(QFileInfo::exists(film));
    EXPECT_TRUE(QFileInfo::exists(setup));
    EXPECT_TRUE(journal.entries()[0].undone);
    EXPECT_TRUE(state->scanning());
    ASSERT_TRUE(scanEnds());
    QCoreApplication::processEvents();
    EXPECT_EQ(storedPaths(), QStringList({ film, setup, archive }));
    // Undone once already, the entry brings nothing back a second time.
    shown[0].action();
    ASSERT_TRUE(scanEnds());
    QCoreApplication::processEvents();
    // The toast that offered the undo is no longer among these. Its action could be called twice
    // because shown is a copy taken earlier.
    const QList<OV3ToastItem> restored = shownToasts();
    ASSERT_EQ(restored.size(), 2);
    EXPECT_EQ(restored[0].title, QStringLiteral("Przywrócono 2 pliki."));
    EXPECT_EQ(restored[0].message, QStringLiteral("Pliki wróciły na swoje miejsce."));
    EXPECT_FALSE(restored[0].hasAction());
    EXPECT_EQ(restored[1].title, QStringLiteral("Przywrócono 0 plików."));
}

TEST_F(LargeScreenFlowTest, TheFreedFigureIsTheSpaceTheMovedFileOccupiedNotItsLength)
{
    // A disk image 64 MiB long that holds 1 MiB of data: the rest is a hole.
    const QString image = mac.file(QStringLiteral("Downloads/disk.dmg"), QByteArray(MiB, 'd'));
    {
        // The inner block closes the file before its facts are read.
        QFile out(image);
        ASSERT_TRUE(out.open(QIODevice::ReadWrite));
        ASSERT_TRUE(out.resize(64 * MiB));
    }
    const FileWalk::EntryFacts facts = FileWalk::factsOf(QFile::encodeName(image));
    ASSERT_EQ(facts.logicalSize, 64 * MiB);
    // Where the hole takes up real space, length and occupied space do not differ and the test
    // would prove nothing.
    if (facts.allocatedSize >= facts.logicalSize)
        GTEST_SKIP() << "this file system makes no sparse files";
    const qint64 occupied = facts.allocatedSize;
    // Listed as the finder lists it, by the space it occupies.
    results.setDuzePliki({ std::make_shared<LargeFile>(image, occupied, std::nullopt) });
    // No scan is run, because the fixture's finder would report 1024 times the length as the
    // occupied space.
    auto state = makeState();
    state->setSelected(*results.duzePliki()[0], true);
    state->deleteSelected();
    ASSERT_TRUE(removalEnds());
    QCoreApplication::processEvents();

    ASSERT_TRUE(QFileInfo::exists(trashed(image)));
    ASSERT_EQ(journal.entries().size(), 1);
    EXPECT_EQ(journal.entries()[0].bytes, occupied);
    EXPECT_TRUE(logLines().contains(
        QStringLiteral("[INFO] [largefiles] LargeScreen3: przeniesiono do Kosza 1 plików (")
        + OV3::Format::fileSize(occupied) + QStringLiteral("), nieudane 0")));
    const QList<OV3ToastItem> shown = shownToasts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, LargeScreenState::removedTitle(occupied));
}

TEST_F(LargeScreenFlowTest, ARemovalOverBeforeRemoveReturnsIsStillUnderWayUntilTheLoopRuns)
{
    seed();
    auto state = makeState();
    scanWith(*state);
    // A copy of the list, so found[1] stays valid whatever the store does to its own list.
    const QList<std::shared_ptr<LargeFile>> found = results.duzePliki();
    ASSERT_EQ(found.size(), 3);
    state->setSelected(*found[0], true);
    QSignalSpy changes(removal.get(), &LargeRemovalStore::changed);
    // The callback is tied to the pool so that the worker's moves are over by the time remove()
    // returns, which the next assertion requires.
    const DrainsPoolWhenCopied<LargeRemovalStore::Outcome> done(pool);
    removal->remove({ found[0] }, done);

    // The film is in the Trash already; the store and the screen still show the removal
    // running, and nothing of its end has been told.
    ASSERT_FALSE(QFileInfo::exists(film));
    EXPECT_TRUE(removal->removing());
    // One signal for the start; the second comes with the end, once the loop has run.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(done.calls(), 0);
    EXPECT_TRUE(journal.entries().isEmpty());
    EXPECT_EQ(storedPaths(), QStringList({ film, setup, archive }));
    EXPECT_TRUE(state->removing());
    EXPECT_FALSE(state->canRemove());
    EXPECT_FALSE(state->canRescan());
    // A second removal meanwhile is refused.
    removal->remove({ found[1] }, done);

    ASSERT_TRUE(removalEnds());
    QCoreApplication::processEvents();
    // Still one call after two removals: the refused one never reports an outcome, and its file,
    // the setup, stays in place.
    EXPECT_EQ(done.calls(), 1);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(journal.entries().size(), 1);
    EXPECT_TRUE(QFileInfo::exists(setup));
    EXPECT_EQ(storedPaths(), QStringList({ setup, archive }));
    EXPECT_TRUE(state->canRescan());
}

TEST_F(LargeScreenFlowTest, AFileTheTrashRefusesStaysListedUntickedAndTheToastCountsIt)
{
    seed();
    auto state = makeState();
    scanWith(*state);
    selectAll(*state);
    trash->refused = { film };
    state->deleteSelected();
    ASSERT_TRUE(removalEnds());
    QCoreApplication::processEvents();

    EXPECT_EQ(storedPaths(), QStringList({ film }));
    // Ticks are cleared for the refused file too, so trying again takes a new tick.
    EXPECT_TRUE(state->selectedIDs().isEmpty());
    ASSERT_EQ(journal.entries().size(), 1);
    EXPECT_EQ(journal.entries()[0].count, 2);
    // Setup and archive only: 1,048,576 + 614,400 = 1,662,976 bytes. The refused film adds nothing
    // to the count, the bytes or the freed figure.
    const qint64 freed = MiB + 600 * 1024;
    EXPECT_TRUE(logLines().contains(
        QStringLiteral("[INFO] [largefiles] LargeScreen3: przeniesiono do Kosza 2 plików (")
        + OV3::Format::fileSize(freed) + QStringLiteral("), nieudane 1")));
    const QList<OV3ToastItem> shown = shownToasts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(
        shown[0].title, QStringLiteral("Gotowe. Zwolniono ") + OV3::Format::fileSize(freed) + u'.');
    EXPECT_EQ(
        shown[0].message, QStringLiteral("Pliki są w Koszu. 1 pliku nie udało się przenieść."));
    EXPECT_TRUE(shown[0].hasAction());
}

TEST_F(LargeScreenFlowTest, WhenNothingMovesTheToastNamesTheSupportAddressAndNoEntryIsWritten)
{
    seed();
    auto state = makeState();
    scanWith(*state);
    selectAll(*state);
    trash->refuseAll = true;
    state->deleteSelected();
    ASSERT_TRUE(removalEnds());
    QCoreApplication::processEvents();

    EXPECT_EQ(storedPaths(), QStringList({ film, setup, archive }));
    EXPECT_TRUE(state->selectedIDs().isEmpty());
    EXPECT_TRUE(journal.entries().isEmpty());
    const QList<OV3ToastItem> shown = shownToasts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("Nie udało się przenieść plików do Kosza."));
    EXPECT_EQ(shown[0].message, LargeScreenState::failedMessage(BugReportState::supportEmail()));
    // Without this, an empty address would pass the comparison above, as both sides are built from
    // the same value.
    EXPECT_FALSE(BugReportState::supportEmail().isEmpty());
    EXPECT_FALSE(shown[0].hasAction());
}

TEST_F(LargeScreenFlowTest, AFileDeletedSinceTheScanIsSaidToBeGoneNotToHaveFailed)
{
    struct Case {
        const char* what;
        bool onlySetupGone;
        QString title;
        QString message;
    };
    const Case cases[] = {
        { "one of three gone", true, QStringLiteral("Gotowe. Zwolniono "),
            QStringLiteral("Pliki są w Koszu. 1 pliku już nie było na dysku.") },
        { "every one gone", false, QStringLiteral("Tych plików już nie ma."),
            QStringLiteral("3 plików już nie było na dysku.") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Seeding again works because the previous round left none of these paths occupied: its
        // files were either deleted or moved to the Trash.
        seed();
        auto state = makeState();
        scanWith(*state);
        selectAll(*state);
        // The fake Trash keeps its requests across both rounds, so this mark separates the current
        // round's requests from earlier ones.
        const qsizetype asked = trash->requests().size();
        const QStringList gone
            = c.onlySetupGone ? QStringList { setup } : QStringList { film, setup, archive };
        for (const QString& path : gone)
            ASSERT_TRUE(QFile::remove(path));
        state->deleteSelected();
        ASSERT_TRUE(removalEnds());
        QCoreApplication::processEvents();

        // What is gone is never handed to the Trash, and leaves the list.
        for (const QString& path : trash->requests().mid(asked))
            EXPECT_FALSE(gone.contains(path)) << path.toStdString();
        EXPECT_TRUE(storedPaths().isEmpty());
        const QList<OV3ToastItem> shown = shownToasts();
        ASSERT_FALSE(shown.isEmpty());
        // Only the start is compared, since the first case's title goes on with the freed size.
        EXPECT_TRUE(shown.last().title.startsWith(c.title)) << shown.last().title.toStdString();
        EXPECT_EQ(shown.last().message, c.message);
        // Missing files alone do not make a failure toast; it appears when nothing at all could be
        // moved.
        EXPECT_EQ(shown.last().isFailure(), !c.onlySetupGone);
    }
}

TEST_F(LargeScreenFlowTest, ARemovalEndingAfterTheScreenIsGoneStillRecordsTrimsAndOffersUndo)
{
    seed();
    auto state = makeState();
    scanWith(*state);
    state->setSelected(*results.duzePliki()[1], true);
    state->deleteSelected();
    // Destroys the state right after the move was asked for. Journal, log, stored list and toast
    // must still be brought up to date, so handling the end cannot depend on the screen being
    // alive.
    state.reset();
    ASSERT_TRUE(removalEnds());
    QCoreApplication::processEvents();

    EXPECT_FALSE(QFileInfo::exists(setup));
    EXPECT_EQ(storedPaths(), QStringList({ film, archive }));
    ASSERT_EQ(journal.entries().size(), 1);
    EXPECT_TRUE(logLines().contains(
        QStringLiteral("[INFO] [largefiles] LargeScreen3: przeniesiono do Kosza 1 plików (")
        + OV3::Format::fileSize(MiB) + QStringLiteral("), nieudane 0")));
    const QList<OV3ToastItem> shown = shownToasts();
    ASSERT_EQ(shown.size(), 1);
    ASSERT_TRUE(shown[0].hasAction());
    // Undo works without a screen as well, but here it starts no rescan, unlike an undo made while
    // a state exists.
    shown[0].action();
    EXPECT_TRUE(QFileInfo::exists(setup));
    // With no large-files screen shown, the restored file returns with the next scan.
    EXPECT_FALSE(scan->scanning());
    EXPECT_EQ(walked.size(), 1);
    EXPECT_EQ(shownToasts()[0].title, QStringLiteral("Przywrócono 1 plik."));
}
