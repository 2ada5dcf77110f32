/*
 * Checks how SmartCareTiles turns engine results into tiles: their status, numbers, Polish summary
 * and button label. Small builders make inputs that set little more than the fields the rules look
 * at, and each test hands them straight to one tile function, with no scan behind it. Four of the
 * tests walk a table of cases under SCOPED_TRACE, so that a failure names its row. Empty and error
 * tiles are expected to carry no count at all rather than a zero, and data that could not be read
 * must not pass for data that is not there.
 */
#include "Services/SmartCare/SmartCareTiles.h"

#include <gtest/gtest.h>

namespace
{

// The defaults, system and selected, are the combination the junk tile counts, so a test spells
// out these arguments only for a target that should be left out.
SafeTrashTargetEstimate target(qint64 size, int files,
    SafeTrashCategory category = SafeTrashCategory::system, bool selected = true)
{
    SafeTrashTargetEstimate estimate;
    estimate.sizeBytes = size;
    estimate.fileCount = files;
    estimate.category = category;
    estimate.defaultSelected = selected;
    return estimate;
}

// Makes one detail per flag in detailsBlocked, where true means blocked. An empty list gives an
// item without details, which is a case of its own: it still counts as one trace.
PrivacyItemPtr privacyItem(qint64 size, bool blockedByFDA, QList<bool> detailsBlocked = {},
    PrivacyCategory category = PrivacyCategory::safari,
    std::optional<QString> dangerWarning = std::nullopt)
{
    PrivacyItem::Fields fields;
    fields.category = category;
    fields.dangerWarning = dangerWarning;
    fields.sizeBytes = size;
    fields.blockedByFDA = blockedByFDA;
    for (const bool blocked : detailsBlocked)
        fields.details.append(std::make_shared<PrivacyDetail>(
            QStringLiteral("ślad"), QByteArray("/x"), 1, blocked, false));
    return std::make_shared<PrivacyItem>(fields);
}

// Leaves enabledKnown at its default; the test for unknown states builds its items itself.
std::shared_ptr<StartupItem> startupItem(
    const QString& name, bool enabled, StartupCategory type, StartupSafety safety)
{
    StartupItem::Fields fields;
    fields.displayName = name;
    fields.enabled = enabled;
    fields.type = type;
    fields.safety = safety;
    return std::make_shared<StartupItem>(fields);
}

DiskHealthInfo disk(const QString& smartStatus)
{
    DiskHealthInfo info;
    info.smartStatus = smartStatus;
    return info;
}

// Both conditions must hold for a target to count: the system category and selection by default.
// Unreadable paths change the outcome in two ways. With something counted the tile stays ready and
// the summary gains a "partial results" suffix; with nothing counted it becomes an error instead
// of claiming there is no junk.
TEST(SmartCareTilesTest, JunkCountsTheDefaultSelectedSystemTargetsOnly)
{
    const auto estimate = [](QList<SafeTrashTargetEstimate> targets, QStringList unreadable) {
        SafeTrashEstimate e;
        e.targetEstimates = std::move(targets);
        e.unreadablePaths = std::move(unreadable);
        return e;
    };
    // Each target fails exactly one condition: the first two have another category, the third is
    // not selected by default. Their 19,000,000 bytes and 19 files must leave no mark on the tile.
    const QList<SafeTrashTargetEstimate> outsideOnly { target(4'000'000, 4,
                                                           SafeTrashCategory::developer),
        target(6'000'000, 6, SafeTrashCategory::diagnostics),
        target(9'000'000, 9, SafeTrashCategory::system, false) };
    // In the first row 2,000,000 + 3,000,000 bytes make 5 MB, and 3 + 4 files make a count of 7.
    // In the second the developer target is dropped, which leaves 5,000,000 bytes and 2 files.
    const struct {
        const char* name;
        SafeTrashEstimate estimate;
        TileStatus status;
        std::optional<qint64> size;
        std::optional<int> count;
        QString summary;
        QString action;
    } cases[] = {
        { "sized", estimate({ target(2'000'000, 3), target(3'000'000, 4) }, {}), TileStatus::ready,
            5'000'000, 7, "5 MB do odzyskania", "Przejrzyj" },
        { "sized, partly unreadable",
            estimate({ target(5'000'000, 2), target(1'000'000, 1, SafeTrashCategory::developer) },
                { "/x" }),
            TileStatus::ready, 5'000'000, 2, "5 MB do odzyskania · wyniki częściowe", "Przejrzyj" },
        { "only uncounted targets", estimate(outsideOnly, {}), TileStatus::empty, std::nullopt,
            std::nullopt, "Brak śmieci do usunięcia", "Przejrzyj" },
        { "only uncounted targets, unreadable", estimate(outsideOnly, { "/x" }), TileStatus::error,
            std::nullopt, std::nullopt, "Nie odczytano części folderów - sprawdź dostęp",
            "Spróbuj ponownie" },
        { "nothing", estimate({}, {}), TileStatus::empty, std::nullopt, std::nullopt,
            "Brak śmieci do usunięcia", "Przejrzyj" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SmartCareTile tile = SmartCareTiles::junk(c.estimate);
        EXPECT_EQ(tile.id, QStringLiteral("smieci"));
        EXPECT_EQ(tile.title, QStringLiteral("Śmieci"));
        EXPECT_EQ(tile.icon, QStringLiteral("trash"));
        EXPECT_EQ(tile.status, c.status);
        EXPECT_EQ(tile.sizeBytes, c.size);
        EXPECT_EQ(tile.count, c.count);
        EXPECT_EQ(tile.summary, c.summary);
        EXPECT_EQ(tile.actionLabel, c.action);
        // Junk has no second number, so this stays unset even when the tile is ready.
        EXPECT_EQ(tile.detailCount, std::nullopt);
    }
}

// An item blocked as a whole adds no source and no traces, but marks the result as partial, as a
// single blocked detail does. When every item is blocked the tile is an error; a readable item of
// zero size gives an empty tile.
TEST(SmartCareTilesTest, PrivacyCountsReadableSourcesAndTheirReadableTraces)
{
    // In the first row the item without details gives 1 trace and the other gives 3 of its 4, so 2
    // sources have 4 traces. The blocked detail takes nothing off the size: 2,000,000 + 1,000,000
    // stays 3,000,000. In the row with downloads, only 1,000,000 of 97,000,000 bytes remain. The
    // warned source there has the ordinary Safari category, so it is the warning that sets it
    // apart, and leaving items out this way does not make the result partial.
    const struct {
        const char* name;
        QList<PrivacyItemPtr> items;
        TileStatus status;
        std::optional<qint64> size;
        std::optional<int> count;
        std::optional<int> traces;
        QString summary;
    } cases[] = {
        // Without details an item counts one trace; blocked details count none.
        { "readable",
            { privacyItem(2'000'000, false),
                privacyItem(1'000'000, false, { false, false, false, true }) },
            TileStatus::ready, 3'000'000, 2, 4, "2 źródeł • 3 MB · wyniki częściowe" },
        { "readable beside a blocked one",
            { privacyItem(3'000'000, false, { false, false }), privacyItem(0, true) },
            TileStatus::ready, 3'000'000, 1, 2, "1 źródeł • 3 MB · wyniki częściowe" },
        { "whole", { privacyItem(3'000'000, false, { false }) }, TileStatus::ready, 3'000'000, 1, 1,
            "1 źródeł • 3 MB" },
        { "all blocked", { privacyItem(0, true), privacyItem(0, true) }, TileStatus::error,
            std::nullopt, std::nullopt, std::nullopt,
            "Nie odczytano chronionych danych - sprawdź dostęp" },
        { "nothing readable to clear", { privacyItem(0, false) }, TileStatus::empty, std::nullopt,
            std::nullopt, std::nullopt, "Brak śladów do wyczyszczenia" },
        { "no items", {}, TileStatus::empty, std::nullopt, std::nullopt, std::nullopt,
            "Brak śladów do wyczyszczenia" },
        // The user's old downloads and a source that needs a warning are shown apart on the
        // privacy screen and are no traces here either.
        { "downloads and a warned source apart",
            { privacyItem(1'000'000, false, { false }),
                privacyItem(92'000'000, false, { false, false }, PrivacyCategory::downloads),
                privacyItem(4'000'000, false, { false }, PrivacyCategory::safari,
                    QStringLiteral("Wylogujesz się ze stron.")) },
            TileStatus::ready, 1'000'000, 1, 1, "1 źródeł • 1 MB" },
        { "only downloads", { privacyItem(92'000'000, false, {}, PrivacyCategory::downloads) },
            TileStatus::empty, std::nullopt, std::nullopt, std::nullopt,
            "Brak śladów do wyczyszczenia" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SmartCareTile tile = SmartCareTiles::privacy(c.items);
        EXPECT_EQ(tile.id, QStringLiteral("prywatnosc"));
        EXPECT_EQ(tile.status, c.status);
        EXPECT_EQ(tile.sizeBytes, c.size);
        EXPECT_EQ(tile.count, c.count);
        // The count holds sources, while the traces inside them go to detailCount.
        EXPECT_EQ(tile.detailCount, c.traces);
        EXPECT_EQ(tile.summary, c.summary);
        // Only a failed read offers a retry; an empty tile keeps the ordinary label.
        EXPECT_EQ(tile.actionLabel,
            c.status == TileStatus::error ? QStringLiteral("Spróbuj ponownie")
                                          : QStringLiteral("Przejrzyj"));
    }
}

TEST(SmartCareTilesTest, StartupCountsEnabledItemsAndNamesThreeHarmlessUserAgents)
{
    using T = StartupCategory;
    using S = StartupSafety;
    // Five of the six items are enabled, and all five count whatever their type or safety.
    // detailCount and names are narrower: they take enabled user agents that are not marked as
    // danger. Agent B falls out as danger, Off as disabled and the rest by type, which leaves
    // Agent A.
    const SmartCareTile five = SmartCareTiles::startup({
        startupItem("Agent A", true, T::userAgent, S::safe),
        startupItem("Daemon", true, T::systemDaemon, S::safe),
        startupItem("Agent B", true, T::userAgent, S::danger),
        startupItem("Off", false, T::userAgent, S::safe),
        startupItem("System agent", true, T::systemAgent, S::unknown),
        startupItem("Daemon 2", true, T::systemDaemon, S::caution),
    });
    EXPECT_EQ(five.status, TileStatus::ready);
    EXPECT_EQ(five.count, 5);
    EXPECT_EQ(five.detailCount, 1);
    EXPECT_EQ(five.names, QStringList { "Agent A" });
    EXPECT_EQ(five.summary, QStringLiteral("5 pozycji przy starcie"));
    EXPECT_EQ(five.actionLabel, QStringLiteral("Przejrzyj"));
    EXPECT_EQ(five.sizeBytes, std::nullopt);

    // Caution still passes as harmless here, unlike danger. All four agents are counted, but the
    // names stop after the first three, in input order.
    QList<std::shared_ptr<StartupItem>> agents;
    for (const char* name : { "A", "B", "C", "D" })
        agents.append(startupItem(name, true, T::userAgent, S::caution));
    const SmartCareTile four = SmartCareTiles::startup(agents);
    EXPECT_EQ(four.detailCount, 4);
    EXPECT_EQ(four.names, (QStringList { "A", "B", "C" }));

    // A list holding only disabled items must look the same as an empty list.
    for (const auto& items : { QList<std::shared_ptr<StartupItem>> {},
             QList { startupItem("Off", false, T::userAgent, S::safe) } }) {
        const SmartCareTile none = SmartCareTiles::startup(items);
        EXPECT_EQ(none.status, TileStatus::empty);
        EXPECT_EQ(none.summary, QStringLiteral("Brak aktywnych pozycji"));
        EXPECT_EQ(none.count, std::nullopt);
        EXPECT_EQ(none.detailCount, std::nullopt);
        EXPECT_TRUE(none.names.isEmpty());
    }
}

TEST(SmartCareTilesTest, StartupStatesLaunchdCouldNotTellLeaveTheTileUnread)
{
    using T = StartupCategory;
    using S = StartupSafety;
    // Every state unknown, or only some: no count and no "nothing active" either way.
    const auto unknown = [] {
        // Built directly because startupItem cannot set enabledKnown. The designated initialisers
        // have to follow the member order of Fields.
        auto item = std::make_shared<StartupItem>(StartupItem::Fields {
            .displayName = "Agent", .type = T::userAgent, .enabledKnown = false });
        return item;
    };
    // One unknown state is enough to spoil the result: in the second list one item is surely on,
    // but a count of 1 could be too low.
    for (const auto& items : { QList { unknown() },
             QList { unknown(), startupItem("On", true, T::userAgent, S::safe) } }) {
        const SmartCareTile tile = SmartCareTiles::startup(items);
        // The list size in the message tells which of the two lists failed.
        EXPECT_EQ(tile.status, TileStatus::error) << items.size();
        EXPECT_EQ(tile.summary, QStringLiteral("Nie odczytano stanu autostartu"));
        EXPECT_EQ(tile.count, std::nullopt);
        EXPECT_EQ(tile.detailCount, std::nullopt);
    }
}

// The first two rows hold the same disks in opposite order, so only the position decides between
// healthy and failing, while the count covers both disks. A status without a translation, such as
// "Odd", is shown as it came.
TEST(SmartCareTilesTest, DiskHealthJudgesTheFirstDisk)
{
    const struct {
        QList<DiskHealthInfo> disks;
        TileStatus status;
        QString summary;
        // Three-valued: false for a healthy disk, true for a failing one, and unset when the
        // status says neither or there is no disk to judge.
        std::optional<bool> warning;
        std::optional<int> count;
        QString action;
    } cases[] = {
        { { disk("Verified"), disk("Failing") }, TileStatus::ready, "Dysk sprawny (Sprawny)", false,
            2, "Szczegóły" },
        { { disk("Failing"), disk("Verified") }, TileStatus::ready, "Uwaga: Awaria", true, 2,
            "Szczegóły" },
        { { disk("Not Supported") }, TileStatus::ready, "Stan: Nieobsługiwany", std::nullopt, 1,
            "Szczegóły" },
        { { disk("Odd") }, TileStatus::ready, "Stan: Odd", std::nullopt, 1, "Szczegóły" },
        { {}, TileStatus::error, "Nie odczytano stanu dysku", std::nullopt, std::nullopt,
            "Spróbuj ponownie" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.summary.toStdString());
        const SmartCareTile tile = SmartCareTiles::diskHealth(c.disks);
        EXPECT_EQ(tile.id, QStringLiteral("kondycjaDysku"));
        EXPECT_EQ(tile.status, c.status);
        EXPECT_EQ(tile.summary, c.summary);
        EXPECT_EQ(tile.healthWarning, c.warning);
        EXPECT_EQ(tile.count, c.count);
        EXPECT_EQ(tile.actionLabel, c.action);
        EXPECT_EQ(tile.sizeBytes, std::nullopt);
    }
}

// The share is used bytes over the total, rounded to the nearest whole percent. 5,000,000 of
// 1,000,000,000 is 0.5 % and becomes 1, while 4,000,000 is 0.4 % and becomes 0. A volume with a
// total of zero must give 0 and not divide by it.
TEST(SmartCareTilesTest, SpaceShowsUsedBytesAndTheirRoundedShare)
{
    const struct {
        // The values stand in the order total, used, free. Units in the summary are decimal, so
        // 1,000,000,000 bytes read as 1 GB.
        DiskSpaceInfo volume;
        int percent;
        QString summary;
    } cases[] = {
        { { 500'000'000'000, 400'000'000'000, 100'000'000'000 }, 80, "100 GB wolne z 500 GB" },
        { { 1'000'000'000, 5'000'000, 995'000'000 }, 1, "995 MB wolne z 1 GB" },
        { { 1'000'000'000, 4'000'000, 996'000'000 }, 0, "996 MB wolne z 1 GB" },
        { { 0, 0, 0 }, 0, "0 KB wolne z 0 KB" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.summary.toStdString());
        const SmartCareTile tile = SmartCareTiles::space(c.volume);
        EXPECT_EQ(tile.id, QStringLiteral("analizaMiejsca"));
        EXPECT_EQ(tile.status, TileStatus::ready);
        // The size is the used space, although the summary speaks of the free space.
        EXPECT_EQ(tile.sizeBytes, c.volume.used);
        // On this tile the count carries a percentage, not a number of things.
        EXPECT_EQ(tile.count, c.percent);
        EXPECT_EQ(tile.summary, c.summary);
        EXPECT_EQ(tile.actionLabel, QStringLiteral("Przejrzyj"));
    }
}

} // namespace
