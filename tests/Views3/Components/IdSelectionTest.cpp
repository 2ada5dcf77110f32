/*
 * Checks a set of chosen ids against a list that can change under it. Toggling all asks first
 * whether every listed id is chosen: if so, the listed ids are unchosen, otherwise they are all
 * chosen. Chosen ids outside the list don't affect that question; the Unlisted argument decides
 * whether they are dropped or kept.
 */
#include "Views3/Components/IdSelection.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace
{

using Selection = IdSelection<QString>;
using Unlisted = Selection::Unlisted;

// Sets compare without regard to order, so the table may name ids in any sequence.
QSet<QString> setOf(const QStringList& ids)
{
    return QSet<QString>(ids.begin(), ids.end());
}

// One row: the list, the choice before, what to do with ids outside the list, the expected answer
// of allChosen, and the choice after the toggle.
struct ToggleCase {
    const char* what;
    QStringList listed;
    QStringList chosen;
    Unlisted unlisted;
    bool allChosenBefore;
    QStringList chosenAfter;
};

} // namespace

TEST(IdSelectionTest, ToggleAllLooksOnlyAtWhatIsListedNow)
{
    const ToggleCase cases[] = {
        { "nothing chosen", { "a", "b", "c" }, {}, Unlisted::dropped, false, { "a", "b", "c" } },
        { "some chosen", { "a", "b", "c" }, { "b" }, Unlisted::dropped, false, { "a", "b", "c" } },
        { "all chosen", { "a", "b", "c" }, { "a", "b", "c" }, Unlisted::dropped, true, {} },
        // As many chosen as listed, but one of them no longer listed: not all are chosen.
        { "a stale id matches the count", { "a", "b" }, { "a", "x" }, Unlisted::dropped, false,
            { "a", "b" } },
        { "a stale id beside all listed", { "a", "b" }, { "a", "b", "x" }, Unlisted::dropped, true,
            {} },
        { "the list emptied under the choice", {}, { "x" }, Unlisted::dropped, true, {} },
        // A filtered view: what it hides stays as it was, both ways.
        { "hidden ones stay when choosing", { "a", "b" }, { "x" }, Unlisted::kept, false,
            { "a", "b", "x" } },
        { "hidden ones stay when unchoosing", { "a", "b" }, { "a", "b", "x" }, Unlisted::kept, true,
            { "x" } },
        { "a count that matches with hidden ones", { "a", "b" }, { "a", "x" }, Unlisted::kept,
            false, { "a", "b", "x" } },
    };
    for (const ToggleCase& c : cases) {
        SCOPED_TRACE(c.what);
        Selection selection;
        for (const QString& id : c.chosen)
            selection.set(id, true);
        // Asked before the toggle, which goes by the same answer. An empty list counts as all
        // chosen, so toggling it with x chosen and dropped leaves nothing.
        EXPECT_EQ(selection.allChosen(c.listed), c.allChosenBefore);
        selection.toggleAll(c.listed, c.unlisted);
        EXPECT_EQ(selection.ids(), setOf(c.chosenAfter));
    }
}

TEST(IdSelectionTest, ChoosingOneSaysWhetherItChangedAnything)
{
    Selection selection;
    EXPECT_TRUE(selection.set(QStringLiteral("a"), true));
    EXPECT_FALSE(selection.set(QStringLiteral("a"), true));
    // Two ids are asked about and one is chosen, so the count is 1.
    EXPECT_EQ(selection.chosenAmong({ "a", "b" }), 1);
    EXPECT_TRUE(selection.set(QStringLiteral("a"), false));
    EXPECT_FALSE(selection.set(QStringLiteral("a"), false));
    EXPECT_TRUE(selection.isEmpty());
}
