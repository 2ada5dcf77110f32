/*
 * Checks how an estimate is turned into display rows and how JunkScreenState keeps its selection,
 * progress and open file list as estimates come and go. JunkDisplayRows::build() is tested on its
 * own, while the rest goes through the state and the fixture's engine, whose runs end when a test
 * answers them. Selection is stored as target ids, so a group row, its members and handmade rows
 * all work on the same set. Where runs overlap, the order in which they start and finish decides
 * which result is applied.
 */
#include "Views3/Screens/Junk/JunkDisplayRows.h"

#include "JunkScreenFixture.h"

namespace
{

using Cat = SafeTrashCategory;

class JunkScreenStateTest : public JunkScreenFixture
{
};

// Reduces rows to their ids in list order, so that one comparison covers both which rows exist and
// how they are sorted.
QStringList ids(const QList<JunkDisplayRow>& rows)
{
    QStringList out;
    for (const JunkDisplayRow& row : rows)
        out << row.id;
    return out;
}

} // namespace

TEST_F(JunkScreenStateTest, RowsComeByCategoryWithGroupsAfterTheirCategorysSingleTargets)
{
    // The targets arrive with categories, groups and single entries mixed. The rows must come out
    // as system, developer, diagnostics, with the single targets of a category before its groups.
    // A target is shown when it has bytes or files: "bytes-only" and "count-only" pass, "empty"
    // does not.
    const SafeTrashEstimate estimate = estimateOf({
        { "diag", Cat::diagnostics },
        { "log-a", Cat::system, 100, 2, QStringLiteral("Dzienniki aplikacji") },
        { "dev", Cat::developer },
        { "caches", Cat::system },
        { "empty", Cat::system, 0, 0 },
        { "bytes-only", Cat::system, 10, 0 },
        { "count-only", Cat::system, 0, 4 },
        { "other-group", Cat::system, 5, 1, QStringLiteral("Inne") },
        { "log-b", Cat::system, 300, 5, QStringLiteral("Dzienniki aplikacji") },
        { "empty-member", Cat::system, 0, 0, QStringLiteral("Puste") },
    });
    const QList<JunkDisplayRow> rows = JunkDisplayRows::build(estimate);

    EXPECT_EQ(ids(rows),
        QStringList({ "caches", "bytes-only", "count-only", "group:Dzienniki aplikacji",
            "group:Inne", "dev", "diag" }))
        << "a group without a shown member gets no row";

    // The group row adds up its members: 100 + 300 bytes make 400, and 2 + 5 files make 7. Its ids
    // and paths are the union of theirs, which is what lets one checkbox act on all of them.
    const JunkDisplayRow& group = rows[3];
    EXPECT_EQ(group.title, "Dzienniki aplikacji");
    EXPECT_EQ(group.detail, "Raporty i dzienniki aplikacji. Odbudują się same.");
    EXPECT_EQ(group.icon, "doc.text.fill");
    EXPECT_EQ(group.sizeBytes, 400);
    EXPECT_EQ(group.fileCount, 7);
    EXPECT_EQ(group.targetIDs, QSet<QString>({ "log-a", "log-b" }));
    EXPECT_EQ(group.paths, QSet<QString>({ "/Users/tester/log-a", "/Users/tester/log-b" }));

    const JunkDisplayRow& single = rows[0];
    // A single target keeps its own detail text, while the group above has a text that belongs to
    // no single member.
    EXPECT_EQ(single.detail, "caches detail");
    EXPECT_EQ(single.targetIDs, QSet<QString>({ "caches" }));
    EXPECT_EQ(single.paths, QSet<QString>({ "/Users/tester/caches" }));

    EXPECT_TRUE(JunkDisplayRows::build(estimateOf({ { "none", Cat::system, 0, 0 } })).isEmpty());
}

TEST_F(JunkScreenStateTest, GroupNamesKeepTheOrderOfFirstAppearance)
{
    // "B" comes first because "a" names it before "c" names "A"; the names are not sorted. The
    // second "B" adds nothing, and "b", which has no group, gives no name.
    const SafeTrashEstimate estimate = estimateOf({ { "a", Cat::system, 1, 1, QStringLiteral("B") },
        { "b", Cat::system }, { "c", Cat::system, 1, 1, QStringLiteral("A") },
        { "d", Cat::system, 1, 1, QStringLiteral("B") } });
    EXPECT_EQ(
        JunkDisplayRows::orderedGroupNames(estimate.targetEstimates), QStringList({ "B", "A" }));
}

TEST_F(JunkScreenStateTest, IconStyleFollowsTheTitleThenTheCategory)
{
    // The first four titles win over the category, so "Kosz" is blue even under diagnostics. The
    // match is case-sensitive: "pliki tymczasowe" with a small letter falls through to the system
    // colour, teal instead of amber.
    struct Case {
        const char* title;
        Cat category;
        OV3::IconStyle style;
    } const cases[] = {
        { "Pamięć podręczna aplikacji", Cat::developer, OV3::IconStyle::green },
        { "Pliki tymczasowe", Cat::system, OV3::IconStyle::amber },
        { "Kosz", Cat::diagnostics, OV3::IconStyle::blue },
        { "Miniatury podglądu plików", Cat::system, OV3::IconStyle::cyan },
        { "pliki tymczasowe", Cat::system, OV3::IconStyle::teal },
        { "Narzędzia", Cat::developer, OV3::IconStyle::indigo },
        { "Raporty", Cat::diagnostics, OV3::IconStyle::grey },
    };
    for (const Case& c : cases) {
        // The default size and count of a target are enough for it to be shown, so build() returns
        // the one row that at(0) needs.
        Target t { "t", c.category };
        t.title = QString::fromUtf8(c.title);
        SafeTrashEstimate estimate;
        estimate.targetEstimates << target(t);
        EXPECT_EQ(JunkDisplayRows::build(estimate).at(0).iconStyle, c.style) << c.title;
    }
}

TEST_F(JunkScreenStateTest, AGroupRowIsCheckedOnlyWhenEveryMemberIs)
{
    showScreenWith(estimateOf({ { "a", Cat::system, 1, 1, QStringLiteral("G") },
        { "b", Cat::system, 1, 1, QStringLiteral("G") }, { "c", Cat::system } }));
    const JunkDisplayRow group = row("group:G");

    // Choosing the row selects both members, yet selectedRowCount() below says 1, because it
    // counts rows and not targets.
    state->setRowSelected(group, true);
    EXPECT_EQ(state->selectedTargetIDs(), QSet<QString>({ "a", "b" }));
    EXPECT_TRUE(state->isRowSelected(group));
    EXPECT_EQ(state->selectedRowCount(), 1);

    state->setRowSelected(row("c"), true);
    // Unchecking the group takes away only its own members, so the single target "c" has to stay
    // selected.
    state->setRowSelected(group, false);
    EXPECT_EQ(state->selectedTargetIDs(), QSet<QString>({ "c" }));

    state->setRowSelected(row("c"), false);
    // The group's own row always adds both members, so a handmade row with just "a" is needed to
    // get a group that is half selected.
    state->setRowSelected(JunkDisplayRow { .id = "x", .targetIDs = { "a" } }, true);
    EXPECT_FALSE(state->isRowSelected(group)) << "one member missing reads unchecked";
    EXPECT_EQ(state->selectedRowCount(), 0);
    // A test for "every target is selected" would be true of an empty set. A row without targets
    // must read as unchecked all the same.
    EXPECT_FALSE(state->isRowSelected(JunkDisplayRow {})) << "a row of no targets";
}

TEST_F(JunkScreenStateTest, SelectSafeReplacesTheSelectionWithDefaultSystemJunkOnly)
{
    showScreenWith(withHomeTrashPath(estimateOf({ { "sys" }, { "dev", Cat::developer },
        { "diag", Cat::diagnostics }, { "opt-in", Cat::system, 1, 1, {}, false, false },
        homeTrashTarget(), { "sys2", Cat::system, 0, 0 } })));
    // This choice has to be gone afterwards, which shows that selectSafe() replaces the selection
    // instead of adding to it.
    state->setRowSelected(row("dev"), true);

    // Four things are left out: another category ("dev", "diag"), a target that is not a default
    // choice ("opt-in") and the Trash. "sys2" is taken although it has no bytes or files and so no
    // row on the screen.
    state->selectSafe();
    EXPECT_EQ(state->selectedTargetIDs(), QSet<QString>({ "sys", "sys2" }))
        << "an estimate without files is still safe junk";
    state->deselectAll();
    EXPECT_TRUE(state->selectedTargetIDs().isEmpty());
}

TEST_F(JunkScreenStateTest, SelectionSumsAndConfirmationWordingFollowTheSelectedTargets)
{
    showScreenWith(withHomeTrashPath(estimateOf({ { "a", Cat::system, 1'500'000, 2 },
        { "b", Cat::developer, 500'000, 3 }, homeTrashTarget(2'000'000, 7) })));
    const JunkDisplayRow trash = row("trash");

    // "gone" matches no target of the estimate and must add nothing: "a" and "b" give 2 + 3 = 5
    // files and 2 MB. With "a" and "trash" together the sums cover both, 2 + 7 = 9 files and 3,5
    // MB, and the title still speaks of moving, so the message carries the warning about the
    // Trash.
    struct Case {
        QSet<QString> selection;
        int files;
        qint64 bytes;
        bool hard;
        QString title;
        QString confirm;
        QString messageStart;
    } const cases[] = {
        { { "a", "b", "gone" }, 5, 2'000'000, false, "Przenieść 5 plików (2 MB) do Kosza?",
            "Przenieś do Kosza", "Pliki trafią do Kosza" },
        { { "trash" }, 7, 2'000'000, true, "Usunąć trwale 7 plików (2 MB)?", "Usuń trwale",
            "Te pliki zostaną usunięte TRWALE" },
        { { "a", "trash" }, 9, 3'500'000, true, "Przenieść 9 plików (3,5 MB) do Kosza?",
            "Przenieś do Kosza", "Uwaga: zaznaczyłeś też opróżnienie Kosza" },
        { { "a" }, 2, 1'500'000, false, "Przenieść 2 pliki (1,5 MB) do Kosza?", "Przenieś do Kosza",
            "Pliki trafią do Kosza" },
    };
    for (const Case& c : cases) {
        // Selecting adds to the current choice, so without this each case would also count the
        // targets of the cases before it.
        state->deselectAll();
        state->setRowSelected(JunkDisplayRow { .id = "sel", .targetIDs = c.selection }, true);
        EXPECT_EQ(state->selectedFileCount(), c.files);
        EXPECT_EQ(state->selectedSizeBytes(), c.bytes);
        EXPECT_EQ(state->hardDeleteSelected(), c.hard);
        const OVConfirmCopy::Copy copy = state->confirmCopy();
        EXPECT_EQ(copy.title, c.title);
        EXPECT_EQ(copy.confirmLabel, c.confirm);
        EXPECT_TRUE(copy.message.startsWith(c.messageStart)) << copy.message.toStdString();
    }
    EXPECT_FALSE(state->isRowSelected(trash)) << "the home Trash row is not a group member";
}

TEST_F(JunkScreenStateTest, EstimatesResetOrKeepTheSelectionByTheirTrigger)
{
    showScreenWith(estimateOf({ { "a" }, { "b" }, { "c" } }));
    EXPECT_TRUE(state->selectedTargetIDs().isEmpty()) << "nothing is selected up front";
    state->setRowSelected(JunkDisplayRow { .targetIDs = { "a", "b", "c" } }, true);

    // Gaining access starts an estimate that keeps the selection, unlike rescan() at the end of
    // this test.
    state->fullDiskAccessChanged(true);
    ASSERT_TRUE(state->scanning());
    state->fullDiskAccessChanged(true);
    state->appeared();
    EXPECT_EQ(estimates.size(), 1u) << "nothing starts over a running estimate";
    // "b" has disappeared and must leave the selection, or it would go on as an id without a
    // target. "d" is new and must not be selected on its own.
    finishEstimate(estimateOf({ { "a" }, { "c" }, { "d" } }));
    EXPECT_EQ(state->selectedTargetIDs(), QSet<QString>({ "a", "c" }))
        << "only targets that still exist stay selected";

    state->fullDiskAccessChanged(false);
    state->appeared();
    EXPECT_TRUE(estimates.empty())
        << "revoking access, or showing an estimated screen, starts none";

    // Both targets still exist in the next estimate, so the empty selection comes from the rescan
    // itself and not from a vanished target.
    state->rescan();
    finishEstimate(estimateOf({ { "a" }, { "c" } }));
    EXPECT_TRUE(state->selectedTargetIDs().isEmpty()) << "a rescan clears the selection";
}

TEST_F(JunkScreenStateTest, ARunningEstimateKeepsThePreviousResultAndOnlyTheNewestApplies)
{
    showScreenWith(estimateOf({ { "first" } }));
    state->rescan();
    EXPECT_TRUE(state->scanning());
    EXPECT_EQ(ids(state->displayRows()), QStringList({ "first" }));

    // This starts a second run on top of the one from rescan(). finishEstimate() answers the older
    // one first, so the "stale" result arrives while the newer run is open and has to be dropped.
    state->runEstimate(false);
    finishEstimate(estimateOf({ { "stale" } }));
    EXPECT_TRUE(state->scanning()) << "the older run ended, the newer still runs";
    EXPECT_EQ(ids(state->displayRows()), QStringList({ "first" }));
    finishEstimate(estimateOf({ { "newest" } }));
    EXPECT_FALSE(state->scanning());
    EXPECT_EQ(ids(state->displayRows()), QStringList({ "newest" }));
}

TEST_F(JunkScreenStateTest, EstimateProgressReachesTheStateCoalesced)
{
    state->appeared();
    const auto report = estimates.front()->onProgress;
    EXPECT_EQ(state->estimateProgressBytes(), 0);

    // Both reports arrive before settle() lets the queued work run. The state is then updated from
    // the latest value, so 10 is never seen.
    report(10, "/a");
    report(20, "/b");
    settle();
    EXPECT_EQ(state->estimateProgressBytes(), 20) << "the job applies the newest value";
    EXPECT_EQ(state->currentScanPath(), "/b");

    report(30, "/c");
    settle();
    EXPECT_EQ(state->estimateProgressBytes(), 20) << "within 0.1 s nothing more passes";

    // The clock only moves when the test moves it, and exactly 100 ms is already enough for a
    // report to pass. 40 opens the way, and 50 replaces it before the queued update runs.
    now += std::chrono::milliseconds(100);
    report(40, "/d");
    report(50, "/e");
    settle();
    EXPECT_EQ(state->estimateProgressBytes(), 50);

    // The clock has not moved since the last update, so this report is held back. The end of the
    // estimate must bring it in, or the progress would stop at 50.
    report(60, "/f");
    finishEstimate(estimateOf({ { "a" } }));
    EXPECT_EQ(state->estimateProgressBytes(), 60) << "the final value is applied at the end";
    EXPECT_EQ(state->currentScanPath(), "/f");

    state->rescan();
    EXPECT_EQ(state->estimateProgressBytes(), 0);
    EXPECT_EQ(state->currentScanPath(), "");
}

TEST_F(JunkScreenStateTest, FileListsOpenOnlyForRowsThatHoldFiles)
{
    // "bytes" has a size and therefore a row, but no files. Opening depends on the file count, so
    // openRow() must leave detailRow() empty for it.
    showScreenWith(estimateOf({ { "full", Cat::system, 10, 2 }, { "bytes", Cat::system, 10, 0 } }));
    state->openRow(row("bytes"));
    EXPECT_FALSE(state->detailRow());
    state->openRow(row("full"));
    ASSERT_TRUE(state->detailRow());
    EXPECT_EQ(state->detailRow()->id, "full");
    state->closeDetailRow();
    EXPECT_FALSE(state->detailRow());
}
