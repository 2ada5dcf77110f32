/*
 * Turns engine answers into tiles by choosing a status and building the Polish summary and the
 * figures on top of tileOf(). Junk and privacy show a figure whenever they have one, marked as
 * partial if something was unreadable; without a figure, unreadable data gives an error, and the
 * empty status is kept for a full read that found nothing. Startup is stricter: one unknown state
 * makes the whole tile an error. The count field differs from tile to tile: files, sources,
 * startup items, disks or percent used.
 */
#include "Services/SmartCare/SmartCareTiles.h"

#include "Foundation/ByteCountText.h"

#include <algorithm>
#include <cmath>

namespace
{

const QString partial = QStringLiteral(" · wyniki częściowe");

SmartCareTile tileOf(SmartCareCategory category, TileStatus status, QString summary)
{
    // Fields not set here keep what initial() gave them; the callers add their figures afterwards.
    // Only an error offers a retry as its action.
    SmartCareTile tile = SmartCareTile::initial(category);
    tile.status = status;
    tile.summary = std::move(summary);
    tile.actionLabel = status == TileStatus::error ? QStringLiteral("Spróbuj ponownie")
                                                   : QStringLiteral("Przejrzyj");
    return tile;
}

} // namespace

SmartCareTile SmartCareTiles::junk(const SafeTrashEstimate& estimate)
{
    qint64 size = 0;
    int files = 0;
    for (const SafeTrashTargetEstimate& target : estimate.targetEstimates) {
        // With a selected system target of 300 MB, an unselected one of 200 MB and a selected one
        // of another category of 50 MB, the tile says 300 MB.
        if (target.category != SafeTrashCategory::system || !target.defaultSelected)
            continue;
        size += target.sizeBytes;
        files += target.fileCount;
    }
    const bool unreadable = !estimate.unreadablePaths.isEmpty();
    // The size decides, not the number of files: targets that hold only zero-length files give 0
    // bytes and no ready tile.
    if (size > 0) {
        QString summary = OV3::Format::fileSize(size);
        summary.append(QStringLiteral(" do odzyskania"));
        if (unreadable)
            summary.append(partial);
        SmartCareTile tile = tileOf(SmartCareCategory::smieci, TileStatus::ready, summary);
        tile.sizeBytes = size;
        tile.count = files;
        return tile;
    }
    if (unreadable)
        return tileOf(SmartCareCategory::smieci, TileStatus::error,
            QStringLiteral("Nie odczytano części folderów - sprawdź dostęp"));
    return tileOf(
        SmartCareCategory::smieci, TileStatus::empty, QStringLiteral("Brak śmieci do usunięcia"));
}

SmartCareTile SmartCareTiles::privacy(const QList<PrivacyItemPtr>& items)
{
    qint64 total = 0;
    int readable = 0;
    int traces = 0;
    bool isPartial = false;
    for (const PrivacyItemPtr& item : items) {
        const auto& details = item->details();
        // This test comes before the filter below, so a blocked item marks the tile partial even
        // if it is no clearable trace. An item with only some details blocked marks it too, and is
        // still counted.
        if (item->blockedByFDA()
            || std::any_of(details.begin(), details.end(),
                [](const PrivacyDetailPtr& detail) { return detail->blocked(); }))
            isPartial = true;
        if (item->blockedByFDA() || !item->isClearableTrace())
            continue;
        ++readable;
        total += item->sizeBytes();
        const auto readableDetails = std::count_if(details.begin(), details.end(),
            [](const PrivacyDetailPtr& detail) { return !detail->blocked(); });
        // A source without readable details still counts as one trace: sources with 3, 0 and 2 of
        // them give 3 + 1 + 2 = 6.
        traces += std::max<int>(int(readableDetails), 1);
    }
    if (total > 0) {
        QString summary = QString::number(readable);
        summary.append(QStringLiteral(" źródeł • "));
        summary.append(OV3::Format::fileSize(total));
        if (isPartial)
            summary.append(partial);
        SmartCareTile tile = tileOf(SmartCareCategory::prywatnosc, TileStatus::ready, summary);
        tile.sizeBytes = total;
        tile.count = readable;
        tile.detailCount = traces;
        return tile;
    }
    if (isPartial)
        return tileOf(SmartCareCategory::prywatnosc, TileStatus::error,
            QStringLiteral("Nie odczytano chronionych danych - sprawdź dostęp"));
    return tileOf(SmartCareCategory::prywatnosc, TileStatus::empty,
        QStringLiteral("Brak śladów do wyczyszczenia"));
}

SmartCareTile SmartCareTiles::startup(const QList<std::shared_ptr<StartupItem>>& items)
{
    int enabled = 0;
    int agents = 0;
    QStringList names;
    // A state launchd was never asked about is neither on nor off: counting the rest would
    // pass the tile off as complete.
    if (std::ranges::any_of(items, [](const auto& item) { return !item->enabledKnown(); }))
        return tileOf(SmartCareCategory::autostart, TileStatus::error,
            QStringLiteral("Nie odczytano stanu autostartu"));
    for (const auto& item : items) {
        if (!item->enabled())
            continue;
        ++enabled;
        // Two tallies are kept: enabled covers all kinds, agents only user agents not rated as
        // danger. With 5 enabled items, 2 of them such agents, the summary says 5 while
        // detailCount, which verdictInput() reads as userAgentCount, is 2.
        if (item->type() != StartupCategory::userAgent || item->safety() == StartupSafety::danger)
            continue;
        ++agents;
        // Three names at most, in list order; detailCount still gives the full number of agents.
        if (names.size() < 3)
            names.append(item->displayName());
    }
    if (enabled == 0)
        return tileOf(SmartCareCategory::autostart, TileStatus::empty,
            QStringLiteral("Brak aktywnych pozycji"));
    QString summary = QString::number(enabled);
    summary.append(QStringLiteral(" pozycji przy starcie"));
    SmartCareTile tile = tileOf(SmartCareCategory::autostart, TileStatus::ready, summary);
    tile.count = enabled;
    tile.detailCount = agents;
    tile.names = names;
    return tile;
}

SmartCareTile SmartCareTiles::diskHealth(const QList<DiskHealthInfo>& disks)
{
    if (disks.isEmpty())
        return tileOf(SmartCareCategory::kondycjaDysku, TileStatus::error,
            QStringLiteral("Nie odczytano stanu dysku"));
    const DiskHealthInfo& disk = disks.first();
    const QString status = disk.localizedSmartStatus();
    QString summary;
    std::optional<bool> warning;
    switch (disk.healthLevel()) {
    case DiskHealthInfo::HealthLevel::good:
        summary = QStringLiteral("Dysk sprawny (") + status + QLatin1Char(')');
        warning = false;
        break;
    case DiskHealthInfo::HealthLevel::warning:
        summary = QStringLiteral("Sprawdź: ") + status;
        warning = true;
        break;
    case DiskHealthInfo::HealthLevel::critical:
        summary = QStringLiteral("Uwaga: ") + status;
        warning = true;
        break;
    // The read itself worked, so the tile is ready, but warning stays unset: an unknown state must
    // pass neither for a healthy disk nor for a failing one.
    case DiskHealthInfo::HealthLevel::undetermined:
        summary = QStringLiteral("Stan: ") + status;
        break;
    }
    SmartCareTile tile = tileOf(SmartCareCategory::kondycjaDysku, TileStatus::ready, summary);
    tile.count = int(disks.size());
    tile.healthWarning = warning;
    tile.actionLabel = QStringLiteral("Szczegóły");
    return tile;
}

SmartCareTile SmartCareTiles::space(const DiskSpaceInfo& volume)
{
    QString summary = OV3::Format::fileSize(volume.free);
    summary.append(QStringLiteral(" wolne z "));
    summary.append(OV3::Format::fileSize(volume.total));
    SmartCareTile tile = tileOf(SmartCareCategory::analizaMiejsca, TileStatus::ready, summary);
    // The space in use, while the summary speaks of the free space.
    tile.sizeBytes = volume.used;
    // Percent used, rounded: 375 of 500 gives 75. With a total of 0 the division would give NaN or
    // infinity, and turning either into an int is undefined, hence the fixed 0.
    tile.count = volume.total < 1
        ? 0
        : int(std::round(double(volume.used) / double(volume.total) * 100.0));
    return tile;
}
