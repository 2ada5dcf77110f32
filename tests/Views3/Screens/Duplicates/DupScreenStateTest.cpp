/*
 * Checks what the duplicates screen decides and says, with no scan and hardly any waiting: which
 * groups a filter lets through, which copies a checked group gives up, and how titles, rows,
 * progress and the empty panel are worded. Groups are built in memory from paths, a size and
 * optional dates, then put into the results store, from which the state works out its answers.
 * Other functions are static and get their input directly. Most tests walk a table of cases, in
 * which each row isolates one rule or one form of a Polish noun.
 */
#include "Views3/Screens/Duplicates/DupRowTexts.h"

#include "DupScreenFixture.h"

#include <QTimeZone>

namespace
{

const QString kAnn = QStringLiteral("/Users/ann");

// Noon in UTC on the given day of one fixed month, so the order of dates does not depend on the
// machine's clock or time zone. The day must exist in March, 1 to 31, or the date is invalid.
QDateTime day(int d)
{
    return QDateTime(QDate(2026, 3, d), QTime(12, 0), QTimeZone::utc());
}

// Each test gets a new state over stores of its own, so checks and filters do not carry over from
// one test to the next. Within a test they do, which matters where a loop reuses the state.
class DupScreenStateTest : public DupScreenFixture
{
protected:
    std::unique_ptr<DupScreenState> state;

    // The base set-up comes first, because makeState() draws on what it prepares.
    void SetUp() override
    {
        DupScreenFixture::SetUp();
        state = makeState();
    }

    // Keeps the order of the files, so a comparison with it checks the order of the selection and
    // not only its members.
    QStringList urlsOf(const QList<DuplicateFilePtr>& files)
    {
        QStringList list;
        for (const DuplicateFilePtr& file : files)
            list << file->url();
        return list;
    }
};

} // namespace

// Two rules are at work. A kind is judged by the first file alone, so a text file followed by a
// picture counts as a document and not as an image. Downloads looks at all the files, and one in
// such a folder is enough.
TEST_F(DupScreenStateTest, FiltersGoByTheFirstFilesKindOrAnyFileInDownloads)
{
    struct Case {
        QStringList files;
        DupFilter filter;
        bool passes;
    };
    // Letter case in extensions does not matter. A name such as .mov is a hidden file without an
    // extension, so it is no video. A Downloads folder on another disk counts, while MyDownloads
    // does not, because the folder's whole name has to match. An empty group has no first file and
    // passes only the filter that shows everything.
    const Case cases[] = {
        { { "/x/A.JPG", "/x/b.png" }, DupFilter::images, true },
        { { "/x/a.txt", "/x/b.jpg" }, DupFilter::images, false },
        { { "/x/a.txt", "/x/b.jpg" }, DupFilter::documents, true },
        { { "/x/clip.MTS", "/y/clip.mts" }, DupFilter::videos, true },
        { { "/x/.mov", "/y/.mov" }, DupFilter::videos, false },
        { { "/x/noext", "/y/noext" }, DupFilter::documents, false },
        { { "/Users/ann/Downloads/x.pdf", "/z/x.pdf" }, DupFilter::downloads, true },
        { { "/z/x.pdf", "/Volumes/Disk/Downloads/x.pdf" }, DupFilter::downloads, true },
        { { "/Users/ann/MyDownloads/x.pdf", "/z/x.pdf" }, DupFilter::downloads, false },
        { {}, DupFilter::images, false },
        { {}, DupFilter::all, true },
    };
    for (const Case& c : cases) {
        const auto g = group(c.files, MiB);
        EXPECT_EQ(DupFilters::passes(c.filter, *g), c.passes)
            << c.files.join(u' ').toStdString() << " "
            << DupFilters::rawValue(c.filter).toStdString();
    }
    QStringList titles;
    for (DupFilter filter : allDupFilters)
        titles << DupFilters::rawValue(filter);
    // Joined in the order of allDupFilters, so a change of either the labels or their order shows
    // here.
    EXPECT_EQ(titles.join(u','), QStringLiteral("Wszystkie,Obrazy,Dokumenty,Wideo,Pobrane"));
}

// Smart selection keeps the newest copy, and without it the first copy stays. With days 1, 5 and 3
// the smart rule keeps 2.jpg and gives up 1 and 3, while the plain rule keeps 1.jpg and gives up 2
// and 3.
TEST_F(DupScreenStateTest, TheNewestOrTheFirstCopyStaysInEveryCheckedGroup)
{
    struct Case {
        const char* name;
        bool smart;
        QList<std::optional<QDateTime>> dates;
        QStringList selected;
    };
    const QStringList files { "/a/1.jpg", "/a/2.jpg", "/a/3.jpg" };
    // A later file replaces the one kept so far only if it is strictly newer, so on days 1, 4 and
    // 4 the second file stays. A missing date loses to a present one, and with no dates at all the
    // choice falls back to the first file.
    const Case cases[] = {
        { "newest last", true, { day(1), day(2), day(3) }, { "/a/1.jpg", "/a/2.jpg" } },
        { "newest in the middle", true, { day(1), day(5), day(3) }, { "/a/1.jpg", "/a/3.jpg" } },
        { "no dates keep the first", true, { std::nullopt, std::nullopt, std::nullopt },
            { "/a/2.jpg", "/a/3.jpg" } },
        { "a tie keeps the earlier", true, { day(1), day(4), day(4) }, { "/a/1.jpg", "/a/3.jpg" } },
        { "a date beats none", true, { std::nullopt, day(1), std::nullopt },
            { "/a/1.jpg", "/a/3.jpg" } },
        { "first copy rule", false, { day(1), day(5), day(3) }, { "/a/2.jpg", "/a/3.jpg" } },
    };
    for (const Case& c : cases) {
        const auto g = group(files, 2 * MiB, c.dates);
        results.setDuplikaty({ g });
        state->setSmartSelect(c.smart);
        state->setChecked(*g, true);
        EXPECT_EQ(urlsOf(state->selectedFiles()), c.selected) << c.name;
        // Two of three files go in each case, 2 × 2 MiB, whichever one stays.
        EXPECT_EQ(state->selectedBytes(), 4 * MiB) << c.name;
    }
}

// A filter changes only what is listed. A checked group that it hides is still part of the
// selection and of what will be removed.
TEST_F(DupScreenStateTest, SelectionAndTotalsCountEveryGroupWhateverTheFilterShows)
{
    const auto photos = group({ "/a/x.jpg", "/b/x.jpg", "/c/x.jpg" }, 3 * MiB);
    const auto notes = group({ "/a/n.txt", "/b/n.txt" }, 5 * MiB);
    // A group down to one file has no spare copy. It can be listed and checked, yet it adds
    // nothing to the selection or the totals, despite its 7 MiB.
    const auto shrunk = group({ "/a/only.pdf" }, 7 * MiB);
    results.setDuplikaty({ photos, notes, shrunk });
    state->setChecked(*photos, true);
    state->setChecked(*shrunk, true);
    state->setFilter(DupFilter::documents);

    EXPECT_EQ(state->filteredGroups(), (QList<DuplicateGroupPtr> { notes, shrunk }));
    // The hidden photos still go; a group left with one file gives nothing.
    EXPECT_EQ(urlsOf(state->selectedFiles()), (QStringList { "/b/x.jpg", "/c/x.jpg" }));
    EXPECT_EQ(state->selectedBytes(), 6 * MiB);
    EXPECT_EQ(state->totalCopies(), 3);
    // Two spare photos of 3 MiB and one spare note of 5 MiB make 6 + 5 = 11 MiB in three copies.
    // The totals ignore both the filter and the checks.
    EXPECT_EQ(state->totalWasted(), 11 * MiB);
    // Filters change nothing of the checks.
    state->setFilter(DupFilter::all);
    EXPECT_TRUE(state->isChecked(*photos));
    EXPECT_FALSE(state->isChecked(*notes));
}

TEST_F(DupScreenStateTest, FolderLabelsNameKnownFoldersAndShowTheHomeAsTilde)
{
    struct Case {
        QString path;
        QString home;
        QString label;
    };
    // A known name is used only for a folder directly in the home, so Downloads/sub keeps its path
    // behind the tilde. The home is matched by whole path parts and from the start of the path:
    // /Users/an is not the home of /Users/ann/x.jpg, and the same folders below /Volumes/Disk are
    // not shortened.
    const Case cases[] = {
        { "/Users/ann/Downloads/x.jpg", kAnn, "Pobrane" },
        { "/Users/ann/Pictures/x.jpg", kAnn, "Zdjęcia" },
        { "/Users/ann/Public/x.jpg", kAnn, "Publiczny" },
        { "/Users/ann/Downloads/sub/x.jpg", kAnn, "~/Downloads/sub" },
        { "/Users/ann/Projects/x.jpg", kAnn, "~/Projects" },
        { "/Users/ann/x.jpg", kAnn, "~" },
        { "/Volumes/Disk/x.jpg", kAnn, "/Volumes/Disk" },
        { "/Users/ann/x.jpg", "/Users/an", "/Users/ann" },
        { "/Volumes/Disk/Users/ann/Downloads/x.jpg", kAnn, "/Volumes/Disk/Users/ann/Downloads" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DupScreenState::folderLabel(c.path, c.home), c.label) << c.path.toStdString();

    // locationSummary() takes the home from the state's services, so it needs a state made with
    // this home.
    DupScreenState::Services s = services();
    s.home = kAnn;
    const DupScreenState ann(s);
    struct Summary {
        QStringList files;
        QString summary;
    };
    // Folders are named in the order of the files, each one once, and at most three of them. The
    // dots appear only when a fourth is left out; exactly three stand without them.
    const Summary summaries[] = {
        { { "/Users/ann/Downloads/a", "/Users/ann/Desktop/a", "/Users/ann/Documents/a",
              "/Users/ann/Movies/a" },
            "Pobrane, Pulpit, Dokumenty…" },
        { { "/Users/ann/Downloads/a", "/Users/ann/Downloads/b", "/Volumes/D/a" },
            "Pobrane, /Volumes/D" },
        { { "/Users/ann/Downloads/a", "/Users/ann/Desktop/a", "/Users/ann/Documents/a" },
            "Pobrane, Pulpit, Dokumenty" },
    };
    for (const Summary& c : summaries)
        EXPECT_EQ(ann.locationSummary(*group(c.files, MiB)), c.summary);
}

TEST_F(DupScreenStateTest, TheSubtitleTellsWhatIsFoundAndTheFooterWhatIsSelected)
{
    EXPECT_EQ(state->headTitle(),
        QStringLiteral("Identyczne kopie o tej samej zawartości. Oryginały zostają na miejscu."));
    struct Case {
        int files;
        int groups;
        QString headEnd;
        QString footerHead;
    };
    // Copies are the files beyond the first in each group: one group of 4 gives 3, and 22 groups
    // of 2 give 22. The numbers are chosen for the Polish endings: the footer takes kopie after 3
    // and 22 but kopii after 12, while the title needs kopiach for all but 1.
    const Case cases[] = {
        { 2, 1, " w 1 kopii. Oryginały zostają na miejscu.", "Zaznaczono 1 MB · 1 kopia" },
        { 4, 1, " w 3 kopiach. Oryginały zostają na miejscu.", "Zaznaczono 3 MB · 3 kopie" },
        { 2, 22, " w 22 kopiach. Oryginały zostają na miejscu.", "Zaznaczono 22 MB · 22 kopie" },
        { 2, 12, " w 12 kopiach. Oryginały zostają na miejscu.", "Zaznaczono 12 MB · 12 kopii" },
    };
    for (const Case& c : cases) {
        QList<DuplicateGroupPtr> groups;
        for (int g = 0; g < c.groups; ++g) {
            QStringList paths;
            for (int f = 0; f < c.files; ++f)
                paths << QStringLiteral("/g%1/f%2.bin").arg(g).arg(f);
            // A decimal million, so that sizes read as whole megabytes and equal the number of
            // copies.
            groups << group(paths, 1'000'000);
        }
        results.setDuplikaty(groups);
        // The state is the same in each round and paths such as /g0/f0.bin come back, yet every
        // new list has to start with nothing checked.
        EXPECT_EQ(state->footerHeadline(), QStringLiteral("Nic nie zaznaczono"));
        EXPECT_EQ(state->footerNote(),
            QStringLiteral(
                "Zaznacz grupy, z których chcesz usunąć kopie. Oryginał zawsze zostaje."));
        EXPECT_FALSE(state->canRemove());
        for (const auto& g : groups)
            state->setChecked(*g, true);
        EXPECT_TRUE(state->headTitle().endsWith(c.headEnd)) << state->headTitle().toStdString();
        EXPECT_EQ(state->footerHeadline(), c.footerHead);
        EXPECT_TRUE(state->canRemove());
    }
    // The groups of the last case are still checked. The note therefore names the copy that stays,
    // and it must follow the switch at once.
    state->setSmartSelect(true);
    EXPECT_EQ(state->footerNote(),
        QStringLiteral("Z każdej grupy zostaje najnowsza kopia. Reszta trafi do Kosza - możesz ją "
                       "przywrócić."));
    state->setSmartSelect(false);
    EXPECT_EQ(state->footerNote(),
        QStringLiteral("Z każdej grupy zostaje pierwsza kopia. Reszta trafi do Kosza - możesz ją "
                       "przywrócić."));
}

TEST_F(DupScreenStateTest, GroupRowsSayHowManyCopiesWhereAndOfWhatKind)
{
    struct Case {
        QStringList files;
        QString title;
        QString detailStart;
        QString icon;
        QString badge;
        QString size;
        QString check;
    };
    // The icon takes the first four letters of the extension in capitals, so numbers becomes NUMB,
    // and PLIK stands in when there is no extension. The size column multiplies the spare copies
    // by the size of one file: five files of 2 MiB read 4 × 2,1 MB, as 2,097,152 bytes are 2,1 MB.
    const Case cases[] = {
        { { "/a/Photo.jpeg", "/b/x", "/c/x", "/d/x", "/e/x" }, "Photo.jpeg", "5 kopii · ", "JPEG",
            "×5", "4 × 2,1 MB", "Zaznacz kopie: Photo.jpeg" },
        { { "/a/Budget.numbers", "/b/x" }, "Budget.numbers", "2 kopie · ", "NUMB", "×2",
            "1 × 2,1 MB", "Zaznacz kopie: Budget.numbers" },
        { { "/a/README", "/b/README" }, "README", "2 kopie · ", "PLIK", "×2", "1 × 2,1 MB",
            "Zaznacz kopie: README" },
        { {}, "Plik", "0 kopii · ", "PLIK", "×0", "-1 × 0 KB", "Zaznacz kopie: grupa" },
    };
    for (const Case& c : cases) {
        const auto g = group(c.files, 2 * MiB);
        // Called without a summary of other names, so the detail ends with the location.
        const DupRowTexts::Row row = DupRowTexts::of(*g, QStringLiteral("Pobrane"));
        EXPECT_EQ(row.title, c.title);
        EXPECT_EQ(row.detail, c.detailStart + QStringLiteral("Pobrane"));
        EXPECT_EQ(row.iconLabel, c.icon);
        EXPECT_EQ(row.badge, c.badge);
        EXPECT_EQ(row.size, c.size);
        EXPECT_EQ(row.checkLabel, c.check);
    }
    struct Noun {
        int n;
        QString detail;
    };
    // The noun follows Polish counting: 22 takes kopie, like 2, but 12 takes kopii despite its
    // last digit.
    for (const Noun& c :
        { Noun { 12, "12 kopii" }, Noun { 22, "22 kopie" }, Noun { 1, "1 kopia" } }) {
        QStringList paths;
        for (int i = 0; i < c.n; ++i)
            paths << QStringLiteral("/x/%1.bin").arg(i);
        EXPECT_TRUE(DupRowTexts::of(*group(paths, MiB), QString()).detail.startsWith(c.detail));
    }
}

TEST_F(DupScreenStateTest, TheScanningCardTellsItsStepAndHowFarHashingIs)
{
    using Step = DuplicateProgress::Step;
    struct Case {
        std::optional<DuplicateProgress> progress;
        qsizetype groups;
        QString status;
        std::optional<double> fraction;
    };
    // With a total of 4 and 1 file done, 3 remain and the fraction is 1 / 4 = 0.25. A count of 9
    // out of 4 is held at 0 remaining and 1.0. A total that is zero or absent gives no fraction,
    // which also avoids a division by zero, and the text then shows only the count. The number of
    // groups comes from the separate argument and is left out when it is 0.
    const Case cases[] = {
        { std::nullopt, 0, "Przygotowuję sprawdzanie…", std::nullopt },
        { DuplicateProgress { Step::scanning, 1250, 0, "/x", std::nullopt, 3 }, 0,
            "Krok 1 z 2: przeglądam pliki (1\u00a0250)", std::nullopt },
        { DuplicateProgress { Step::scanning, 7, 0, "/x", std::nullopt, 3 }, 1,
            "Krok 1 z 2: przeglądam pliki (7) · znaleziono 1 grupę", std::nullopt },
        { DuplicateProgress { Step::hashing, 1, 0, "/x", qint64(4), 4 }, 3,
            "Krok 2 z 2: porównuję zawartość, zostało 3 z 4 · znaleziono 3 grupy", 0.25 },
        { DuplicateProgress { Step::hashing, 9, 0, "/x", qint64(4), 4 }, 5,
            "Krok 2 z 2: porównuję zawartość, zostało 0 z 4 · znaleziono 5 grup", 1.0 },
        { DuplicateProgress { Step::hashing, 2, 0, "/x", qint64(0), 4 }, 0,
            "Krok 2 z 2: porównuję zawartość (2)", std::nullopt },
        { DuplicateProgress { Step::hashing, 2, 0, "/x", std::nullopt, 4 }, 0,
            "Krok 2 z 2: porównuję zawartość (2)", std::nullopt },
        { DuplicateProgress { Step::done, 2, 1, "/x", qint64(2), 2 }, 1, "Porządkuję wyniki…",
            std::nullopt },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DupScreenState::scanStatus(c.progress, c.groups), c.status);
        EXPECT_EQ(DupScreenState::hashFraction(c.progress), c.fraction) << c.status.toStdString();
    }
}

// Several causes can hold at once, and the panel shows only one. Each row drops the strongest
// cause of the row before, so the order is proved step by step: unread files win over a clean-up,
// a clean-up wins over a stopped scan, and nothing found comes last.
TEST_F(DupScreenStateTest, TheEmptyPanelPutsReadIssuesFirstThenTheCleanupThenTheStop)
{
    struct Case {
        qint64 issues;
        bool cleaned;
        bool cancelled;
        QString icon;
        QString title;
    };
    const Case cases[] = {
        { 1, true, true, "exclamationmark.triangle", "Nie udało się sprawdzić wszystkich plików" },
        { 0, true, true, "checkmark", "Gotowe - duplikaty są w Koszu" },
        { 0, false, true, "pause.fill", "Skanowanie przerwane" },
        { 0, false, false, "doc.on.doc", "Nie znaleziono duplikatów" },
    };
    for (const Case& c : cases) {
        const auto panel = DupScreenState::emptyPanel(c.issues, c.cleaned, c.cancelled);
        EXPECT_EQ(panel.icon, c.icon);
        EXPECT_EQ(panel.title, c.title);
    }
    EXPECT_EQ(DupScreenState::emptyPanel(0, false, true).message,
        QStringLiteral("Wyniki mogą być niepełne. Kliknij „Skanuj ponownie”, aby dokończyć "
                       "analizę."));
}
