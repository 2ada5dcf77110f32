/*
 * Measures the table of privacy locations into rows for the views, and moves chosen locations to
 * the Trash. A listing builds the table, measures each target against the locations of all the
 * others, adds the old downloads, sorts by size and hands the finished objects to the main thread.
 * Cleaning is separate: it takes plain paths, not rows, and measures each again just before its
 * move. The forms that return a future run the blocking ones on a shared pool.
 */
#include "Services/Privacy/PrivacyCleaner.h"

#include "Foundation/HomeTilde.h"
#include "Foundation/WorkerPool.h"
#include "Platform/HandedOver.h"
#include "Platform/Paths.h"
#include "Platform/Trash.h"
#include "Services/Core/FileOperations.h"
#include "Services/Core/PermissionsService.h"
#include "Services/FileWalk/RawPath.h"
#include "Services/Privacy/NestedLocations.h"
#include "Services/Privacy/OldDownloads.h"
#include "Services/Privacy/PrivacyMeasure.h"

#include <QCoreApplication>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace PrivacyCleaner
{

namespace
{

const QString blockedSuffix = QStringLiteral(" - zablokowane przez macOS");

PrivacyItemPtr measured(const PrivacyTarget& target, const QString& home, bool hasAccess,
    const QList<QByteArray>& locations)
{
    PrivacyItem::Fields fields;
    fields.category = target.category;
    fields.name = target.name;
    fields.selectedByDefault = target.selectedByDefault;
    fields.dangerWarning = target.dangerWarning;
    bool anyBlocked = false;
    for (const QByteArray& path : target.paths) {
        // A missing path is left out of the row, so the row's paths are those seen on disk during
        // this pass.
        if (!PrivacyMeasure::exists(path))
            continue;
        const PrivacyMeasure::SizeResult size
            = PrivacyMeasure::sizeOf(path, NestedLocations::inside(path, locations));
        fields.sizeBytes += size.bytes;
        anyBlocked = anyBlocked || size.blocked;
        fields.paths << path;
        const QString shown = withHomeAsTilde(FileWalk::RawPath::display(path), home);
        // A folder read in part gets two details: one with the bytes that could be counted, and
        // one marked as blocked with 0 bytes.
        if (size.bytes > 0)
            fields.details << std::make_shared<PrivacyDetail>(shown, path, size.bytes, false, true);
        if (size.blocked)
            fields.details << std::make_shared<PrivacyDetail>(
                shown + blockedSuffix, path, 0, true, false);
    }

    const bool missingAccess = target.requiresFDA && !hasAccess;
    if (fields.paths.isEmpty()) {
        if (!missingAccess)
            return nullptr;
        // Nothing was seen, but without disk access that does not prove absence. The row stays,
        // marked as blocked, with the target's full path list.
        fields.paths = target.paths;
        fields.blockedByFDA = true;
        return std::make_shared<PrivacyItem>(std::move(fields));
    }
    if (fields.sizeBytes > 0) {
        // A warning overrides the default choice, so a row that carries one starts unselected.
        fields.selected = target.selectedByDefault && !target.dangerWarning;
        return std::make_shared<PrivacyItem>(std::move(fields));
    }
    // No bytes were counted, yet something could not be read or access is missing: the row is
    // shown as blocked rather than dropped as empty.
    if (anyBlocked || missingAccess) {
        fields.blockedByFDA = true;
        return std::make_shared<PrivacyItem>(std::move(fields));
    }
    return nullptr;
}

// Objects the views observe belong to the main thread; these were made on a worker.
void handOver(const QList<PrivacyItemPtr>& items)
{
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    QThread* main = application->thread();
    for (const PrivacyItemPtr& item : items) {
        // Qt lets an object be pushed only from the thread it belongs to, so this must run on the
        // thread that made the items. Details are moved one by one as well as their item.
        for (const PrivacyDetailPtr& detail : item->details())
            detail->moveToThread(main);
        item->moveToThread(main);
    }
}

QThreadPool& privacyPool()
{
    return WorkerPool::named(QStringLiteral("privacy"), { .maxThreads = 2 });
}

} // namespace

QList<PrivacyItemPtr> listBlocking()
{
    return listingBlocking().items;
}

QFuture<Listing> listing()
{
    return QtConcurrent::run(&privacyPool(), &listingBlocking);
}

Listing listingBlocking()
{
    const QString home = Platform::paths().home();
    const bool hasAccess = PermissionsService::hasFullDiskAccess();
    Table found = PrivacyCleaner::table();
    const QList<PrivacyTarget>& table = found.targets;
    // The locations of all targets are gathered before any is measured. Library/Logs, for one,
    // contains Library/Logs/DiagnosticReports, which has a row of its own; knowing both lets the
    // inner bytes be left out of the outer row.
    QList<QByteArray> locations;
    for (const PrivacyTarget& target : table)
        locations += target.paths;
    QList<PrivacyItemPtr> items;
    for (const PrivacyTarget& target : table)
        if (PrivacyItemPtr item = measured(target, home, hasAccess, locations))
            items << item;
    if (PrivacyItemPtr downloads = OldDownloads::item(FileWalk::RawPath::fromText(home),
            OldDownloads::ageLimitDays, QDateTime::currentDateTime()))
        items << downloads;
    // Being stable, the sort keeps rows of equal size in table order, with the downloads after
    // them. Blocked rows of 0 bytes end up last.
    std::stable_sort(
        items.begin(), items.end(), [](const PrivacyItemPtr& a, const PrivacyItemPtr& b) {
            return a->sizeBytes() > b->sizeBytes();
        });
    handOver(items);
    return { items, std::move(found.passedOver) };
}

QFuture<QList<PrivacyItemPtr>> list()
{
    return QtConcurrent::run(&privacyPool(), &listBlocking);
}

CleanResult cleanBlocking(const QList<QByteArray>& paths, const Move& move)
{
    CleanResult result;
    for (const QByteArray& path : paths) {
        // The size has to be taken before the move, as afterwards nothing is left at the path to
        // measure.
        const PrivacyMeasure::SizeResult size = PrivacyMeasure::sizeOf(path);
        const std::optional<std::optional<QByteArray>> moved
            = move ? move(path) : std::optional(FileOperations::moveToTrashReturningURL(path));
        // The outer optional is empty when the callback stops the clean: what was moved so far is
        // still returned. An empty inner one means this location stayed, and the loop goes on.
        if (!moved)
            break;
        if (!*moved)
            continue;
        ++result.deleted;
        result.freed += size.bytes;
    }
    return result;
}

QFuture<CleanResult> clean(const QList<QByteArray>& paths, Move move)
{
    // The closure owns its paths and callback, since the caller's references may be gone before a
    // worker starts.
    return QtConcurrent::run(&privacyPool(),
        HandedOver([paths, move = std::move(move)] { return cleanBlocking(paths, move); }));
}

} // namespace PrivacyCleaner
