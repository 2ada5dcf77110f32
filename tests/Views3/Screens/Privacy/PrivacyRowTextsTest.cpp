/*
 * Checks how a privacy source becomes a row on screen and how its detail sheet counts and selects.
 * The name is split into title and note, the note and the number of locations form the detail
 * line, and the blocked, warning and default flags pick the badge. Icons are looked up in a
 * temporary Mac folder tree, so the result depends on which folders a test has made so far. The
 * sheet functions work directly on the source's details, and toggling there changes the same
 * objects that are counted afterwards.
 */
#include "DesignSystem3/Surfaces/OV3Row.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "Foundation/ByteCountText.h"
#include "Platform/Seam.h"
#include "Views3/Screens/Privacy/PrivacyDetailSelection.h"
#include "Views3/Screens/Privacy/PrivacyRow3.h"
#include "support/MacHomeBuilder.h"

#include "PrivacyScreenFixture.h"

namespace
{

using C = PrivacyCategory;
using Split = PrivacyRow3::TitleSplit;

class PrivacyRowTextsTest : public PrivacyScreenFixture
{
};

// Builds n distinct made-up paths; these tests care about how many there are, and 0 gives an empty
// list.
QStringList paths(int n)
{
    QStringList found;
    for (int i = 0; i < n; ++i)
        found << QStringLiteral("/p/%1").arg(i);
    return found;
}

} // namespace

TEST_F(PrivacyRowTextsTest, SourceNamesSplitIntoTitleAndNote)
{
    // A name ending in ")" is split at its first " (", even when a dash comes earlier or stands
    // inside the brackets. Otherwise " - " is the separator, and without either there is no note.
    // "Puste ()" has a note that is empty, which is distinct from having none.
    const std::pair<QString, Split> cases[] = {
        { QStringLiteral("Discord (pliki tymczasowe - bez historii rozmów)"),
            { QStringLiteral("Discord"),
                QStringLiteral("pliki tymczasowe - bez historii rozmów") } },
        { QStringLiteral("Safari - historia, cookies i dane stron"),
            { QStringLiteral("Safari"), QStringLiteral("historia, cookies i dane stron") } },
        // The first " (" comes after a " - ": the title keeps the dash.
        { QStringLiteral("Chrome - Profil 1 (historia)"),
            { QStringLiteral("Chrome - Profil 1"), QStringLiteral("historia") } },
        // Ends in ")" without " (": split at the dash.
        { QStringLiteral("Edge - dane)"), { QStringLiteral("Edge"), QStringLiteral("dane)") } },
        { QStringLiteral("Raporty awarii"), { QStringLiteral("Raporty awarii"), std::nullopt } },
        { QStringLiteral("Puste ()"), { QStringLiteral("Puste"), QString() } },
    };
    for (const auto& [name, split] : cases)
        EXPECT_EQ(PrivacyRow3::splitSourceName(name), split) << name.toStdString();
}

TEST_F(PrivacyRowTextsTest, TheDetailLineCountsLocationsAfterTheNote)
{
    // 12 and 22 are both here because Polish plurals depend on more than the last digit: 22
    // follows the form of 3, while 12 takes the form of 5.
    const std::pair<int, const char*> counts[]
        = { { 1, "1 lokalizacja" }, { 3, "3 lokalizacje" }, { 5, "5 lokalizacji" },
              { 12, "12 lokalizacji" }, { 22, "22 lokalizacje" }, { 0, "0 lokalizacji" } };
    for (const auto& [n, text] : counts) {
        const QString expected = QString::fromUtf8(text);
        EXPECT_EQ(PrivacyRow3::rowDetail(
                      *item({ .name = QStringLiteral("Raporty awarii"), .paths = paths(n) })),
            expected);
        EXPECT_EQ(PrivacyRow3::rowDetail(*item(
                      { .name = QStringLiteral("Slack (pliki tymczasowe)"), .paths = paths(n) })),
            QStringLiteral("pliki tymczasowe · ") + expected);
    }
    // An empty note leaves only the count.
    EXPECT_EQ(PrivacyRow3::rowDetail(*item({ .name = QStringLiteral("X ()"), .paths = paths(2) })),
        QStringLiteral("2 lokalizacje"));

    const QString hint
        = QStringLiteral("Kliknij „Odblokuj pełny dostęp” u góry, aby policzyć te dane");
    // For a blocked source the hint replaces the whole line, so neither the note "x" nor the count
    // of 3 appears.
    EXPECT_EQ(PrivacyRow3::rowDetail(*item(
                  { .name = QStringLiteral("Safari - x"), .paths = paths(3), .blocked = true })),
        hint);
    // The warning wins over the hint.
    EXPECT_EQ(PrivacyRow3::rowDetail(*item({ .name = QStringLiteral("Wiadomości - historia"),
                  .blocked = true,
                  .warning = QStringLiteral("Na zawsze.") })),
        QStringLiteral("Na zawsze."));
}

TEST_F(PrivacyRowTextsTest, AProfileNameNeverTurnsTheRowAround)
{
    // U+202E makes the text after it display right to left, so a profile name holding it could
    // visually reorder the row. One is put on each side of the bracket to cover the title and the
    // note separately.
    const QString rlo(QChar(0x202E));
    PrivacyRow3 row(item({ .name = QStringLiteral("Chrome - Fa") + rlo
                            + QStringLiteral("ktura (Pro") + rlo + QStringLiteral("fil)"),
                        .paths = paths(1) }),
        false, {}, {}, {});
    auto* shown = row.findChild<OV3Row*>(QStringLiteral("privacy-row"));
    ASSERT_TRUE(shown);
    // The character is replaced by a visible marker after the split has worked as usual, and the
    // count still follows the note.
    EXPECT_EQ(shown->titleText()->text(), QStringLiteral("Chrome - Fa⟨RLO⟩ktura"));
    EXPECT_EQ(shown->detailText()->text(), QStringLiteral("Pro⟨RLO⟩fil · 1 lokalizacja"));
}

TEST_F(PrivacyRowTextsTest, BadgesFollowBlockWarningAndDefault)
{
    using B = PrivacyRow3::Badge;
    struct Case {
        Source source;
        std::optional<B> badge;
    };
    // The order of precedence is blocked, then warning, then not selected by default. The first
    // case has both a block and a warning and shows the block. The last two differ just in the
    // current selection and share a badge, so ticking a row does not change it.
    const Case cases[] = {
        { { .name = QStringLiteral("a"), .blocked = true, .warning = QStringLiteral("w") },
            B { QStringLiteral("Czeka na zgodę"), OV3BadgeKind::warn } },
        { { .name = QStringLiteral("b"),
              .selectedByDefault = false,
              .warning = QStringLiteral("w") },
            B { QStringLiteral("NIEODWRACALNE"), OV3BadgeKind::impactHigh } },
        { { .name = QStringLiteral("c"), .selectedByDefault = true }, std::nullopt },
        { { .name = QStringLiteral("d"), .selectedByDefault = false, .selected = true },
            B { QStringLiteral("SPRAWDŹ"), OV3BadgeKind::warn } },
        { { .name = QStringLiteral("e"), .selectedByDefault = false, .selected = false },
            B { QStringLiteral("SPRAWDŹ"), OV3BadgeKind::warn } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrivacyRow3::badge(*item(c.source)), c.badge) << c.source.name.toStdString();
}

TEST_F(PrivacyRowTextsTest, TheIconIsTheFirstCandidateOnDisk)
{
    MacHomeBuilder mac;
    // Points path lookups at the temporary tree, so applications installed on the machine running
    // the test can't affect the icons.
    Platform::ScopedSeam<Platform::Paths> pathsSeam { mac.paths() };
    const auto iconOf = [](PrivacyCategory category) {
        return PrivacyRow3::iconPath(*item({ .name = QStringLiteral("x"), .category = category }));
    };
    // A browser whose application was removed has no icon; the fallback tile stands in.
    EXPECT_EQ(iconOf(C::chrome), std::nullopt);
    EXPECT_EQ(PrivacyRow3::fallbackStyle(C::chrome), OV3::IconStyle::amber);
    // The same lookup gave nothing a moment ago; creating the folder is enough to change it, so
    // the result is not remembered between calls.
    const QString chrome = mac.folder(QStringLiteral("/Applications/Google Chrome.app"));
    EXPECT_EQ(iconOf(C::chrome), chrome);

    const QString console
        = mac.folder(QStringLiteral("/System/Applications/Utilities/Console.app"));
    EXPECT_EQ(iconOf(C::crashReports), console);
    const QString reports = mac.folder(QStringLiteral("Library/Logs/DiagnosticReports"));
    EXPECT_EQ(iconOf(C::diagnosticLogs), reports);
    // Crash reports showed the Console icon until this folder existed. The switch proves that the
    // reports folder stands ahead of Console among the candidates, which is why Console has to be
    // created and checked first.
    EXPECT_EQ(iconOf(C::crashReports), reports);

    const QString documents = mac.folder(QStringLiteral("Documents"));
    EXPECT_EQ(iconOf(C::recentDocs), documents);
    // The candidates are listed whether or not they exist: Downloads was not created here, and
    // iconPath is what checks the disk.
    EXPECT_EQ(PrivacyRow3::iconCandidates(C::downloadHistory),
        QStringList { mac.inHome(QStringLiteral("Downloads")) });
    EXPECT_EQ(PrivacyRow3::iconCandidates(C::messages),
        QStringList { mac.system(QStringLiteral("/System/Applications/Messages.app")) });
    EXPECT_TRUE(PrivacyRow3::iconCandidates(C::clipboard).isEmpty());

    const std::pair<PrivacyCategory, OV3::IconStyle> styles[]
        = { { C::safari, OV3::IconStyle::blue }, { C::vivaldi, OV3::IconStyle::amber },
              { C::teams, OV3::IconStyle::cyan }, { C::spotlight, OV3::IconStyle::cyan },
              { C::recentDocs, OV3::IconStyle::pink },
              { C::downloadHistory, OV3::IconStyle::indigo } };
    for (const auto& [category, style] : styles)
        EXPECT_EQ(PrivacyRow3::fallbackStyle(category), style)
            << PrivacyCategories::rawValue(category).toStdString();
}

TEST_F(PrivacyRowTextsTest, TheSheetSortsCountsAndSelectsOnlyReadableDetails)
{
    namespace S = PrivacyDetailSelection;
    // The values after the name are the size, the blocked flag and the selected flag. "/small" and
    // "/same" share a size to test ties, and the two blocked details differ in their selected
    // flag.
    const PrivacyItemPtr source = item({ .name = QStringLiteral("Google Chrome (Default)"),
        .details
        = { { "/b1", 0, true, true }, { "/small", 10, false, false }, { "/big", 900, false, true },
            { "/b2", 0, true, false }, { "/same", 10, false, true } } });
    const auto order = [&](bool sortBySize) {
        QStringList names;
        for (const PrivacyDetailPtr& detail : S::ordered(*source, sortBySize))
            names << detail->name();
        return names;
    };
    // Equal sizes keep their original order, so "/small" stays before "/same", and the blocked
    // details with size 0 end up last.
    EXPECT_EQ(order(true), (QStringList { "/big", "/small", "/same", "/b1", "/b2" }));
    EXPECT_EQ(order(false), (QStringList { "/b1", "/small", "/big", "/b2", "/same" }));
    // Sorting returns a new order and leaves the source's own list as it was.
    EXPECT_EQ(source->details().first()->name(), QStringLiteral("/b1"));

    // The blocked detail's own flag counts for nothing.
    EXPECT_EQ(S::selectedCount(*source), 2);
    // 900 for "/big" plus 10 for "/same". The summary's total of 3 likewise leaves out the two
    // blocked details.
    EXPECT_EQ(S::selectedBytes(*source), 910);
    EXPECT_EQ(
        S::summary(*source), QStringLiteral("Zaznaczono 2 z 3 · ") + OV3::Format::fileSize(910));
    EXPECT_EQ(S::selectAllLabel(*source), QStringLiteral("Zaznacz wszystko"));
    // With 2 of 3 selected the toggle completes the selection; the second toggle, from 3 of 3,
    // clears it.
    S::toggleAll(*source);
    EXPECT_EQ(S::selectedCount(*source), 3);
    EXPECT_EQ(S::selectAllLabel(*source), QStringLiteral("Odznacz wszystko"));
    S::toggleAll(*source);
    EXPECT_EQ(S::selectedCount(*source), 0);
    // After both toggles the blocked details still hold the flags they started with, one set and
    // one not.
    EXPECT_TRUE(source->details()[0]->selected());
    EXPECT_FALSE(source->details()[3]->selected());

    // Here both details are blocked, so nothing can be selected. 0 of 0 must not count as
    // everything selected, or the label would offer to deselect, and toggling must leave both
    // flags alone.
    const PrivacyItemPtr locked = item({ .name = QStringLiteral("Safari"),
        .details = { { "/x", 0, true, true }, { "/y", 0, true, false } } });
    EXPECT_EQ(
        S::summary(*locked), QStringLiteral("Zaznaczono 0 z 0 · ") + OV3::Format::fileSize(0));
    EXPECT_FALSE(S::allSelected(*locked));
    EXPECT_EQ(S::selectAllLabel(*locked), QStringLiteral("Zaznacz wszystko"));
    S::toggleAll(*locked);
    EXPECT_TRUE(locked->details()[0]->selected());
    EXPECT_FALSE(locked->details()[1]->selected());
}
