#pragma once

#include "Services/Junk/JunkListings.h"
#include "Services/Junk/SafeTrashTarget.h"

#include <QString>
#include <QStringList>

#include <functional>

struct TempJunkPattern;

// One counted unit of a target: a file found by a walk (with its allocated size), or a
// whole top-level item, which the estimate measures itself.
struct JunkUnit {
    QString path;
    bool whole = false;
    qint64 size = 0;
    const TempJunkPattern* pattern = nullptr;
};

// The per-mode choice of items, shared by the estimate, the path listing and the clean, so
// that what is shown, listed and removed is the same set.
class JunkSelection
{
public:
    explicit JunkSelection(std::function<bool(const QString&)> isProtected);

    struct Options {
        // The path listing shows files inside packages; the estimate and the clean do not.
        bool enterPackages = false;
        std::function<void(const QString&)> onUnreadable;
        // Asked at every entry visited; true ends the walk.
        std::function<bool()> stopRequested;
    };

    // Visits every unit of the target. False when the target gives no result at all (its
    // walk or listing could not start in the modes where that drops it).
    bool forEachUnit(const SafeTrashTarget& target, const Options& options,
        const std::function<void(const JunkUnit&)>& visit) const;

    // The items a clean removes, each whole, in listing order.
    QStringList itemsToRemove(const SafeTrashTarget& target) const;

    // The age rule of aged first-level items.
    static bool acceptsAged(const CleanMode& mode, const QString& path);

    const JunkListings& listings() const { return listings_; }

private:
    bool walkFiles(const QString& root, const Options& options, bool guardFolders,
        const std::function<void(const JunkUnit&)>& visit) const;
    QStringList unprotectedChildren(const QString& folder) const;

    std::function<bool(const QString&)> isProtected_;
    JunkListings listings_;
};
