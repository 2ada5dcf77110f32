/*
 * Checks, without any widget, what the large-files screen's state object works out: which files it
 * lists, what is ticked, and the texts and fractions it hands to the view. Most tests put files in
 * the fixture's results store with setDuzePliki() and then ask the state, which is expected to
 * follow the store without being told. Static helpers of the state, the row texts and the live
 * list of a running scan are called directly. Dates are measured against the fixture's fixedNow,
 * so age results do not depend on the day the tests run.
 */
#include "App/ZebranePliki.h"
#include "Models/ScanState.h"
#include "Views3/Screens/LargeFiles/LargeRowTexts.h"

#include "LargeScreenFixture.h"

namespace
{

// Adds a fresh state object to the shared fixture for each test, so filters and ticks cannot leak
// from one test into the next. As a member of the derived class, the state is destroyed before the
// base fixture's own members.
class LargeScreenStateTest : public LargeScreenFixture
{
protected:
    std::unique_ptr<LargeScreenState> state;

    void SetUp() override
    {
        // The base set-up runs first, so makeState() works on a prepared fixture.
        LargeScreenFixture::SetUp();
        state = makeState();
    }

    // Reduces files to their last path part ("/x/a.zip" becomes "a.zip") and keeps their order, so
    // comparing the result checks the sorting as well as the contents.
    static QStringList namesOf(const QList<std::shared_ptr<LargeFile>>& files)
    {
        QStringList names;
        for (const auto& f : files)
            names << f->url().section(u'/', -1);
        return names;
    }
};

} // namespace

// Runs one file at a time through LargeFileFilters::matches(). The size limits are inclusive and
// binary: 1024³ = 1'073'741'824 bytes pass over1GB and one byte less fails, while 500 × 1024² =
// 524'288'000 is the first size to pass over500MB.
TEST_F(LargeScreenStateTest, FiltersGoByBinarySizesTheLastExtensionAndSixCalendarMonths)
{
    // Now is 31 August at noon: six months back is the end of February, not 3 March.
    const QDateTime cutoff(QDate(2026, 2, 28), QTime(12, 0), QTimeZone::systemTimeZone());
    struct Case {
        const char* path;
        qint64 size;
        std::optional<QDateTime> modified;
        LargeFileFilter filter;
        bool matches;
    };
    // Extensions match in any letter case, and the part after the last dot decides: backup.tar.gz
    // is an archive, backup.gz.part is not. A leading dot alone makes no extension, so ".mkv" is
    // not a video. For stale, a file dated exactly at the cut-off stays out, one second earlier
    // gets in, and a file without a date stays out. The 2 March row guards the month arithmetic: a
    // cut-off that ran over into 3 March would wrongly let it in.
    const Case cases[] = {
        { "/x/a.bin", 1'073'741'824, {}, LargeFileFilter::over1GB, true },
        { "/x/a.bin", 1'073'741'823, {}, LargeFileFilter::over1GB, false },
        { "/x/a.bin", 1'000'000'000, {}, LargeFileFilter::over1GB, false },
        { "/x/a.bin", 524'288'000, {}, LargeFileFilter::over500MB, true },
        { "/x/a.bin", 524'287'999, {}, LargeFileFilter::over500MB, false },
        { "/x/clip.WEBM", GiB, {}, LargeFileFilter::video, true },
        { "/x/film.MP4", GiB, {}, LargeFileFilter::video, true },
        { "/x/.mkv", GiB, {}, LargeFileFilter::video, false },
        { "/x/mkv", GiB, {}, LargeFileFilter::video, false },
        { "/x/backup.tar.gz", GiB, {}, LargeFileFilter::archives, true },
        { "/x/backup.gz.part", GiB, {}, LargeFileFilter::archives, false },
        { "/x/vm.sparsebundle", GiB, {}, LargeFileFilter::diskImage, true },
        { "/x/Setup.PKG", GiB, {}, LargeFileFilter::diskImage, true },
        { "/x/film.mov", GiB, {}, LargeFileFilter::diskImage, false },
        { "/x/noext", GiB, {}, LargeFileFilter::all, true },
        { "/x/noext", GiB, {}, LargeFileFilter::archives, false },
        { "/x/a.bin", GiB, {}, LargeFileFilter::stale, false },
        { "/x/a.bin", GiB, cutoff, LargeFileFilter::stale, false },
        { "/x/a.bin", GiB, cutoff.addSecs(-1), LargeFileFilter::stale, true },
        { "/x/a.bin", GiB, QDateTime(QDate(2026, 3, 2), QTime(12, 0)), LargeFileFilter::stale,
            false },
    };
    for (const Case& c : cases) {
        const auto f = file(QString::fromUtf8(c.path), c.size, c.modified);
        // The path, size and filter name are printed on failure, because every case goes through
        // this same line.
        EXPECT_EQ(LargeFileFilters::matches(c.filter, *f, fixedNow), c.matches)
            << c.path << " " << c.size << " " << LargeFileFilters::rawValue(c.filter).toStdString();
    }
    QStringList titles;
    // Joining the names into one string checks their number, order and wording in a single
    // comparison.
    for (LargeFileFilter filter : allLargeFileFilters)
        titles << LargeFileFilters::rawValue(filter);
    EXPECT_EQ(titles.join(u'|'),
        QStringLiteral("Wszystkie|> 1 GB|Ponad 500 MB|Wideo|Archiwa|Pliki instalacyjne|"
                       "Nieruszane od pół roku"));
}

// Four files of 1, 3, 1 and 2 GiB go in unsorted. The expected order is a, d, b, c: b and c are
// equal, so the sort must be stable and leave b first.
TEST_F(LargeScreenStateTest, TheListIsTheFilteredStoreLargestFirstWithEqualSizesInStoreOrder)
{
    results.setDuzePliki({ file("/x/b.mov", GiB), file("/x/a.zip", 3 * GiB), file("/x/c.mov", GiB),
        file("/x/d.mov", 2 * GiB) });
    EXPECT_EQ(namesOf(state->filteredFiles()), QStringList({ "a.zip", "d.mov", "b.mov", "c.mov" }));
    state->setFilter(LargeFileFilter::video);
    EXPECT_EQ(namesOf(state->filteredFiles()), QStringList({ "d.mov", "b.mov", "c.mov" }));
    // The totals are the whole store's, whatever the filter.
    EXPECT_EQ(state->totalBytes(), 7 * GiB);
    // The video filter is still on here and lists three files, yet the header speaks of 4 files
    // and 3 + 1 + 1 + 2 = 7 GiB.
    EXPECT_EQ(state->headTitle(),
        OV3::Format::fileSize(7 * GiB)
            + QStringLiteral(" w 4 plikach ponad 500 MB. Sam wybierasz, co trafi do Kosza."));
}

// Follows one selection through a filter change and both directions of toggleAllListed(). That
// method ticks everything listed when something listed is unticked, and unticks the listed files
// when all of them are ticked already.
TEST_F(LargeScreenStateTest, ASelectionSurvivesFiltersAndTheBarOnlyTouchesListedFiles)
{
    const auto film = file("/x/film.mov", 2 * GiB);
    const auto clip = file("/x/clip.mp4", GiB);
    const auto archive = file("/x/old.zip", GiB);
    results.setDuzePliki({ film, clip, archive });
    EXPECT_FALSE(state->allListedSelected());
    state->setSelected(*film, true);
    state->setSelected(*archive, true);
    state->setFilter(LargeFileFilter::video);
    // The video filter lists film and clip. Film is ticked and clip is not, so the listed files
    // are not all selected yet.
    EXPECT_FALSE(state->allListedSelected());
    state->toggleAllListed();
    EXPECT_TRUE(state->allListedSelected());
    // The order is that of the files, not of the ticking: old.zip was ticked before clip.mp4 but
    // comes after it.
    EXPECT_EQ(namesOf(state->selectedFiles()), QStringList({ "film.mov", "clip.mp4", "old.zip" }));
    state->setSelected(*clip, false);
    EXPECT_FALSE(state->allListedSelected());
    // Clip is ticked again so that both listed files are on, which makes the next toggle clear
    // them instead of filling the gap.
    state->setSelected(*clip, true);
    state->toggleAllListed();
    // The archive, hidden by the filter, stays ticked and counted.
    EXPECT_EQ(namesOf(state->selectedFiles()), QStringList({ "old.zip" }));
    EXPECT_EQ(state->selectedBytes(), GiB);
    EXPECT_EQ(state->footerHeadline(),
        QStringLiteral("Zaznaczono ") + OV3::Format::fileSize(GiB) + QStringLiteral(" · 1 plik"));
    EXPECT_EQ(state->footerNote(), QStringLiteral("Pliki trafią do Kosza - możesz je przywrócić."));
    EXPECT_TRUE(state->canRemove());
    // The confirmation counts the whole selection, hidden files included. Its number and size must
    // agree with the footer's, or the user would approve something other than what was announced.
    const auto copy = state->confirmCopy();
    EXPECT_EQ(copy.title,
        QStringLiteral("Przenieść 1 plik (") + OV3::Format::fileSize(GiB)
            + QStringLiteral(") do Kosza?"));
    // A filter change leaves the selection alone.
    state->setFilter(LargeFileFilter::all);
    EXPECT_EQ(state->selectedIDs(), QSet<QUuid>({ archive->id() }));
}

// Polish nouns change with the number: 1 takes "plik", endings 2 to 4 take "pliki", the rest
// "plików", and 12 to 14 count among the rest. So 22 gives "pliki", but 112 gives "plików" because
// its last two digits are 12. The header uses another case with two forms: "pliku" for 1 and
// "plikach" for the others.
TEST_F(LargeScreenStateTest, CountsTakeTheirPolishFormsInTheBarTheFooterAndTheHeader)
{
    struct Case {
        int n;
        const char* bar;
        const char* footer;
        const char* header;
    };
    const Case cases[] = {
        { 1, "1 plik na liście", " · 1 plik", " w 1 pliku ponad 500 MB." },
        { 2, "2 pliki na liście", " · 2 pliki", " w 2 plikach ponad 500 MB." },
        { 5, "5 plików na liście", " · 5 plików", " w 5 plikach ponad 500 MB." },
        { 12, "12 plików na liście", " · 12 plików", " w 12 plikach ponad 500 MB." },
        { 22, "22 pliki na liście", " · 22 pliki", " w 22 plikach ponad 500 MB." },
        { 112, "112 plików na liście", " · 112 plików", " w 112 plikach ponad 500 MB." },
    };
    for (const Case& c : cases) {
        QList<std::shared_ptr<LargeFile>> files;
        // New file objects are made in each round, even where paths repeat, so the list starts
        // unticked and the toggle below selects all of it.
        for (int i = 0; i < c.n; ++i)
            files << file(QStringLiteral("/x/f%1.bin").arg(i), GiB);
        results.setDuzePliki(files);
        state->toggleAllListed();
        EXPECT_EQ(state->listCountText(), QString::fromUtf8(c.bar));
        EXPECT_TRUE(state->footerHeadline().endsWith(QString::fromUtf8(c.footer)))
            << state->footerHeadline().toStdString();
        EXPECT_TRUE(state->headTitle().contains(QString::fromUtf8(c.header)))
            << state->headTitle().toStdString();
    }
    // The 112 files of the last round were still ticked. Once they leave the store, the footer
    // must count nothing and removal must be off, so ticks of vanished files carry no weight.
    results.setDuzePliki({});
    EXPECT_EQ(state->footerHeadline(), QStringLiteral("Nic nie zaznaczono"));
    EXPECT_EQ(state->footerNote(),
        QStringLiteral("Zaznacz pliki, które chcesz przenieść do Kosza. Sam decydujesz."));
    EXPECT_FALSE(state->canRemove());
    EXPECT_EQ(state->headTitle(),
        QStringLiteral("Filmy, archiwa i obrazy dysków ponad 500 MB. Sam wybierasz, co trafi do "
                       "Kosza."));
}

// The bar of a row compares its size with the largest file in the store, not the largest one
// listed, so bars keep their length when the filter changes.
TEST_F(LargeScreenStateTest, MetersAreTheSizeOverTheLargestInTheWholeStore)
{
    const auto big = file("/x/big.zip", 2'000'000'000);
    const auto half = file("/x/half.mov", 1'000'000'000);
    // The store is still empty, so there is no largest size to divide by and the fraction is 0.
    EXPECT_EQ(state->meterFraction(*big), 0.0);
    results.setDuzePliki({ half, big });
    state->setFilter(LargeFileFilter::video);
    EXPECT_DOUBLE_EQ(state->meterFraction(*big), 1.0);
    // The filter hides big.zip, yet half.mov still reads 1'000'000'000 / 2'000'000'000 = 0.5.
    // Measured against the listed files it would be 1.0.
    EXPECT_DOUBLE_EQ(state->meterFraction(*half), 0.5);
}

TEST_F(LargeScreenStateTest, TheScanningCardWritesThousandsWithOneDecimalAndTheHomeAsTilde)
{
    struct Count {
        qint64 scanned;
        const char* text;
    };
    const Count counts[] = { { 0, "0 plików" }, { 999, "999 plików" }, { 1000, "1.0 tys. plików" },
        { 1500, "1.5 tys. plików" }, { 12345, "12.3 tys. plików" } };
    for (const Count& c : counts)
        EXPECT_EQ(LargeScreenState::scannedText(c.scanned), QString::fromUtf8(c.text));
    EXPECT_EQ(LargeScreenState::foundText(1234), QStringLiteral("1\u00A0234 znalezionych"));
    // Without a path from a scan there is no value at all, rather than an empty string. The static
    // overload does the same for an empty path.
    EXPECT_EQ(state->scanPath(), std::nullopt);
    struct Path {
        const char* current;
        std::optional<QString> shown;
    };
    const Path paths[] = {
        { "", std::nullopt },
        { "/Users/ala/Movies/a.mov", QStringLiteral("~/Movies/a.mov") },
        { "/Users/ala", QStringLiteral("~") },
        // Only the whole home or its leading folder: these stay as they are.
        { "/Users/alan/a.mov", QStringLiteral("/Users/alan/a.mov") },
        { "/Volumes/b/Users/ala/a.mov", QStringLiteral("/Volumes/b/Users/ala/a.mov") },
    };
    for (const Path& p : paths)
        EXPECT_EQ(
            LargeScreenState::scanPath(QString::fromUtf8(p.current), QStringLiteral("/Users/ala")),
            p.shown)
            << p.current;
}

// Walks the screen through its stages in order: intro, empty card, list, filter notice. Each step
// changes one input, so the step that fails names the cause.
TEST_F(LargeScreenStateTest, TheEmptyCardAndTheResultRegionFollowTheStoreAndTheReadIssues)
{
    EXPECT_TRUE(state->showIntro());
    EXPECT_EQ(LargeScreenState::emptyCard(0),
        LargeScreenState::Card({ QStringLiteral("Brak dużych plików"),
            QStringLiteral("Nie znaleziono plików większych niż 500 MB w katalogu domowym.") }));
    // The argument is the number of read issues. With any, the card must not claim that there are
    // no large files, since some places were not looked at.
    EXPECT_EQ(LargeScreenState::emptyCard(3).title,
        QStringLiteral("Nie udało się sprawdzić wszystkich plików"));
    results.setDuzePlikiSkanowane(true);
    // The start of a scan alone ends the intro, before any file is found.
    EXPECT_FALSE(state->showIntro());
    EXPECT_EQ(state->result(), LargeScreenState::Result::emptyCard);
    results.setDuzePliki({ file("/x/a.zip", GiB) });
    EXPECT_EQ(state->result(), LargeScreenState::Result::list);
    state->setFilter(LargeFileFilter::video);
    // The store holds a zip and the filter wants videos. The notice tells "nothing matches" apart
    // from "nothing found", which is the empty card.
    EXPECT_EQ(state->result(), LargeScreenState::Result::filterNotice);
    // An empty list does not count as fully selected, although no listed file is unticked.
    EXPECT_FALSE(state->allListedSelected());
}

// A total of 0 gives no segments, which also avoids dividing by it. Otherwise there are two, used
// before free, each a fraction of the total.
TEST_F(LargeScreenStateTest, TheDiskBarCapsTheUsedPartAndIsEmptyWithoutFigures)
{
    EXPECT_TRUE(LargeScreenState::diskSegments(0, 10, 0).isEmpty());
    struct Case {
        qint64 total, used, free;
        double usedFraction, freeFraction;
    };
    // 25 of 100 gives 0.25. In the second row 150 of 100 would give 1.5 and is capped at 1.0, so
    // the bar cannot run past its end.
    const Case cases[] = { { 100, 25, 75, 0.25, 0.75 }, { 100, 150, 0, 1.0, 0.0 } };
    for (const Case& c : cases) {
        const auto segments = LargeScreenState::diskSegments(c.total, c.used, c.free);
        // ASSERT stops the test here if the number is wrong, because the lines below index both
        // segments.
        ASSERT_EQ(segments.size(), 2);
        EXPECT_DOUBLE_EQ(segments[0].fraction, c.usedFraction);
        EXPECT_DOUBLE_EQ(segments[1].fraction, c.freeFraction);
        EXPECT_EQ(segments[0].label, QStringLiteral("zajęte"));
        EXPECT_EQ(segments[1].label, QStringLiteral("wolne"));
        EXPECT_EQ(segments[0].color, QColor(240, 140, 0));
        EXPECT_EQ(segments[1].amount, OV3::Format::fileSize(c.free));
    }
}

// The message takes the failed count first and the missing count second, and adds a sentence for
// each that is not zero. The hint about restoring files appears when both are zero. After these
// numbers the noun is "pliku" for 1 and "plików" for more, hence "2 plików" here but "3 pliki" in
// the restored title.
TEST_F(LargeScreenStateTest, RemovalAndUndoToastsCountTheirFiles)
{
    struct Case {
        qint64 failed;
        qint64 missing;
        const char* message;
    };
    const Case cases[] = {
        { 0, 0, "Pliki są w Koszu. Jeśli czegoś zabraknie, przywrócisz je stamtąd." },
        { 1, 0, "Pliki są w Koszu. 1 pliku nie udało się przenieść." },
        { 2, 0, "Pliki są w Koszu. 2 plików nie udało się przenieść." },
        { 5, 0, "Pliki są w Koszu. 5 plików nie udało się przenieść." },
        { 0, 2, "Pliki są w Koszu. 2 plików już nie było na dysku." },
        { 1, 1,
            "Pliki są w Koszu. 1 pliku nie udało się przenieść. 1 pliku już nie było na dysku." },
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            LargeScreenState::removedMessage(c.failed, c.missing), QString::fromUtf8(c.message));
    EXPECT_EQ(LargeScreenState::restoredTitle(3), QStringLiteral("Przywrócono 3 pliki."));
    EXPECT_EQ(LargeScreenState::restoredTitle(0), QStringLiteral("Przywrócono 0 plików."));
    EXPECT_EQ(LargeScreenState::failedMessage(QStringLiteral("pomoc@example.org")),
        QStringLiteral("Sprawdź, czy pliki nie są otwarte, i spróbuj ponownie. Nadal nie działa? "
                       "Napisz: pomoc@example.org"));
}

// Sorting at every arriving file would be wasted work in a long scan, so the live list is
// re-sorted in steps of ten. ostatnieSortowanie() gives the number of files at the last sort, here
// 1 and then 1 + 10 = 11.
TEST_F(LargeScreenStateTest, TheLiveListIsSortedAtTheFirstFileAndThenEveryTenth)
{
    ZebranePliki zebrane;
    EXPECT_TRUE(zebrane.posortowane().isEmpty());
    zebrane.append(file("/x/1", 1 * GiB));
    EXPECT_EQ(zebrane.posortowane().size(), 1);
    EXPECT_EQ(zebrane.ostatnieSortowanie(), 1);
    // Files 2 to 10 sit at the end in arrival order, growing in size.
    for (int i = 2; i <= 10; ++i) {
        zebrane.append(file(QStringLiteral("/x/%1").arg(i), i * GiB));
        // The list is asked for after every append, as a view would do, to show that asking does
        // not by itself cause a sort.
        zebrane.posortowane();
    }
    EXPECT_EQ(zebrane.ostatnieSortowanie(), 1);
    // File 10 is the largest by now, but the order from the sort at one file still stands, so "1"
    // and "2" lead.
    EXPECT_EQ(namesOf(zebrane.posortowane()).mid(0, 2), QStringList({ "1", "2" }));
    zebrane.append(file("/x/11", 11 * GiB));
    // The eleventh file triggers the next sort, which puts the whole list in order, not just the
    // newcomer.
    EXPECT_EQ(namesOf(zebrane.posortowane()).mid(0, 3), QStringList({ "11", "10", "9" }));
    EXPECT_EQ(zebrane.ostatnieSortowanie(), 11);
    EXPECT_EQ(namesOf(zebrane.posortowane()).last(), QStringLiteral("1"));
}

// The tile shows the extension in capitals, cut to four letters (sparsebundle becomes "SPAR"), or
// "PLIK" when there is none. The detail line joins the folder, with the home written as "~", and
// the age.
TEST_F(LargeScreenStateTest, RowsWriteTheirTileFolderAndAge)
{
    const QString home = QStringLiteral("/Users/al");
    struct Case {
        const char* path;
        std::optional<QDateTime> modified;
        const char* tile;
        const char* detailStart;
    };
    const Case cases[] = {
        { "/Users/al/Movies/Film.MOV", fixedNow.addDays(-3), "MOV", "~/Movies · modyfikowany " },
        { "/Users/al/backup.sparsebundle", {}, "SPAR", "~ · data modyfikacji nieznana" },
        { "/Volumes/Disk/noext", {}, "PLIK", "/Volumes/Disk · data modyfikacji nieznana" },
        // The home's name as the start of another folder's stays as it is.
        { "/Users/alan/x.iso", {}, "ISO", "/Users/alan · data modyfikacji nieznana" },
        { "/Volumes/b/Users/al/x.iso", {}, "ISO", "/Volumes/b/Users/al · data" },
    };
    for (const Case& c : cases) {
        const auto f = file(QString::fromUtf8(c.path), GiB, c.modified);
        EXPECT_EQ(LargeRowTexts::extensionLabel(*f), QString::fromUtf8(c.tile)) << c.path;
        const QString detail = LargeRowTexts::detailText(*f, home, fixedNow);
        // Only the start is compared here, since the wording of the age is checked in full further
        // down.
        EXPECT_TRUE(detail.startsWith(QString::fromUtf8(c.detailStart)))
            << c.path << " -> " << detail.toStdString();
    }
    const auto recent = file("/Users/al/a.mov", GiB, fixedNow.addDays(-3));
    EXPECT_EQ(LargeRowTexts::detailText(*recent, home, fixedNow),
        QStringLiteral("~ · modyfikowany 3 dni temu"));
    const auto old = file("/Users/al/Movies/b.mov", GiB, fixedNow.addMonths(-7));
    EXPECT_EQ(LargeRowTexts::detailText(*old, home, fixedNow),
        QStringLiteral("~/Movies · modyfikowany 7 miesięcy temu"));
    // A file written this very second was changed a moment ago, not "0 sekund temu".
    for (const qint64 ms : { -999, -400, 0, 300 }) {
        // The offsets reach from almost a second in the past to slightly in the future, as a
        // file's time can be ahead of the moment it is compared with. Anything under one full
        // second reads "przed chwilą".
        const auto fresh = file("/Users/al/c.mov", GiB, fixedNow.addMSecs(ms));
        EXPECT_EQ(LargeRowTexts::detailText(*fresh, home, fixedNow),
            QStringLiteral("~ · modyfikowany przed chwilą"))
            << ms;
    }
    // One whole second is the first age written as a number.
    const auto second = file("/Users/al/d.mov", GiB, fixedNow.addSecs(-1));
    EXPECT_EQ(LargeRowTexts::detailText(*second, home, fixedNow),
        QStringLiteral("~ · modyfikowany 1 sekundę temu"));
}

// The badge has three steps. Less than seven days is fresh, and so is a time in the future; from
// 604'800 s (7 × 86'400) up to and including the six-month cut-off the file is "do decyzji";
// before the cut-off it is "stary". A missing date falls in the middle, as nothing can be said
// about the age.
TEST_F(LargeScreenStateTest, TheAgeBadgeFollowsTheSixMonthCutOffAndTheLastWeek)
{
    struct Case {
        const char* name;
        std::optional<QDateTime> modified;
        const char* text;
        OV3BadgeKind kind;
    };
    const Case cases[] = {
        { "3 days", fixedNow.addDays(-3), "świeży", OV3BadgeKind::impactLow },
        { "an hour ahead", fixedNow.addSecs(3600), "świeży", OV3BadgeKind::impactLow },
        { "exactly 7 days", fixedNow.addSecs(-604'800), "do decyzji", OV3BadgeKind::impactMedium },
        { "8 days", fixedNow.addDays(-8), "do decyzji", OV3BadgeKind::impactMedium },
        { "7 months", fixedNow.addMonths(-7), "stary", OV3BadgeKind::impactHigh },
        { "at the cut-off", fixedNow.addMonths(-6), "do decyzji", OV3BadgeKind::impactMedium },
        { "no date", std::nullopt, "do decyzji", OV3BadgeKind::impactMedium },
    };
    for (const Case& c : cases) {
        const auto f = file("/x/a.mov", GiB, c.modified);
        EXPECT_EQ(LargeRowTexts::ageBadge(*f, fixedNow),
            LargeRowTexts::Badge({ QString::fromUtf8(c.text), c.kind }))
            << c.name;
        // Every file the stale filter keeps reads "stary".
        if (LargeFileFilters::matches(LargeFileFilter::stale, *f, fixedNow)) {
            // Among these cases the stale filter keeps just the one of 7 months. The badge and the
            // filter must share their boundary, or a list filtered to stale files would show rows
            // marked otherwise.
            EXPECT_EQ(LargeRowTexts::ageBadge(*f, fixedNow).text, QStringLiteral("stary"));
        }
    }
}
