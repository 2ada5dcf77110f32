/*
 * Tests the sheet that lists junk files, layer by layer: the loader that walks a path stream and
 * hands over batches, the model that holds and filters the paths, the view that draws and selects
 * rows, and the sheet that joins them. Loader tests use made-up streams, model and view tests
 * append paths directly, and sheet tests load files placed by the junk fixture. Batches, long
 * filter searches and the end of loading arrive later, so those tests run the event loop until a
 * condition holds before they compare. A plain whole-list search gives the expected rows for long
 * filtered lists.
 */
#include "Views3/Screens/Junk/FullFileListSheet.h"
#include "Services/Junk/SafeTrashPathStream.h"
#include "Views3/Screens/Junk/FullFileListLoader.h"
#include "Views3/Screens/Junk/FullFileListModel.h"
#include "Views3/Screens/Junk/FullFileListView.h"

#include "DesignSystem3/Theme/OV3Fonts.h"
#include "Services/Junk/JunkFixture.h"
#include "support/RingPixels.h"
#include "support/Screenshots.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QThreadPool>

#include <algorithm>
#include <atomic>

namespace
{

// An upper limit, not a delay: qWaitFor returns as soon as its condition holds, so the full minute
// is spent only when a test is about to fail.
constexpr int kListWaitMs = 60'000;

// The text as read, without the marks that keep each name's direction to itself.
QString withoutIsolates(QString drawn)
{
    // U+2068 opens a first-strong isolate and U+2069 closes it. The argument is taken by value, so
    // the caller's text keeps its marks.
    return drawn.remove(QChar(0x2068)).remove(QChar(0x2069));
}

// Makes a stream of count numbered paths without touching the disk. The optional counter must
// outlive the stream, since only its address is captured.
std::unique_ptr<SafeTrashPathStream> streamOf(int count, std::atomic<int>* produced = nullptr)
{
    return std::make_unique<SafeTrashPathStream>(
        [count, produced](const std::function<bool(const QString&)>& yield) {
            for (int i = 0; i < count; ++i) {
                // A false answer from yield is the request to stop. The walk must return here, or
                // a stopped loader would still go through the whole count.
                if (!yield(QStringLiteral("/Users/tester/Library/Caches/f%1").arg(i)))
                    return;
                // Counted after yield has accepted the path, so a refused path is not included.
                if (produced)
                    ++*produced;
            }
        });
}

// Records what a loader hands over. The handlers capture this object's address, so it has to be
// declared before the loader and destroyed after it.
struct Received {
    QObject receiver;
    std::vector<qsizetype> batches;
    bool finished = false;

    FullFileListLoader::Handlers handlers()
    {
        // Keeps only the size of each batch, which is enough to check where the list was cut.
        return { [this](const QStringList& batch) { batches.push_back(batch.size()); },
            [this] { finished = true; } };
    }
};

} // namespace

TEST(FullFileListLoaderTest, HandsOverWholeBatchesOfFiveThousandThenTheRest)
{
    // The edges of the batch size: no paths give no batch but still a finish, exactly 5000 give
    // one batch with no empty one after it, and 12,345 split into 5000 + 5000 + 2345.
    const std::pair<int, std::vector<qsizetype>> cases[] = {
        { 0, {} },
        { 1, { 1 } },
        { 5000, { 5000 } },
        { 5001, { 5000, 1 } },
        { 12'345, { 5000, 5000, 2345 } },
    };
    for (const auto& [count, expected] : cases) {
        Received r;
        FullFileListLoader loader(streamOf(count), &r.receiver, r.handlers());
        ASSERT_TRUE(QTest::qWaitFor([&] { return r.finished; }, kListWaitMs)) << count;
        EXPECT_EQ(r.batches, expected) << count;
    }
}

// Stops a walk far too long to have ended by itself, then checks both sides: the receiver gets no
// further batch, and the stream produces no further paths.
TEST(FullFileListLoaderTest, StoppingEndsTheHandOverAndTheWalk)
{
    std::atomic<int> produced { 0 };
    Received r;
    {
        FullFileListLoader loader(streamOf(10'000'000, &produced), &r.receiver, r.handlers());
        // Waiting for the first batch proves the walk is under way, so the stop interrupts real
        // work rather than a loader that never began.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !r.batches.empty(); }, kListWaitMs));
        loader.stop();
        const std::size_t seen = r.batches.size();
        // Runs the event loop, so a batch already queued at the time of the stop would be
        // delivered here and change the count.
        QTest::qWait(50);
        EXPECT_EQ(r.batches.size(), seen) << "no batch after stopping";
    }
    // Read after the inner scope has destroyed the loader, so this also covers a walk that would
    // go on past the loader's lifetime.
    const int afterStop = produced.load();
    QTest::qWait(100);
    EXPECT_LT(produced.load(), 10'000'000) << "the walk was told to stop";
    // One more is allowed because a path may have been accepted just before the stop while its
    // increment comes just after the load above.
    EXPECT_LE(produced.load() - afterStop, 1) << "nothing more is walked";
    EXPECT_FALSE(r.finished);
}

TEST(FullFileListModelTest, FilterMatchesTheWholePathIgnoringCaseAndKeepsSpaces)
{
    FullFileListModel model;
    model.appendBatch({ "/Users/tester/Library/Caches/Foo Bar/x.log", "/Users/tester/Logs/foo.txt",
        "/Users/tester/Logs/other" });

    // The filter is compared with the whole path, so "logs/" matches on a folder and its slash,
    // and " bar" needs the space before the word in "Foo Bar".
    const std::pair<QString, QStringList> cases[] = {
        { "FOO", { "/Users/tester/Library/Caches/Foo Bar/x.log", "/Users/tester/Logs/foo.txt" } },
        { "foo", { "/Users/tester/Library/Caches/Foo Bar/x.log", "/Users/tester/Logs/foo.txt" } },
        { " bar", { "/Users/tester/Library/Caches/Foo Bar/x.log" } },
        { "logs/", { "/Users/tester/Logs/foo.txt", "/Users/tester/Logs/other" } },
        { "nothing", {} },
    };
    for (const auto& [filter, expected] : cases) {
        // The rows are read straight after this call without waiting, which relies on a list this
        // short being filtered on the calling thread.
        model.setFilterText(filter);
        EXPECT_EQ(model.filteredPaths(), expected) << filter.toStdString();
        EXPECT_EQ(model.rowCount(), expected.size());
    }

    model.setFilterText("foo");
    model.appendBatch({ "/new/FOO", "/new/bar" });
    // Two of the first three paths contain "foo" and "/new/FOO" joins them at index 2, while
    // "/new/bar" stays hidden. Emptying the filter then brings back all 3 + 2 = 5.
    EXPECT_EQ(model.rowCount(), 3) << "later batches are filtered as they come";
    EXPECT_EQ(model.data(model.index(2)).toString(), "/new/FOO");
    model.setFilterText("");
    EXPECT_EQ(model.rowCount(), 5);
}

// More paths than a filter looks at on the calling thread, with a few of every kind.
QStringList longList(int count)
{
    QStringList paths;
    paths.reserve(count);
    // The folder number repeats every 97 paths while the file number keeps rising. Path 195 is in
    // App1, since 195 = 2 × 97 + 1, so "app1/plik-1" finds it; path 98 is in App1 too but is
    // Plik-98, so it does not match.
    for (int i = 0; i < count; ++i)
        paths
            << QStringLiteral("/Users/tester/Library/Caches/App%1/Plik-%2.LOG").arg(i % 97).arg(i);
    return paths;
}

// The reference answer for the model's searches: lower-cases both sides, looks at every path and
// keeps list order and duplicates, with no shortcuts that could share a mistake with the model.
QStringList lookedAtWhole(const QStringList& paths, const QString& filter)
{
    QStringList found;
    for (const QString& path : paths)
        if (path.toLower().contains(filter.toLower()))
            found << path;
    return found;
}

// Runs the event loop so that a search's answer can be delivered. Returns false on timeout, hence
// the ASSERT at the call sites.
bool waitUntilShown(FullFileListModel& model)
{
    return QTest::qWaitFor([&] { return !model.searching(); }, kListWaitMs);
}

TEST(FullFileListModelTest, AFilterOverALongListLeavesTheRowsUntilItsAnswerAndMissesNoBatch)
{
    FullFileListModel model;
    // Six times the limit for filtering on the calling thread, so the search has to run in the
    // background and the state before its answer can be observed.
    const QStringList paths = longList(int(FullFileListModel::inlineFilterPaths) * 6);
    model.appendBatch(paths);
    model.setFilterText(QStringLiteral("app1/plik-1"));
    // Typing returned before the list was looked at: the rows are still every path.
    EXPECT_TRUE(model.searching());
    EXPECT_EQ(model.rowCount(), paths.size());
    const QStringList later { QStringLiteral("/late/APP1/PLIK-1.log"), QStringLiteral("/late/x") };
    // Added while the search for the earlier paths is still pending. The answer must take in this
    // batch as well: its first path matches despite the capitals, its second does not.
    model.appendBatch(later);

    ASSERT_TRUE(waitUntilShown(model));
    const QStringList expected = lookedAtWhole(paths + later, QStringLiteral("app1/plik-1"));
    // Guards the comparison below, which two empty lists would also pass.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(model.filteredPaths(), expected);
    EXPECT_EQ(model.filteredPaths().last(), QStringLiteral("/late/APP1/PLIK-1.log"));

    // Typing on looks only among those rows, and finds what the whole list would give.
    model.setFilterText(QStringLiteral("app1/plik-13"));
    ASSERT_TRUE(waitUntilShown(model));
    EXPECT_EQ(model.filteredPaths(), lookedAtWhole(paths + later, QStringLiteral("app1/plik-13")));
}

TEST(FullFileListModelTest, LettersBeyondASCIIMatchAsTheirLowerCaseDoes)
{
    FullFileListModel model;
    // Twice the inline limit, so these letters go through the background search. It must also
    // reach Plik-1234, or the last filter would find nothing.
    QStringList paths = longList(int(FullFileListModel::inlineFilterPaths) * 2);
    // A Kelvin sign lower-cases to a plain k; Polish capitals to their small letters.
    paths << QStringLiteral("/Users/tester/\u212Aelvin/x")
          << QStringLiteral("/Users/tester/ŻÓŁW.txt") << QStringLiteral("/Users/tester/żółw-2.txt")
          << QStringLiteral("/Users/tester/kelvin");
    model.appendBatch(paths);
    const QString filters[] = { QStringLiteral("kelvin"), QStringLiteral("KELVIN"),
        QStringLiteral("żółw"), QStringLiteral("ŻÓŁW"), QStringLiteral("plik-1234") };
    for (const QString& filter : filters) {
        // Clearing first makes each filter start from the full list instead of narrowing the rows
        // left by the one before.
        model.setFilterText(QString());
        model.setFilterText(filter);
        ASSERT_TRUE(waitUntilShown(model)) << filter.toStdString();
        // Filter and path are both lower-cased, so "kelvin" and "KELVIN" each have to find the
        // path with the Kelvin sign as well as the plain one.
        const QStringList expected = lookedAtWhole(paths, filter);
        EXPECT_FALSE(expected.isEmpty()) << filter.toStdString();
        EXPECT_EQ(model.filteredPaths(), expected) << filter.toStdString();
    }
}

// Types a second filter while the first is still being searched, and checks that a late answer to
// the first replaces neither the rows nor the filter text.
TEST(FullFileListModelTest, AnAnswerToAFilterTypedOverSinceIsNeverShown)
{
    FullFileListModel model;
    const QStringList paths = longList(int(FullFileListModel::inlineFilterPaths) * 6);
    model.appendBatch(paths);

    // Each pair: the filter typed first, then the one typed over it before any answer came.
    const std::pair<QString, QString> cases[] = {
        { QStringLiteral("plik-4"), QStringLiteral("app7/") },
        { QStringLiteral("app5/"), QString() },
        { QStringLiteral("plik-9"), QStringLiteral("plik-99") },
    };
    for (const auto& [first, second] : cases) {
        model.setFilterText(QString());
        model.setFilterText(first);
        model.setFilterText(second);
        ASSERT_TRUE(waitUntilShown(model)) << first.toStdString();
        // Every search has answered and every answer has been handed over.
        QThreadPool::globalInstance()->waitForDone();
        // Must follow waitForDone: the pool is idle by then, and this delivers the answers it
        // queued for this thread, stale ones included. The checks below would otherwise run before
        // a stale answer could do harm.
        QCoreApplication::processEvents();
        EXPECT_FALSE(model.searching());
        EXPECT_EQ(model.filterText(), second);
        EXPECT_EQ(model.filteredPaths(), second.isEmpty() ? paths : lookedAtWhole(paths, second))
            << first.toStdString() << " then " << second.toStdString();
    }

    // Nor once the list it looked at was dropped.
    model.setFilterText(QStringLiteral("app3/"));
    // Drops the paths while their search is running. An answer applied after this would bring back
    // rows for a list that is gone.
    model.clear();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_FALSE(model.searching());
    EXPECT_EQ(model.rowCount(), 0);
    // Clearing removed the paths but not the filter: "app3/" still applies, so only the first of
    // these two is shown.
    model.appendBatch({ QStringLiteral("/a/app3/b"), QStringLiteral("/a/app4/b") });
    EXPECT_EQ(model.filteredPaths(), QStringList { QStringLiteral("/a/app3/b") });
}

// A list of 40 paths "/p/0" … "/p/39" in a view that shows about ten rows.
class FullFileListViewTest : public ::testing::Test
{
protected:
    // Declared before the view, which is built on a reference to it, so the model is also
    // destroyed after the view.
    FullFileListModel model;
    FullFileListView view { model };

    void SetUp() override
    {
        QStringList paths;
        for (int i = 0; i < 40; ++i)
            paths << QStringLiteral("/p/%1").arg(i);
        model.appendBatch(paths);
        // Exactly ten whole rows, a height the paging, scrolling and accessibility numbers below
        // depend on.
        view.resize(300, view.rowHeight() * 10);
        view.show();
    }

    // Converts a row to a point in the viewport, taking off the scroll offset. With the list
    // scrolled to its end the offset is 30 rows, so row 39 lies at 39 - 30 = 9 row heights from
    // the top. The row must be in sight for a click there to reach it.
    QPoint centreOf(int row) const
    {
        const int top = row * view.rowHeight() - view.verticalScrollBar()->value();
        return { 50, top + view.rowHeight() / 2 };
    }

    void click(int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, centreOf(row));
    }

    // Asks the view about each row in turn, so the result is ascending whatever the order of the
    // clicks.
    std::vector<int> selectedRows() const
    {
        std::vector<int> rows;
        for (int row = 0; row < view.rowCount(); ++row)
            if (view.isSelected(row))
                rows.push_back(row);
        return rows;
    }
};

TEST_F(FullFileListViewTest, ClicksChooseRowsAsAListDoes)
{
    using Step = std::pair<int, Qt::KeyboardModifiers>;
    const Qt::KeyboardModifiers none {};
    // Every case starts with a plain click, which sets the anchor afresh. A Shift click leaves the
    // anchor where it is, so 4, Shift 8, Shift 2 ends as 2 to 4; a Ctrl click moves it, so 1, Ctrl
    // 6, Ctrl+Shift 8 adds 6 to 8 and keeps 1.
    const struct {
        const char* what;
        std::vector<Step> clicks;
        std::vector<int> expected;
    } cases[] = {
        { "a click chooses one row", { { 3, none }, { 5, none } }, { 5 } },
        { "Shift extends from the anchor", { { 2, none }, { 5, Qt::ShiftModifier } },
            { 2, 3, 4, 5 } },
        { "Shift upwards", { { 5, none }, { 2, Qt::ShiftModifier } }, { 2, 3, 4, 5 } },
        { "Ctrl adds and removes",
            { { 1, none }, { 4, Qt::ControlModifier }, { 1, Qt::ControlModifier } }, { 4 } },
        { "Ctrl+Shift keeps the others",
            { { 1, none }, { 6, Qt::ControlModifier },
                { 8, Qt::ShiftModifier | Qt::ControlModifier } },
            { 1, 6, 7, 8 } },
        { "a second Shift range replaces the first",
            { { 4, none }, { 8, Qt::ShiftModifier }, { 2, Qt::ShiftModifier } }, { 2, 3, 4 } },
        { "Ctrl splits a range",
            { { 2, none }, { 6, Qt::ShiftModifier }, { 4, Qt::ControlModifier } }, { 2, 3, 5, 6 } },
    };
    for (const auto& c : cases) {
        view.clearSelection();
        for (const auto& [row, modifiers] : c.clicks)
            click(row, modifiers);
        EXPECT_EQ(selectedRows(), c.expected) << c.what;
    }

    click(2);
    click(4, Qt::ShiftModifier);
    QTest::keySequence(&view, QKeySequence::Copy);
    // One path per line in list order, with no line break after the last.
    EXPECT_EQ(QApplication::clipboard()->text(), "/p/2\n/p/3\n/p/4");
    // Row 45 would lie past the last row, 39. The event goes straight to the viewport, so it
    // arrives although the point is below the visible area.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(50, view.rowHeight() * 45));
    EXPECT_TRUE(selectedRows().empty()) << "a click below the last row clears";
}

TEST_F(FullFileListViewTest, KeysMoveTheChosenRowAndKeepItInSight)
{
    click(0);
    QTest::keyClick(&view, Qt::Key_Down);
    // The plain Down moved both choice and anchor to row 1, so this extends from there to row 2
    // and leaves row 0 out.
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(selectedRows(), std::vector<int>({ 1, 2 }));
    QTest::keyClick(&view, Qt::Key_End);
    EXPECT_EQ(selectedRows(), std::vector<int>({ 39 }));
    EXPECT_EQ(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
    QTest::keyClick(&view, Qt::Key_PageUp);
    // A page is one row less than the ten in sight, so one row stays as context: 39 - 9 = 30.
    EXPECT_EQ(view.currentRow(), 39 - (10 - 1));
    QTest::keyClick(&view, Qt::Key_Home);
    EXPECT_EQ(view.firstVisibleRow(), 0);
    QTest::keySequence(&view, QKeySequence::SelectAll);
    EXPECT_EQ(view.selectedPaths().size(), 40);
}

TEST_F(FullFileListViewTest, BatchesOutOfSightGrowTheRangeWithoutARepaint)
{
    // Lets the paints caused by showing the view happen before counting starts.
    QCoreApplication::processEvents();
    int paints = 0;
    struct Counter : QObject {
        int* paints;
        explicit Counter(int* p)
            : paints(p)
        {
        }
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++*paints;
            // Lets the event through, so the viewport still paints normally while being counted.
            return false;
        }
    } counter(&paints);
    view.viewport()->installEventFilter(&counter);

    QStringList batch;
    for (int i = 40; i < 5040; ++i)
        batch << QStringLiteral("/p/%1").arg(i);
    model.appendBatch(batch);
    QCoreApplication::processEvents();
    // Forty rows already overfill the ten in sight, so another 5000 at the end change only the
    // scroll range.
    EXPECT_EQ(paints, 0) << "the new rows are all below what is shown";
    EXPECT_EQ(
        view.verticalScrollBar()->maximum(), 5040 * view.rowHeight() - view.viewport()->height());

    model.setFilterText("/p/50");
    QCoreApplication::processEvents();
    EXPECT_GT(paints, 0);
    // 1 + 10 + 40 = 51 rows, since the numbers run from 0 to 5039.
    EXPECT_EQ(view.rowCount(), 51) << "/p/50, /p/500 … /p/509 and /p/5000 … /p/5039";
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
    EXPECT_TRUE(view.selectedPaths().isEmpty());
}

TEST_F(FullFileListViewTest, LongPathsAreShortenedInTheMiddle)
{
    const QString path = QStringLiteral("/Users/tester/Library/Caches/") + QString(200, u'x')
        + QStringLiteral("/last-part.cache");
    model.clear();
    model.appendBatch({ path, QStringLiteral("/short") });
    const QString drawn = view.displayedText(0);
    // The marks are removed only for comparing the text. The width check below uses the text as
    // drawn, marks included.
    const QString shown = withoutIsolates(drawn);
    EXPECT_TRUE(shown.startsWith("/Users/tester")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("last-part.cache")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    EXPECT_LE(QFontMetricsF(view.font()).horizontalAdvance(drawn),
        view.viewport()->width() - 2 * FullFileListView::rowInsetX);
    EXPECT_EQ(withoutIsolates(view.displayedText(1)), "/short");
}

// How much dark ink an image holds, summed over its pixels.
qint64 inkIn(const QImage& image, const QRect& area)
{
    qint64 ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ink += 255 - qGray(image.pixel(x, y));
    return ink;
}

// Compares the ink inside a row's rectangle with the ink of the same text drawn freely. A row
// height too small for the font would cut glyphs and leave less ink in the row.
TEST_F(FullFileListViewTest, ARowShowsEveryGlyphWhole)
{
    for (const QFont& font : { OV3Fonts::monospaced(11).font, OV3Fonts::system(13).font }) {
        view.setFont(font);
        // Black text on a white image gives both drawings the same contrast, so their ink sums can
        // be compared.
        QPalette colors = view.palette();
        colors.setColor(QPalette::Text, Qt::black);
        view.setPalette(colors);
        model.clear();
        // The underscores and the j and g reach below the baseline and the accent on Ś rises above
        // the capitals, the parts a tight row would cut first.
        model.appendBatch({ QStringLiteral("/____/Cache_Data/f_00008"), QStringLiteral("/Śjg_") });
        view.resize(400, view.rowHeight() * 4);
        for (int row = 0; row < 2; ++row) {
            QImage shot(view.viewport()->size(), QImage::Format_RGB32);
            shot.fill(Qt::white);
            view.viewport()->render(&shot);
            const qint64 shown = inkIn(shot, view.rowRect(row));
            // The same text drawn with room all round, nothing to cut it.
            QImage free(view.viewport()->width(), 200, QImage::Format_RGB32);
            free.fill(Qt::white);
            {
                QPainter painter(&free);
                painter.setFont(font);
                painter.setPen(Qt::black);
                painter.drawText(
                    QPointF(FullFileListView::rowInsetX, 100), view.displayedText(row));
            }
            const qint64 whole = inkIn(free, free.rect());
            ASSERT_GT(whole, 0);
            // One per cent may be missing to allow for small rendering differences: of 10,000
            // units of ink, at least 9,900 must be in the row.
            EXPECT_GE(shown, whole * 99 / 100) << font.family().toStdString() << " row " << row
                                               << ": " << shown << " of " << whole << " drawn";
        }
    }
}

// Checks that a file name can neither break its row nor reorder the text around it. Each path
// component is drawn in its own isolate with the slashes outside, so its direction cannot spread
// to its neighbours.
TEST_F(FullFileListViewTest, HostileNamesAreDrawnOnOneLineInTheirOwnDirection)
{
    const QString fsi(QChar(0x2068));
    const QString pdi(QChar(0x2069));
    const QString rlo(QChar(0x202E));
    const QString lineBreak(QChar(0x23CE));
    const auto part = [&](const QString& name) { return fsi + name + pdi; };
    // A line feed and a CR LF pair each become a single ⏎ sign, and the right-to-left override is
    // spelled out as ⟨RLO⟩, so "gpj.exe" keeps its real order and the override has no effect.
    const struct {
        QString path;
        QString drawn;
    } cases[] = {
        { QStringLiteral("/tmp/a\nb"), u'/' + part("tmp") + u'/' + part("a" + lineBreak + "b") },
        { QStringLiteral("/tmp/two\r\nlines.log"),
            u'/' + part("tmp") + u'/' + part("two" + lineBreak + "lines.log") },
        { QStringLiteral("/tmp/") + rlo + QStringLiteral("gpj.exe/after"),
            u'/' + part("tmp") + u'/' + part(QStringLiteral("⟨RLO⟩gpj.exe")) + u'/'
                + part("after") },
        { QStringLiteral("/var/log/app.log"),
            u'/' + part("var") + u'/' + part("log") + u'/' + part("app.log") },
    };
    model.clear();
    QStringList paths;
    for (const auto& c : cases)
        paths << c.path;
    model.appendBatch(paths);
    for (int row = 0; row < int(std::size(cases)); ++row)
        EXPECT_EQ(view.displayedText(row), cases[row].drawn) << cases[row].path.toStdString();

    // A long name with a line feed still fits its one row, shortened in the middle.
    const QString tall = QStringLiteral("/tmp/") + QString(150, u'y') + u'\n' + QString(150, u'z');
    model.appendBatch({ tall });
    // The long name was appended after the cases, so its row number equals their count.
    const QString drawn = view.displayedText(int(std::size(cases)));
    EXPECT_FALSE(drawn.contains(u'\n'));
    EXPECT_TRUE(drawn.contains(QChar(0x2026)));
    EXPECT_TRUE(withoutIsolates(drawn).endsWith(u'z'));
    EXPECT_LE(QFontMetricsF(view.font()).horizontalAdvance(drawn),
        view.viewport()->width() - 2 * FullFileListView::rowInsetX);
}

// The list exposes only rows in sight as children, so child index i means row first + i and
// changes with scrolling.
TEST_F(FullFileListViewTest, ScreenReadersGetTheRowsInSightAsChoosableItems)
{
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->role(), QAccessible::List);
    const int height = view.rowHeight();
    const QRect shown(view.viewport()->mapToGlobal(QPoint(0, 0)), view.viewport()->size());
    // Scrolled by five and a half rows, the viewport shows the lower half of row 5, rows 6 to 14
    // and the upper half of row 15: eleven children instead of ten.
    const struct {
        int scroll;
        int first;
        int count;
    } cases[] = {
        { 0, 0, 10 },
        { 5 * height, 5, 10 },
        { 5 * height + height / 2, 5, 11 },
        { 30 * height, 30, 10 },
    };
    for (const auto& c : cases) {
        view.verticalScrollBar()->setValue(c.scroll);
        ASSERT_EQ(access->childCount(), c.count) << c.scroll;
        for (int i = 0; i < c.count; ++i) {
            const int row = c.first + i;
            QAccessibleInterface* item = access->child(i);
            ASSERT_NE(item, nullptr) << row;
            EXPECT_EQ(item->role(), QAccessible::ListItem);
            EXPECT_EQ(item->text(QAccessible::Name), QStringLiteral("/p/%1").arg(row));
            EXPECT_EQ(item->parent(), access);
            EXPECT_EQ(access->indexOfChild(item), i);
            const QPoint top = view.viewport()->mapToGlobal(QPoint(0, row * height - c.scroll));
            // The whole row is reported even when part of it is scrolled out of sight, so the
            // first rectangle may start above the viewport.
            EXPECT_EQ(item->rect(), QRect(top, QSize(view.viewport()->width(), height))) << row;
            // Aims at the visible part. With rows 20 high and a scroll of 110, row 15 starts at
            // 190 in a viewport of 200, so its own centre would fall just outside.
            const QPoint seen = item->rect().intersected(shown).center();
            EXPECT_EQ(access->childAt(seen.x(), seen.y()), item) << row;
            EXPECT_TRUE(item->state().selectable);
            EXPECT_FALSE(item->state().selected);
            EXPECT_EQ(item->actionInterface(), nullptr) << "rows have no action";
        }
        // Asking for one child past the last gives null rather than a row out of sight.
        EXPECT_EQ(access->child(c.count), nullptr);
    }

    model.clear();
    EXPECT_EQ(access->childCount(), 0);
}

TEST_F(FullFileListViewTest, ARowUnderThePointerIsFoundAndSaysWhenItIsChosen)
{
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&view);
    // Accessibility hit tests take screen coordinates, while centreOf gives viewport ones.
    const auto itemAt = [&](const QPoint& inViewport) {
        const QPoint global = view.viewport()->mapToGlobal(inViewport);
        return access->childAt(global.x(), global.y());
    };
    click(2);
    click(4, Qt::ShiftModifier);
    click(7, Qt::ControlModifier);
    const std::vector<int> chosen { 2, 3, 4, 7 };
    for (int row = 0; row < 10; ++row) {
        QAccessibleInterface* item = itemAt(centreOf(row));
        ASSERT_NE(item, nullptr) << row;
        EXPECT_EQ(item->text(QAccessible::Name), QStringLiteral("/p/%1").arg(row));
        const bool expected = std::find(chosen.begin(), chosen.end(), row) != chosen.end();
        EXPECT_EQ(item->state().selected, expected) << row;
    }

    QTest::keyClick(&view, Qt::Key_End);
    EXPECT_EQ(itemAt(centreOf(39))->text(QAccessible::Name), "/p/39");
    EXPECT_TRUE(itemAt(centreOf(39))->state().selected);
    // After End the first row in sight is 40 - 10 = 30, so child 0 is no longer row 0.
    EXPECT_FALSE(access->child(0)->state().selected) << "row 30, not chosen";

    model.clear();
    model.appendBatch({ QStringLiteral("/only") });
    EXPECT_EQ(itemAt(centreOf(0))->text(QAccessible::Name), "/only");
    // Row 3 would be inside the viewport, but the list now has a single row, so no item is there.
    EXPECT_EQ(itemAt(centreOf(3)), nullptr) << "below the last row";
    const QPoint overBar = view.verticalScrollBar()->mapToGlobal(QPoint(1, 1));
    EXPECT_EQ(access->childAt(overBar.x(), overBar.y()), nullptr) << "beside the viewport";
}

TEST_F(FullFileListViewTest, ScreenReadersHearTheWholePathOfAShortenedRow)
{
    const QString path = QStringLiteral("/Users/tester/Library/Caches/") + QString(200, u'x')
        + QStringLiteral("/last-part.cache");
    model.clear();
    model.appendBatch({ QStringLiteral("/short"), path });
    ASSERT_NE(view.displayedText(1), path);
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&view);
    ASSERT_EQ(access->childCount(), 2);
    EXPECT_EQ(access->child(0)->text(QAccessible::Name), "/short");
    // The name is the path itself, without the ellipsis or the direction marks of the drawn text.
    EXPECT_EQ(access->child(1)->text(QAccessible::Name), path);
}

// Opens sheets over the files and cleaner that the junk fixture provides, and counts how often a
// sheet asks to be dismissed.
class FullFileListSheetTest : public JunkFixture
{
protected:
    QString cachesId() const { return id(mac.inHome("Library/Caches"), "entireContents"); }

    std::unique_ptr<FullFileListSheet> sheet(FullFileListSheet::Input input)
    {
        // The callback holds the fixture's address, so the sheet must not outlive the test. It is
        // shown at once because the isVisible checks would be false for an unshown parent.
        auto made = std::make_unique<FullFileListSheet>(
            std::move(input), cleaner(), [this] { ++dismissed; });
        made->show();
        return made;
    }

    static QString labelText(QWidget& sheet, const char* name)
    {
        auto* label = sheet.findChild<QLabel*>(QString::fromLatin1(name));
        // A missing label comes back as a text no expectation contains, so the comparison fails
        // with a readable message instead of crashing on null.
        return label ? label->text() : QStringLiteral("<missing>");
    }

    int dismissed = 0;
};

TEST(FullFileListSheetTexts, LoadingTextNamesTheExpectedCountOnlyWhileLoading)
{
    // Grouped as every count is.
    EXPECT_EQ(FullFileListSheet::loadingText(0, 12000, true), "Wczytano 0 z ~12\u00A0000");
    EXPECT_EQ(FullFileListSheet::loadingText(5000, 0, true), "Wczytano 5\u00A0000");
    EXPECT_EQ(FullFileListSheet::loadingText(12000, 12000, false), "Wczytano 12\u00A0000");
}

TEST_F(FullFileListSheetTest, ListsTheTargetsPathsAndFiltersThem)
{
    mac.cacheFile("com.spotify.client", "a", 10);
    mac.cacheFile("com.apple.Safari", "b", 10);
    mac.cacheFile("org.mozilla.firefox", "c", 10);
    auto shown
        = sheet({ QStringLiteral("Pamięć podręczna aplikacji"), { cachesId() }, 3, 30'000, false });

    EXPECT_EQ(labelText(*shown, "title"), "Pamięć podręczna aplikacji");
    EXPECT_EQ(labelText(*shown, "subtitle"), "Pliki i foldery zakwalifikowane do tej kategorii");
    EXPECT_EQ(shown->findChild<QWidget*>("big-list-banner"), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown->model().loading(); }, kListWaitMs));
    EXPECT_EQ(shown->model().paths().size(), 3);
    EXPECT_EQ(labelText(*shown, "loading"), "Wczytano 3");

    auto* filter = shown->findChild<QLineEdit*>("filter");
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->placeholderText(), "Szukaj pliku…");
    // Typed letter by letter, so the filter changes with each key, and the capitals still have to
    // find "Safari".
    QTest::keyClicks(filter, "SAFARI");
    EXPECT_EQ(shown->model().filteredPaths(),
        QStringList({ mac.inHome("Library/Caches/com.apple.Safari/b") }));
    EXPECT_EQ(labelText(*shown, "match-count"), "1 pasuje");
    Screenshots::grab(*shown, "file-list-filtered");
    // Matches the two folders starting with "com." but not "org.mozilla.firefox". The verb follows
    // the Polish plural: "pasuje" for 1, "pasują" for 2 and 3.
    filter->setText("/com.");
    EXPECT_EQ(labelText(*shown, "match-count"), "2 pasują");
    filter->setText("caches/");
    EXPECT_EQ(labelText(*shown, "match-count"), "3 pasują");

    filter->setText("zzz");
    EXPECT_TRUE(shown->findChild<QLabel*>("empty-state")->isVisible());
    EXPECT_EQ(labelText(*shown, "empty-state"), "Nic nie pasuje do wpisanego słowa.");
    QTest::mouseClick(shown->findChild<QWidget*>("clear-filter"), Qt::LeftButton);
    EXPECT_EQ(filter->text(), "");
    EXPECT_FALSE(shown->findChild<QLabel*>("empty-state")->isVisible());

    auto* list = shown->findChild<FullFileListView*>("paths");
    ASSERT_NE(list, nullptr);
    const int row = list->rowHeight();
    // The filter has been cleared, so the first two rows are the model's first two paths, which
    // the selection is compared with below.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(40, row / 2));
    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(40, row + row / 2));
    EXPECT_EQ(list->selectedPaths(), shown->model().paths().mid(0, 2));
    Screenshots::grab(*shown, "file-list-chosen-rows");

    QTest::mouseClick(shown->findChild<QWidget*>("close"), Qt::LeftButton);
    QTest::mouseClick(shown->findChild<QWidget*>("close-footer"), Qt::LeftButton);
    // Each button calls the callback once. The callback here only counts, so the sheet stays open
    // for the second click.
    EXPECT_EQ(dismissed, 2);
}

// Tab stopped on the path list and on the header's close button with no ring on either.
TEST_F(FullFileListSheetTest, ThePathListAndTheCloseButtonShowTheirRingsWhenFocused)
{
    mac.cacheFile("com.spotify.client", "a", 10);
    auto shown = sheet({ std::nullopt, { cachesId() }, 1, 10, false });
    shown->activateWindow();
    // A widget receives keyboard focus only in an active window, so without this wait no ring
    // could appear.
    ASSERT_TRUE(QTest::qWaitForWindowActive(shown.get()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown->model().loading(); }, kListWaitMs));
    for (const char* name : { "paths", "close" }) {
        auto* control = shown->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        ASSERT_TRUE(control->focusPolicy() & Qt::TabFocus) << name;
        const RingPixels::Ring ring = RingPixels::of(*shown, *control);
        EXPECT_GT(ring.pixels, 20) << name;
    }
}

TEST_F(FullFileListSheetTest, WholeSelectionWithNothingOnDiskEndsInTheEmptyState)
{
    // Announces 50,001 paths while the fixture has created none, so the sheet first shows its
    // large-list state and then finishes with an empty list.
    auto shown = sheet({ std::nullopt, { cachesId() }, 50'001, 2'000'000'000, true });
    EXPECT_EQ(labelText(*shown, "title"), "Wszystkie pliki do usunięcia");
    EXPECT_EQ(labelText(*shown, "subtitle"),
        "Pełna lista - każda pozycja zostanie usunięta z tych kategorii");
    ASSERT_NE(shown->findChild<QWidget*>("big-list-banner"), nullptr)
        << "more than 50 000 expected";
    EXPECT_EQ(labelText(*shown, "loading"), "Wczytano 0 z ~50\u00A0001");
    // The list is empty at this point too, but an unfinished load must not be reported as nothing
    // to show.
    EXPECT_FALSE(shown->findChild<QLabel*>("empty-state")->isVisible())
        << "an empty list while loading";
    // Before any event is handled: the end of the loading reaches the sheet through one.
    EXPECT_TRUE(shown->findChild<QWidget*>("big-list-banner")->isVisible());
    Screenshots::grab(*shown, "file-list-loading");

    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown->model().loading(); }, kListWaitMs));
    // The banner said "wczytuję je po kolei" after the last path had come: it goes then.
    EXPECT_FALSE(shown->findChild<QWidget*>("big-list-banner")->isVisible());
    // This text is for a list with no paths at all, unlike the one shown when a filter matches
    // none.
    EXPECT_EQ(labelText(*shown, "empty-state"), "Brak plików do pokazania.");
    EXPECT_TRUE(shown->findChild<QLabel*>("empty-state")->isVisible());
    Screenshots::grab(*shown, "file-list-empty");

    // The threshold is exclusive: at exactly 50,000 the banner is not created at all, whereas
    // after a large load it still exists and is merely hidden.
    FullFileListSheet exact({ std::nullopt, {}, 50'000, 0, false }, cleaner(), [] {});
    EXPECT_EQ(exact.findChild<QWidget*>("big-list-banner"), nullptr)
        << "50 000 is not above the threshold";
}
