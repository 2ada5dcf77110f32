/*
 * Drives the duplicates screen through whole scans and removals of real files in a fake home, then
 * checks what each one leaves behind. A test seeds files, makes a DupScreenState and starts a
 * scan; the groups land in the shared results store, checking a group selects its spare copies,
 * and deleteSelected() hands those to the removal store, which moves them to the Trash of that
 * home. The journal, the log and the toasts are then compared with what moved. Scans and removals
 * finish asynchronously, so a test waits with scanEnds() or removalEnds() and lets the event loop
 * run before it reads the outcome.
 */
#include "Services/Duplicates/DupScanScope.h"

#include "DupScreenFixture.h"
#include "Foundation/ByteCountText.h"
#include "Views3/Screens/Duplicates/DupRowTexts.h"
#include "support/DrainsPoolWhenCopied.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

namespace
{

// Adds seeding, scanning and lookup to the shared fixture. The path members stay empty until
// seed() or the test itself fills them in, so a test that needs them must do one of the two first.
class DupScreenFlowTest : public DupScreenFixture
{
protected:
    // Two groups in the fake home: three copies of a 3 MiB film, two of a 2 MiB photo.
    QString film1, film2, film3, photo1, photo2;

    // Copies are alike because they share a content number and a size: 1 with 3 MiB for the films,
    // 2 with 2 MiB for the photos. The spare ones come to 2 × 3 + 1 × 2 = 8 MiB, a sum later
    // assertions rely on. Calling it again writes the same five files anew, which restores those
    // that a removal took or a test edited.
    void seed()
    {
        film1 = put(QStringLiteral("Movies/film.mov"), 1, 3 * MiB);
        film2 = put(QStringLiteral("Downloads/film.mov"), 1, 3 * MiB);
        film3 = put(QStringLiteral("Desktop/film.mov"), 1, 3 * MiB);
        photo1 = put(QStringLiteral("Pictures/photo.jpg"), 2, 2 * MiB);
        photo2 = put(QStringLiteral("Downloads/photo.jpg"), 2, 2 * MiB);
    }

    // Runs one scan to its end and lets queued events through, so that the state has caught up
    // when this returns. On failure ASSERT_TRUE leaves only this helper, not the calling test, so
    // callers still need to assert the number of groups before they index the list.
    void scanWith(DupScreenState& state)
    {
        state.startScan();
        ASSERT_TRUE(scanEnds());
        QCoreApplication::processEvents();
    }

    // Gives the first group that lists exactly this path, or null when none does. It reads the
    // store as it stands at the call, so look a group up again after a scan or a removal instead
    // of keeping the earlier pointer.
    DuplicateGroupPtr groupWith(const QString& path)
    {
        for (const DuplicateGroupPtr& g : results.duplikaty())
            for (const DuplicateFilePtr& file : g->files())
                if (file->url() == path)
                    return g;
        return nullptr;
    }
};

} // namespace

// The setting is false beforehand, so appeared() has to turn it on as well as start the scan. Both
// are checked before the scan ends, because they must hold as soon as appeared() returns.
TEST_F(DupScreenFlowTest, TheFirstVisitSwitchesTheHomeOnAndScansItOnce)
{
    seed();
    settings->setValue(DupScanScope::scanHomeKey, false);
    auto state = makeState();
    EXPECT_FALSE(state->scanHome());
    EXPECT_TRUE(state->showIntro());
    state->appeared();
    EXPECT_TRUE(state->scanning());
    EXPECT_FALSE(state->showIntro());
    EXPECT_EQ(settings->value(DupScanScope::scanHomeKey)->toBool(), true);
    EXPECT_EQ(state->headTitle(), QStringLiteral("Porównuję zdjęcia i dokumenty…"));
    ASSERT_TRUE(scanEnds());
    QCoreApplication::processEvents();

    ASSERT_EQ(results.duplikaty().size(), 2);
    EXPECT_TRUE(results.duplikatySkanowane());
    EXPECT_FALSE(state->scanCancelled());
    EXPECT_EQ(results.duplikaty()[0]->files().size(), 3);
    // Two spare films of 3 MiB and one spare photo of 2 MiB. The 8 MiB are 8,388,608 bytes, which
    // the log line below gives in decimal units as 8,4 MB.
    EXPECT_EQ(state->totalWasted(), 6 * MiB + 2 * MiB);
    const QStringList lines = logLines();
    EXPECT_TRUE(lines.contains(QStringLiteral(
        "[INFO] [duplicates] Duplikaty 3.0: start skanu - 1 lokalizacji (dom: true)")))
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral(
        "[INFO] [duplicates] Duplikaty 3.0: znaleziono 2 grup, do odzyskania 8,4 MB")))
        << lines.join(u'\n').toStdString();

    // Made anew, the screen shows what was found and starts nothing.
    auto again = makeState();
    again->appeared();
    EXPECT_FALSE(again->scanning());
    EXPECT_FALSE(again->showIntro());
    EXPECT_EQ(again->groups().size(), 2);
}

TEST_F(DupScreenFlowTest, WithNoPlaceToScanTheScanEndsAtOnceWithTheOldResultsCleared)
{
    seed();
    auto state = makeState();
    scanWith(*state);
    ASSERT_EQ(results.duplikaty().size(), 2);
    // The home was the only place scanned, so switching it off leaves the next scan with nothing
    // to read.
    state->toggleScanHome();
    EXPECT_EQ(settings->value(DupScanScope::scanHomeKey)->toBool(), false);
    EXPECT_FALSE(state->canStartFromIntro());
    // The first scan has already written its lines, so the check below compares counts: a scan
    // with no place to look in must add none.
    const qsizetype logged = logLines().size();
    state->startScan();
    EXPECT_FALSE(state->scanning());
    EXPECT_TRUE(results.duplikaty().isEmpty());
    // The scanned flag stays set although the list is empty, which tells a scan that found nothing
    // from a screen that never scanned.
    EXPECT_TRUE(results.duplikatySkanowane());
    EXPECT_EQ(logLines().size(), logged);
}

// Checks belong to one set of results. They are dropped when a scan starts and again when it ends,
// since the groups checked in between may be partial ones that the final list replaces.
TEST_F(DupScreenFlowTest, GroupsCheckedWhileAScanRunsAreUncheckedAtItsEnd)
{
    seed();
    auto state = makeState();
    scanWith(*state);
    const auto first = results.duplikaty()[0];
    state->setChecked(*first, true);
    // Held before the second hashed file: partial groups may be in the store then.
    holdAtCheck = checks + 4;
    state->startScan();
    // The check made on the earlier results goes at the start already, before the worker has
    // reported anything.
    EXPECT_TRUE(state->checkedGroupIDs().isEmpty());
    ASSERT_TRUE(heldAtItsCheck());
    QCoreApplication::processEvents();
    // Checks whatever has been delivered so far. The worker is held, so the list cannot grow under
    // the loop.
    for (const auto& g : results.duplikaty())
        state->setChecked(*g, true);
    releaseHeld();
    ASSERT_TRUE(scanEnds());
    QCoreApplication::processEvents();
    EXPECT_EQ(results.duplikaty().size(), 2);
    EXPECT_TRUE(state->checkedGroupIDs().isEmpty());
}

// Follows one removal through each place that records it: the disk, the journal, the store, the
// log and the toast. It then runs the undo twice, to show that the second run is harmless and
// reports zero files.
TEST_F(DupScreenFlowTest, MovingCopiesRecordsOneEntryTrimsTheGroupsAndUndoPutsThemBack)
{
    seed();
    auto state = makeState();
    scanWith(*state);
    const auto films = groupWith(film1);
    ASSERT_TRUE(films);
    // The newest copy stays.
    mac.touch(film3, QDateTime::currentDateTimeUtc().addDays(1));
    // The first scan read the films before film3 was given its new date. Scanning again lets the
    // group carry that date, so film3 becomes the copy that stays and the other two are selected.
    scanWith(*state);
    const auto rescanned = groupWith(film1);
    ASSERT_TRUE(rescanned);
    state->setChecked(*rescanned, true);
    ASSERT_EQ(state->selectedFiles().size(), 2);
    state->deleteSelected();
    // The removal counts as running from the moment deleteSelected() returns, and a rescan is
    // closed until it ends.
    EXPECT_TRUE(state->removing());
    EXPECT_FALSE(state->canRescan());
    ASSERT_TRUE(removalEnds());
    QCoreApplication::processEvents();

    EXPECT_FALSE(QFile::exists(film1));
    EXPECT_FALSE(QFile::exists(film2));
    EXPECT_TRUE(QFile::exists(film3));
    ASSERT_EQ(journal.entries().size(), 1);
    const CleanupEntry entry = journal.entries().first();
    EXPECT_EQ(entry.module, QStringLiteral("dup"));
    EXPECT_EQ(entry.count, 2);
    EXPECT_EQ(entry.bytes, 6 * MiB);
    ASSERT_EQ(entry.moved.size(), 2);
    // Compared as a set, because the order in which the two copies were moved is not part of what
    // the journal promises.
    EXPECT_EQ(QSet<QString>({ entry.moved[0].original, entry.moved[1].original }),
        QSet<QString>({ film1, film2 }));
    for (const auto& moved : entry.moved)
        EXPECT_TRUE(moved.trashed.startsWith(mac.inHome(QStringLiteral(".Trash/"))));
    // A group of three that lost two is gone; the other stays, and the checks with it.
    ASSERT_EQ(results.duplikaty().size(), 1);
    // Two files left means this is the photo group. The film group is down to film3 alone, and a
    // single file has no duplicate to show.
    EXPECT_EQ(results.duplikaty()[0]->files().size(), 2);
    EXPECT_TRUE(state->checkedGroupIDs().isEmpty());
    // The clean-up panel is for a removal that empties the list; here the photos are still in it.
    EXPECT_FALSE(state->cleanedUp());
    EXPECT_TRUE(logLines().contains(QStringLiteral(
        "[INFO] [duplicates] Duplikaty 3.0: przeniesiono do Kosza 2 pliki (6,3 MB)")));

    QList<OV3ToastItem> shown = shownToasts();
    ASSERT_EQ(shown.size(), 1);
    // The 6 MiB moved are 6,291,456 bytes, so both the log and the toast say 6,3 MB.
    EXPECT_EQ(shown[0].title, QStringLiteral("Gotowe. Zwolniono 6,3 MB."));
    EXPECT_EQ(shown[0].message, QStringLiteral("Kopie są w Koszu. Oryginały zostały na miejscu."));
    ASSERT_EQ(shown[0].actionTitle, QStringLiteral("Cofnij"));
    // The toast carries the undo. The files are back on the disk by the time the action returns,
    // whereas the list has to wait for the scan that the undo starts.
    shown[0].action();
    EXPECT_TRUE(QFile::exists(film1));
    EXPECT_TRUE(QFile::exists(film2));
    // Undo looks again, and the copies put back are shown as duplicates again; a second
    // undo puts nothing back.
    EXPECT_TRUE(state->scanning());
    ASSERT_TRUE(scanEnds());
    QCoreApplication::processEvents();
    ASSERT_EQ(results.duplikaty().size(), 2);
    EXPECT_EQ(groupWith(film1)->files().size(), 3);
    shown[0].action();
    ASSERT_TRUE(scanEnds());
    const QList<OV3ToastItem> undone = shownToasts();
    // Two toasts, not three: shownToasts() gives those that appeared since it was last called, so
    // the one for the removal is not repeated. The first belongs to the undo that restored both
    // films, the second to the undo that found nothing left to restore.
    ASSERT_EQ(undone.size(), 2);
    EXPECT_EQ(undone[0].title, QStringLiteral("Przywrócono 2 pliki."));
    EXPECT_EQ(undone[0].message, QStringLiteral("Kopie wróciły na swoje miejsce."));
    EXPECT_EQ(undone[1].title, QStringLiteral("Przywrócono 0 plików."));
}

// A copy with a second name (a hard link in another folder): both names are one file, and
// both go to the Trash with it.
TEST_F(DupScreenFlowTest, ACopysOtherNamesAreShownCountedAndMovedWithIt)
{
    const QString kept = put(QStringLiteral("Movies/film.mov"), 1, 3 * MiB);
    const QString copy = put(QStringLiteral("Downloads/film.mov"), 1, 3 * MiB);
    // The folder is made first, since link() does not create missing parents.
    const QString other
        = mac.folder(QStringLiteral("Documents/Archiwum")) + QStringLiteral("/film.mov");
    ASSERT_EQ(::link(QFile::encodeName(copy).constData(), QFile::encodeName(other).constData()), 0);
    // The newest stays, so the copy with two names is the one to move.
    mac.touch(kept, QDateTime::currentDateTimeUtc().addDays(1));
    auto state = makeState();
    scanWith(*state);
    ASSERT_EQ(results.duplikaty().size(), 1);
    const DuplicateGroupPtr g = results.duplikaty()[0];
    // Three names on the disk but two files in the group: the hard link adds a name, not another
    // copy.
    ASSERT_EQ(g->files().size(), 2);

    const QString detail
        = DupRowTexts::of(*g, state->locationSummary(*g), state->otherNamesSummary(*g)).detail;
    EXPECT_TRUE(detail.startsWith(QStringLiteral("2 kopie · ")));
    // Whichever of the two names the scan listed, the row names the other one's folder.
    EXPECT_TRUE(detail.endsWith(QStringLiteral(" · 1 dodatkowa nazwa (Pobrane)"))
        || detail.endsWith(QStringLiteral(" · 1 dodatkowa nazwa (~/Documents/Archiwum)")))
        << detail.toStdString();

    state->setChecked(*g, true);
    ASSERT_EQ(state->selectedFiles().size(), 1);
    // One file is selected, yet the question speaks of two, since two names will leave their
    // folders. The size stays at 3 MiB, because both names share the same data and counting it
    // twice would promise 6 MiB.
    EXPECT_EQ(state->confirmCopy(), OVConfirmCopy::make(2, 3 * MiB, false, false));
    EXPECT_EQ(state->confirmCopy().title,
        QStringLiteral("Przenieść 2 pliki (") + OV3::Format::fileSize(3 * MiB)
            + QStringLiteral(") do Kosza?"));
    state->deleteSelected();
    ASSERT_TRUE(removalEnds());
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_FALSE(QFile::exists(other));
    ASSERT_EQ(journal.entries().size(), 1);
    EXPECT_EQ(journal.entries().first().moved.size(), 2);
    EXPECT_EQ(journal.entries().first().count, 2) << "the history counts the names moved";
    // The log line agrees with the journal: two names moved, although the selection held one file.
    EXPECT_EQ(logLines().filter(QStringLiteral("przeniesiono do Kosza 2 pliki")).size(), 1);

    const QList<OV3ToastItem> shown = shownToasts();
    ASSERT_EQ(shown.size(), 1);
    shown[0].action();
    // Undo has to bring back both names, not just the one that the scan listed.
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_TRUE(QFile::exists(other));
    ASSERT_TRUE(scanEnds());
    const QList<OV3ToastItem> undone = shownToasts();
    ASSERT_EQ(undone.size(), 1);
    EXPECT_EQ(undone[0].title, QStringLiteral("Przywrócono 2 pliki."));
}

// Only the photos are written here, so removing one copy empties the list and brings up the
// clean-up panel. The undo must take that panel away at once and not leave it until the scan
// delivers the group.
TEST_F(DupScreenFlowTest, AnUndoAfterTheLastGroupWentShowsTheGroupAgainNotItsCleanUp)
{
    photo1 = put(QStringLiteral("Pictures/photo.jpg"), 2, 2 * MiB);
    photo2 = put(QStringLiteral("Downloads/photo.jpg"), 2, 2 * MiB);
    auto state = makeState();
    scanWith(*state);
    ASSERT_EQ(results.duplikaty().size(), 1);
    state->setChecked(*results.duplikaty()[0], true);
    state->deleteSelected();
    ASSERT_TRUE(removalEnds());
    QCoreApplication::processEvents();
    ASSERT_TRUE(state->cleanedUp());
    EXPECT_EQ(state->emptyPanel().title, QStringLiteral("Gotowe - duplikaty są w Koszu"));

    shownToasts().at(0).action();
    // Checked before the scan ends, when the list is still empty. Were the flag left set, the
    // screen would go on saying that the duplicates are in the Trash after they had been put back.
    EXPECT_FALSE(state->cleanedUp());
    ASSERT_TRUE(scanEnds());
    QCoreApplication::processEvents();
    ASSERT_EQ(state->groups().size(), 1);
    EXPECT_EQ(state->groups()[0]->files().size(), 2);
    EXPECT_FALSE(state->cleanedUp());
}

// Covers the order in which the worker is done before remove() has returned. The end of a removal
// is told only from the event loop, so callers see the same sequence however fast the worker was:
// running first, finished later.
TEST_F(DupScreenFlowTest, ARemovalOverBeforeRemoveReturnsIsStillUnderWayUntilTheLoopRuns)
{
    seed();
    auto state = makeState();
    scanWith(*state);
    const auto films = groupWith(film1);
    ASSERT_TRUE(films);
    state->setChecked(*films, true);
    const QList<DuplicateFilePtr> chosen = state->selectedFiles();
    ASSERT_EQ(chosen.size(), 2);
    // Set up before remove(), so that the signal for the start is counted too.
    QSignalSpy changes(removal.get(), &DupRemovalStore::changed);
    // Copying this callback drains the pool, so the file moves are over inside the call to
    // remove(), as the check on the disk right after it confirms.
    const DrainsPoolWhenCopied<DupRemovalStore::Outcome> done(pool);
    removal->remove(chosen, done);

    // The copies are in the Trash already; the store and the screen still show the removal
    // running, and nothing of its end has been told.
    const QStringList copies { film1, film2, film3 };
    // Exactly one film is left, whichever the group kept, so the test does not depend on the
    // files' dates.
    ASSERT_EQ(std::count_if(copies.begin(), copies.end(),
                  [](const QString& path) { return QFile::exists(path); }),
        1);
    EXPECT_TRUE(removal->removing());
    // This one change announces the start. The second, counted further down, is the end.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(done.calls(), 0);
    EXPECT_TRUE(journal.entries().isEmpty());
    EXPECT_TRUE(state->removing());
    EXPECT_FALSE(state->canRemove());
    EXPECT_FALSE(state->canRescan());
    // A second removal meanwhile is refused.
    const auto photos = groupWith(photo1);
    ASSERT_TRUE(photos);
    removal->remove(photos->files(), done);

    ASSERT_TRUE(removalEnds());
    QCoreApplication::processEvents();
    // One call and two changes in all: the refused removal reported nothing, sent no signal and
    // left no entry, and both photos are still in place.
    EXPECT_EQ(done.calls(), 1);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(journal.entries().size(), 1);
    EXPECT_TRUE(QFile::exists(photo1));
    EXPECT_TRUE(QFile::exists(photo2));
    EXPECT_TRUE(state->canRescan());
}

// Each case scans good files, spoils something between the scan and the removal, and then checks
// what the user is told. A copy is moved only if it can still be confirmed as a duplicate and the
// Trash takes it.
TEST_F(DupScreenFlowTest, CopiesThatChangedOrCannotMoveAreSkippedAndSaidSo)
{
    auto state = makeState();
    // The callback spoil runs after the groups are checked and before the removal. The number in
    // entries is how many journal entries the case adds, not the total.
    struct Case {
        const char* name;
        std::function<void()> spoil;
        QString title;
        QString message;
        qsizetype entries;
    };
    const Case cases[] = {
        // Every file rewritten after the scan: the kept copies too.
        { "edited after the scan",
            [&] {
                // Gives the five files content numbers 9 to 13, so no two stay alike. ReadWrite
                // does not truncate, so file.size() is still the old size and the rewrite fills
                // exactly that: only the content tells that the file changed.
                int seed = 9;
                for (const QString& path : { film1, film2, film3, photo1, photo2 }) {
                    QFile file(path);
                    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                    const QByteArray other = content(seed++, file.size());
                    file.write(other);
                }
            },
            "Nie przeniesiono plików.",
            "Zmieniła się zawartość albo brakuje zachowanej kopii. Uruchom skan ponownie.", 0 },
        // Whichever photo stays, the other is refused.
        { "a copy the Trash refuses",
            [&] {
                // Which photo is kept is not fixed here, so both are refused. One of them is the
                // spare, which gives one file skipped, while the two films still go and free 6,3
                // MB.
                trash->refused.insert(photo1);
                trash->refused.insert(photo2);
            },
            "Gotowe. Zwolniono 6,3 MB.",
            "Kopie są w Koszu. 1 pliku pominięto - zmieniła się zawartość albo brakuje oryginału.",
            1 },
    };
    for (const Case& c : cases) {
        // One state serves both cases, so the refusals are cleared and the files written anew.
        // Without that, the second case would start from the edited files of the first and find no
        // groups.
        trash->refused.clear();
        seed();
        scanWith(*state);
        ASSERT_EQ(results.duplikaty().size(), 2) << c.name;
        for (const auto& g : results.duplikaty())
            state->setChecked(*g, true);
        // The journal keeps its entries from case to case, so only the difference belongs to this
        // one.
        const qsizetype entriesBefore = journal.entries().size();
        c.spoil();
        state->deleteSelected();
        ASSERT_TRUE(removalEnds()) << c.name;
        QCoreApplication::processEvents();
        const QList<OV3ToastItem> shown = shownToasts();
        ASSERT_EQ(shown.size(), 1) << c.name;
        EXPECT_EQ(shown[0].title, c.title) << c.name;
        EXPECT_EQ(shown[0].message, c.message) << c.name;
        EXPECT_EQ(journal.entries().size() - entriesBefore, c.entries) << c.name;
    }
}

// The path of a listed photo stays valid but leads to another file. The removal has to notice this
// from the content, leave both photos alone and take the group off the list, while the films are
// moved as usual.
TEST_F(DupScreenFlowTest, ACopyNoLongerAlikeAfterAFolderSwapIsListedNoMore)
{
    seed();
    auto state = makeState();
    scanWith(*state);
    ASSERT_TRUE(groupWith(photo1));
    for (const auto& g : results.duplikaty())
        state->setChecked(*g, true);
    // The photo's folder swapped for a link to one that holds another file of that name.
    const QString pictures = mac.inHome(QStringLiteral("Pictures"));
    // Written after the scan and with the same 2 MiB, so neither the list nor the size gives the
    // swap away.
    put(QStringLiteral("Elsewhere/photo.jpg"), 3, 2 * MiB);
    // The real folder moves aside first, because the link needs its name to be free. From here on
    // photo1 leads through the link to the file in Elsewhere.
    ASSERT_TRUE(QDir().rename(pictures, pictures + QStringLiteral(".moved")));
    ASSERT_TRUE(QFile::link(mac.inHome(QStringLiteral("Elsewhere")), pictures));

    state->deleteSelected();
    ASSERT_TRUE(removalEnds());
    QCoreApplication::processEvents();
    // Skipped, and no longer listed as a pair of duplicates: the two photos now differ.
    EXPECT_TRUE(QFile::exists(photo1));
    EXPECT_TRUE(QFile::exists(photo2));
    EXPECT_EQ(groupWith(photo1), nullptr);
    EXPECT_EQ(groupWith(photo2), nullptr);
    const QList<OV3ToastItem> shown = shownToasts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].message,
        QStringLiteral("Kopie są w Koszu. 1 pliku pominięto - zmieniła się zawartość albo "
                       "brakuje oryginału."));
}

// The running work belongs to the stores and not to the screen, so destroying a state neither
// stops it nor loses its outcome. The test drops one state in the middle of a scan and another
// right after it asked for a removal.
TEST_F(DupScreenFlowTest, AScanOrARemovalRunsOnAfterItsScreenIsLeft)
{
    seed();
    // Holds the worker at its very first check, so the scan is certain to be running when the
    // state is destroyed.
    holdAtCheck = 1;
    auto state = makeState();
    state->startScan();
    ASSERT_TRUE(heldAtItsCheck());
    state.reset();
    // A screen made meanwhile shows the scan running and offers no second one.
    auto during = makeState();
    EXPECT_TRUE(during->scanning());
    EXPECT_FALSE(during->showIntro());
    EXPECT_FALSE(during->canRescan());
    // Neither call may begin a second scan. The single start line in the log further down proves
    // that both were ignored.
    during->appeared();
    during->startScan();
    releaseHeld();
    ASSERT_TRUE(scanEnds());
    QCoreApplication::processEvents();
    EXPECT_EQ(results.duplikaty().size(), 2);
    EXPECT_EQ(logLines().filter(QStringLiteral("start skanu")).size(), 1);

    for (const auto& g : results.duplikaty())
        during->setChecked(*g, true);
    during->deleteSelected();
    during.reset();
    auto meanwhile = makeState();
    // With groups checked, canRemove() can be false only because of the running removal and not
    // for want of a selection.
    for (const auto& g : results.duplikaty())
        meanwhile->setChecked(*g, true);
    EXPECT_TRUE(meanwhile->removing());
    EXPECT_FALSE(meanwhile->canRemove());
    EXPECT_FALSE(meanwhile->canRescan());
    ASSERT_TRUE(removalEnds());
    QCoreApplication::processEvents();
    // The log, the entry, the toast and the trimmed store, with no screen of the removal.
    EXPECT_EQ(journal.entries().size(), 1);
    EXPECT_TRUE(results.duplikaty().isEmpty());
    // Two spare films and one spare photo. Each group is left with a single file, which is why the
    // store ends up empty.
    EXPECT_EQ(logLines().filter(QStringLiteral("przeniesiono do Kosza 3 pliki")).size(), 1);
    const QList<OV3ToastItem> shown = shownToasts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].actionTitle, QStringLiteral("Cofnij"));
    EXPECT_FALSE(meanwhile->removing());
}

// The bytes 0xFF and 0xFE never occur in UTF-8, so a QString cannot be relied on to give the name
// back. Checking and moving have to use the native path, or they would look for a file that does
// not exist.
TEST_F(DupScreenFlowTest, ANameThatIsNotUtf8IsCheckedAndMovedByItsBytes)
{
    const QString folder = mac.folder(QStringLiteral("Odd"));
    const QString kept = put(QStringLiteral("Odd/kept.bin"), 4, 2 * MiB);
    // The newest copy stays, so the odd name is the one to move.
    mac.touch(kept, QDateTime::currentDateTimeUtc().addDays(1));
    const QByteArray odd = QFile::encodeName(folder) + QByteArray("/copy-\xff\xfe.bin");
    {
        const QByteArray bytes = content(4, 2 * MiB);
        // Opened with the system call because the name has to reach the disk byte for byte,
        // without passing through a QString.
        const int fd = ::open(odd.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.constData(), std::size_t(bytes.size())), bytes.size());
        ::close(fd);
    }
    // The home goes off and the folder is saved before the state is made, so the scan covers that
    // folder alone and the group holds just the two files in it.
    settings->setValue(DupScanScope::scanHomeKey, false);
    DupScanScope::saveFolders({ folder });
    auto state = makeState();
    ASSERT_EQ(state->extraFolders(), QStringList { folder });
    scanWith(*state);
    ASSERT_EQ(results.duplikaty().size(), 1);
    const auto g = results.duplikaty()[0];
    state->setChecked(*g, true);
    ASSERT_EQ(state->selectedFiles().size(), 1);
    EXPECT_EQ(state->selectedFiles()[0]->nativePath(), odd);
    state->deleteSelected();
    ASSERT_TRUE(removalEnds());
    QCoreApplication::processEvents();
    EXPECT_EQ(journal.entries().size(), 1);
    // Asks the system by the raw bytes, since QFile::exists() would need the name as a QString.
    EXPECT_NE(::access(odd.constData(), F_OK), 0);
    ASSERT_EQ(trash->nativeRequests().size(), 1);
    EXPECT_EQ(trash->nativeRequests()[0], odd);
    // Access to the folder was started once and stopped once, so nothing is left open after the
    // scan and the removal.
    EXPECT_EQ(bookmarks->started, QStringList { folder });
    EXPECT_EQ(bookmarks->stopped, QStringList { folder });
}

// The groups found so far reach the main thread thinned as the progress is, here by a clock
// that stands still: a list posted for every group found kept the main thread redrawing the
// screen for seconds, deaf to a quit. The scan's end hands over every group.
TEST_F(DupScreenFlowTest, GroupsFoundDuringAScanReachTheMainThreadThinnedAndAllAtTheEnd)
{
    constexpr int pairs = 12;
    for (int i = 0; i < pairs; ++i) {
        // A size of its own keeps each pair a separate group: 1,100,000 bytes for the first,
        // 1,100,011 for the twelfth. Within a pair the content number and the size are the same,
        // so the two files match.
        const qint64 size = 1'100'000 + i;
        put(QStringLiteral("Documents/a%1.bin").arg(i), i, size);
        put(QStringLiteral("Downloads/b%1.bin").arg(i), i, size);
    }
    DupScanStore::Services services;
    services.logger = &logger;
    services.pool = &pool;
    // Gives the same instant at each call, so the time between two lists never passes and thinning
    // does not depend on how fast the machine is.
    services.clock = [] { return std::chrono::steady_clock::time_point(); };
    services.makeFinder = [](std::shared_ptr<CancellationToken> token) {
        DuplicateFinder::Options options;
        options.ownerThread = QCoreApplication::instance()->thread();
        return std::make_unique<DuplicateFinder>(std::move(token), options);
    };
    // A store and results of this test's own, so that the clock above is the one in use. The
    // results are declared first and therefore outlive the store that was built on them.
    WynikiSkanow found;
    DupScanStore store(found, services);
    // Connected before start(), so the clearing of the list is counted as well.
    QSignalSpy lists(&found, &WynikiSkanow::duplikatyChanged);
    store.start(mac.home(), true, {});
    ASSERT_TRUE(waitUntil([&] { return !store.scanning(); }));
    EXPECT_EQ(found.duplikaty().size(), pairs);
    // The list cleared at the start, at most one while it ran, the whole at the end.
    EXPECT_LE(lists.count(), 4);
}
