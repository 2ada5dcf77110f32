/*
 * Checks the texts, visibility answers and enabled flags that the functions of JunkScreenLayout
 * derive from a JunkScreenState, without building a widget here. Each test moves the fixture's
 * state through estimates, selections and cleans, then asks the layout functions what the screen
 * would say at that moment. Estimates and cleans end only when the test calls finishEstimate() or
 * finishClean(), so the moments in between can be examined too. Rows are looked up by id, which
 * needs an applied estimate holding their target.
 */
#include "Views3/Screens/Junk/JunkScreenLayout.h"

#include "JunkScreenFixture.h"

namespace
{

using Cat = SafeTrashCategory;
namespace L = JunkScreenLayout;

class JunkScreenLayoutTest : public JunkScreenFixture
{
};

} // namespace

TEST_F(JunkScreenLayoutTest, HeroSubtitleCountsOnlySafeDefaultJunkWhateverIsSelected)
{
    EXPECT_EQ(L::heroSubtitle(*state), kChecking) << "before the first estimate";
    state->appeared();
    EXPECT_EQ(L::heroSubtitle(*state), kChecking);
    // Only "a" counts: "opt-in" is switched off as a default choice by its last flag and "dev" is
    // in another category. The text therefore says 1,5 MB, not the 17,5 MB of all three.
    finishEstimate(estimateOf({ { "a", Cat::system, 1'500'000 },
        { "opt-in", Cat::system, 9'000'000, 1, {}, false, false },
        { "dev", Cat::developer, 7'000'000 } }));

    const QString expected = QStringLiteral(
        "1,5 MB plików tymczasowych, raportów i dzienników. To tylko śmieci systemowe; Twoje "
        "dokumenty, zdjęcia i filmy sprawdzisz w „Największe pliki” i „Foldery i rozmiary”. "
        "Wszystko trafi do Kosza.");
    EXPECT_EQ(L::heroSubtitle(*state), expected);
    // This adds 7 MB to the selection. The subtitle is worked out from the estimate alone, so it
    // has to stay as it was.
    state->setRowSelected(row("dev"), true);
    EXPECT_EQ(L::heroSubtitle(*state), expected) << "the selection does not move it";

    state->rescan();
    EXPECT_EQ(L::heroSubtitle(*state), kChecking) << "while a re-estimate runs";
    // With no system target left there is no safe junk to count, so the subtitle says there is
    // nothing to clean although two rows of other categories remain.
    finishEstimate(
        estimateOf({ { "dev", Cat::developer, 7'000'000 }, { "diag", Cat::diagnostics } }));
    EXPECT_EQ(
        L::heroSubtitle(*state), "Nic do sprzątania. Twój Mac jest czysty - wróć za kilka dni.");
    EXPECT_EQ(state->safeRows().size(), 2) << "the rows are still listed";
}

TEST_F(JunkScreenLayoutTest, FooterTextsFollowTheSelectionAndCountOnlyWholeRows)
{
    // These four targets make three rows: "a", the group H and "dev". The "z 3 grup" expected
    // below counts such rows, not targets.
    showScreenWith(estimateOf(
        { { "a", Cat::system, 2'000'000 }, { "h1", Cat::system, 1000, 1, QStringLiteral("H") },
            { "h2", Cat::system, 1000, 1, QStringLiteral("H"), false, false },
            { "dev", Cat::developer, 1000 } }));
    EXPECT_EQ(L::footerHeadline(*state), "Nic nie zaznaczono");
    const QString nothing
        = QStringLiteral("Nic nie jest zaznaczone z góry. Kliknij „Zaznacz "
                         "bezpieczne” albo wybierz sam. Wszystko trafia do Kosza.");
    EXPECT_EQ(L::footerNote(*state), nothing);

    state->setRowSelected(row("group:H"), true);
    state->setRowSelected(row("a"), true);
    // The selection holds 2 000 000 + 1000 + 1000 bytes, and the 2 KB from the group vanish when
    // the size is rounded for display.
    EXPECT_EQ(L::footerHeadline(*state), "Zaznaczono 2 MB");
    EXPECT_EQ(L::footerNote(*state), "2 z 3 grup. Wszystko trafia do Kosza.");

    // h2 is not chosen by default, so "Zaznacz bezpieczne" takes only half of group H.
    state->selectSafe();
    EXPECT_EQ(state->selectedTargetIDs(), QSet<QString>({ "a", "h1" }));
    // Only h1 is left after this, half of its group. The headline still shows its 1000 bytes,
    // while the note counts whole rows, finds none and falls back to the text for an empty
    // selection.
    state->setRowSelected(row("a"), false);
    EXPECT_EQ(L::footerHeadline(*state), "Zaznaczono 1 KB");
    EXPECT_EQ(L::footerNote(*state), nothing) << "no whole row is selected";
}

TEST_F(JunkScreenLayoutTest, CountTextsAreGroupedOnEveryRowAndInTheCleansProgress)
{
    // Polish has three forms here: 1 takes "plik", numbers ending in 2 to 4 take "pliki" unless
    // they end in 12 to 14, and the rest take "plików". So 22 and 1234 read "pliki", but 12 and
    // 112 read "plików". Thousands are set apart by a no-break space, which keeps a number from
    // wrapping in the middle.
    struct Case {
        int count;
        const char* category;
        const char* trash;
    } const cases[] = {
        { 0, "0 plików", "0 plików" },
        { 1, "1 plik", "1 plik" },
        { 3, "3 pliki", "3 pliki" },
        { 12, "12 plików", "12 plików" },
        { 22, "22 pliki", "22 pliki" },
        { 112, "112 plików", "112 plików" },
        { 1234, "1\u00A0234 pliki", "1\u00A0234 pliki" },
        { 60040, "60\u00A0040 plików", "60\u00A0040 plików" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(L::categoryCountText(c.count), QString::fromUtf8(c.category));
        EXPECT_EQ(L::trashCountText(c.count), QString::fromUtf8(c.trash));
    }
    // The progress text groups both numbers in the same way but carries no noun, so it needs no
    // plural form.
    EXPECT_EQ(L::cleaningCountText(1287, 60040), QStringLiteral("1\u00A0287/60\u00A0040"));
    EXPECT_EQ(L::cleaningCountText(0, 3), QStringLiteral("0/3"));
}

TEST_F(JunkScreenLayoutTest, UnreadablePlacesShowTheNoteAndTheirCount)
{
    showScreenWith(estimateOf({ { "a" } }));
    EXPECT_FALSE(L::showsPartialResultNote(*state));
    EXPECT_EQ(L::unreadableLine(*state), "");

    // The noun stands in the genitive here, so there are only two forms: "miejsca" for 1 and
    // "miejsc" for the rest. That is why 22 takes the same form as 5, unlike in the file counts.
    const std::pair<int, const char*> cases[] = {
        { 1, "Nie udało się odczytać 1 miejsca - włącz pełny dostęp do dysku." },
        { 5, "Nie udało się odczytać 5 miejsc - włącz pełny dostęp do dysku." },
        { 22, "Nie udało się odczytać 22 miejsc - włącz pełny dostęp do dysku." },
    };
    for (const auto& [count, text] : cases) {
        SafeTrashEstimate estimate = estimateOf({ { "a" } });
        for (int i = 0; i < count; ++i)
            estimate.unreadablePaths << QStringLiteral("/Library/x%1").arg(i);
        // finishEstimate() answers an estimate that is already running, and the one started by
        // showScreenWith() has been used up, so each case has to start its own.
        state->rescan();
        finishEstimate(estimate);
        EXPECT_TRUE(L::showsPartialResultNote(*state));
        EXPECT_EQ(L::unreadableLine(*state), QString::fromUtf8(text));
    }
}

TEST_F(JunkScreenLayoutTest, EmptyTrashDialogNamesTheHomeTrashKoszAndLowersOnlyTheFirstLetter)
{
    // The second target becomes a Trash row through the first of its three flags, and it brings
    // its own title. The home Trash gets its title from the fixture.
    showScreenWith(withHomeTrashPath(estimateOf({ homeTrashTarget(1'500'000),
        { "vol", Cat::system, 2'000'000, 2, {}, true, false, false,
            QStringLiteral("Kosz na dysku USB") } })));
    EXPECT_EQ(L::emptyTrashTitle(*state), "");

    state->setTrashToEmpty(row("trash"));
    EXPECT_EQ(L::emptyTrashTitle(*state), "Opróżnić Kosz (1,5 MB)?");
    EXPECT_EQ(L::emptyTrashButtonTitle(*state, row("trash")), "Opróżnij Kosz…");
    // In the middle of the question the title "Kosz na dysku USB" starts with a small letter, but
    // "USB" must keep its capitals, so lowering the whole string would be wrong. The home Trash
    // keeps its capital, and only its button carries the name.
    state->setTrashToEmpty(row("vol"));
    EXPECT_EQ(L::emptyTrashTitle(*state), "Opróżnić kosz na dysku USB (2 MB)?");
    EXPECT_EQ(L::emptyTrashButtonTitle(*state, row("vol")), "Opróżnij…");
    state->setTrashToEmpty(std::nullopt);
    EXPECT_FALSE(state->trashToEmpty());
}

TEST_F(JunkScreenLayoutTest, NothingFoundHidesTheListEvenWithTrashRows)
{
    // A Trash target goes to trashRows() and never counts as a safe row here, so an estimate
    // holding nothing else still reads as nothing found.
    showScreenWith(withHomeTrashPath(estimateOf({ homeTrashTarget() })));
    EXPECT_TRUE(state->safeRows().isEmpty());
    EXPECT_EQ(state->trashRows().size(), 1);
    EXPECT_TRUE(L::showsNothingFound(*state));
    state->rescan();
    EXPECT_FALSE(L::showsNothingFound(*state)) << "hidden while an estimate runs";
}

// Which controls are enabled in each state of the screen.
TEST_F(JunkScreenLayoutTest, ControlsAreEnabledByTheStateTable)
{
    // One line of the state table. The name is only used to label failures; the other fields are
    // compared one by one.
    struct Row {
        const char* state;
        bool fileList, rescan, selection, moveToTrash, emptyTrash;
        L::SelectionButton button;
        QString trashButton;
    };
    QList<Row> seen;
    const auto look = [&](const char* name) {
        // Before the first estimate is applied there are no Trash rows, and front() on an empty
        // list is undefined. An empty row takes its place then; it cannot be emptied and gets the
        // short button text.
        const JunkDisplayRow trash
            = state->trashRows().isEmpty() ? JunkDisplayRow {} : state->trashRows().front();
        seen.append(
            { name, L::canShowFileList(*state), L::canRescan(*state), L::canChangeSelection(*state),
                L::canMoveToTrash(*state), L::canEmptyTrash(*state, trash),
                L::selectionButton(*state), L::emptyTrashButtonTitle(*state, trash) });
    };
    using B = L::SelectionButton;
    const SafeTrashEstimate estimate = withHomeTrashPath(estimateOf(
        { { "a", Cat::system, 1000, 2 }, { "zero", Cat::system, 0, 3 }, homeTrashTarget() }));

    // The steps below build on each other, and each look() adds one line in the order of the
    // expected table. A step added or moved here must be added or moved there as well.
    look("before the first estimate");
    state->appeared();
    look("first estimate");
    finishEstimate(estimate);
    look("results, nothing selected");
    state->setRowSelected(row("zero"), true);
    look("selection of size 0");
    state->setRowSelected(row("a"), true);
    look("selection");
    state->emptyTrash(row("trash"));
    look("emptying a Trash");
    // Ending the emptying starts a new estimate by itself, which is why no rescan() is needed
    // before the next finishEstimate().
    finishClean({});
    look("re-estimating after emptying");
    finishEstimate(estimate);
    // The selection of "zero" and "a" has outlived the re-estimate, so there is something to
    // clean. The call goes straight to the state, without a confirmation.
    state->clean();
    look("cleaning");

    // Two rules part in "selection of size 0": the file list opens because "zero" has 3 files, but
    // moving to the Trash stays off because they add up to 0 bytes. While a Trash is being emptied
    // only the Trash button changes.
    const Row expected[] = {
        { "before the first estimate", false, true, true, false, false, B::none, "Opróżnij…" },
        { "first estimate", false, false, false, false, false, B::none, "Opróżnij…" },
        { "results, nothing selected", false, true, true, false, true, B::selectSafe,
            "Opróżnij Kosz…" },
        { "selection of size 0", true, true, true, false, true, B::deselectAll, "Opróżnij Kosz…" },
        { "selection", true, true, true, true, true, B::deselectAll, "Opróżnij Kosz…" },
        { "emptying a Trash", true, true, true, true, false, B::deselectAll, "Opróżniam…" },
        { "re-estimating after emptying", false, false, false, false, true, B::deselectAll,
            "Opróżnij Kosz…" },
        { "cleaning", false, false, false, false, false, B::deselectAll, "Opróżnij Kosz…" },
    };
    // The loop uses one index for both tables, so a difference in length has to stop the test
    // before it reads past the end of expected.
    ASSERT_EQ(seen.size(), std::size(expected));
    for (qsizetype i = 0; i < seen.size(); ++i) {
        const Row& s = seen[i];
        const Row& e = expected[i];
        SCOPED_TRACE(e.state);
        EXPECT_EQ(s.fileList, e.fileList) << "Pokaż listę plików";
        EXPECT_EQ(s.rescan, e.rescan) << "Skanuj ponownie";
        EXPECT_EQ(s.selection, e.selection) << "selection button";
        EXPECT_EQ(s.moveToTrash, e.moveToTrash) << "Przenieś do Kosza";
        EXPECT_EQ(s.emptyTrash, e.emptyTrash) << "Trash row button";
        EXPECT_EQ(s.button, e.button);
        EXPECT_EQ(s.trashButton, e.trashButton);
    }
}

TEST_F(JunkScreenLayoutTest, CleaningLabelNamesWhatHappensToTheSelection)
{
    showScreenWith(withHomeTrashPath(estimateOf({ { "a" }, homeTrashTarget() })));
    // The label depends on whether the selection holds a Trash, other targets or both. An empty
    // selection gets the plain text for moving files.
    const std::pair<QSet<QString>, const char*> cases[] = {
        { { "a" }, "Przenoszę do Kosza…" },
        { { "trash" }, "Opróżniam Kosz (trwale)…" },
        { { "a", "trash" }, "Czyszczę - pliki do Kosza, zawartość Kosza trwale…" },
        { {}, "Przenoszę do Kosza…" },
    };
    for (const auto& [selection, label] : cases) {
        state->deselectAll();
        // setRowSelected() works from the target ids of the row it is given. A handmade row can
        // therefore select any mix, even the Trash, which has no checkable row among the safe
        // ones. deselectAll() comes first because selecting adds to what is already chosen.
        state->setRowSelected(JunkDisplayRow { .targetIDs = selection }, true);
        EXPECT_EQ(L::cleaningLabel(*state), QString::fromUtf8(label));
    }
}
