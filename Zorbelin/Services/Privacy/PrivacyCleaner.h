#pragma once

#include "Models/PrivacyItem.h"
#include "Models/PrivacyTarget.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

// Privacy cleaning: the table of privacy traces, their measurement, and their move to the
// Trash. Nothing is kept between calls, so every operation may run on any thread, also
// several at once; the blocking forms do the work on the caller's thread.
namespace PrivacyCleaner
{

struct CleanResult {
    // Locations moved to the Trash, and the bytes they held just before.
    int deleted = 0;
    qint64 freed = 0;
    bool operator==(const CleanResult&) const = default;
};

// The table as the disk stands now: the browser rows follow the profiles found.
QList<PrivacyTarget> targets();
// The same, with the browsers and profiles whose folders are there but could not be opened,
// named as their rows would be: what they hold is neither listed nor measured.
struct Table {
    QList<PrivacyTarget> targets;
    QStringList passedOver;
};
Table table();

// Every source that holds something (or that the privacy gate hides), and the old
// downloads, largest first. The items are handed over on the main thread.
QFuture<QList<PrivacyItemPtr>> list();
QList<PrivacyItemPtr> listBlocking();
// The same, with what the table passed over.
struct Listing {
    QList<PrivacyItemPtr> items;
    QStringList passedOver;
};
QFuture<Listing> listing();
Listing listingBlocking();

// Where the clean hands each location it would move: the one who asked makes the move and
// answers with where it went (none when it stayed), or stops the clean with no answer.
using Move = std::function<std::optional<std::optional<QByteArray>>(const QByteArray& path)>;

// Moves each location to the Trash, a folder whole and a link as itself, and counts only
// what moved; through `move` when there is one, else straight through the Trash.
QFuture<CleanResult> clean(const QList<QByteArray>& paths, Move move = {});
CleanResult cleanBlocking(const QList<QByteArray>& paths, const Move& move = {});

} // namespace PrivacyCleaner
