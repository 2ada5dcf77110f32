#pragma once

#include "Services/Junk/JunkListings.h"
#include "Services/Junk/SafeTrashTarget.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class QThreadPool;
struct TempJunkPattern;

// One counted unit of a target: a file found by a walk (with its allocated size), or a
// whole top-level item, which the estimate measures itself. The path is the file system's
// bytes, so the item that is counted is the item that is moved, whatever its name; it is
// valid during the visit only.
struct JunkUnit {
    QByteArrayView path;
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
        std::function<void(const QByteArray&)> onUnreadable;
        // Asked at every entry visited; true ends the walk.
        std::function<bool()> stopRequested;
        // Where the folders of a walked target may be walked side by side; the visits stay
        // one at a time, but their order between folders is then not fixed.
        QThreadPool* pool = nullptr;
        int helpers = 0;
    };

    // Visits every unit of the target. False when the target gives no result at all (its
    // walk or listing could not start in the modes where that drops it).
    bool forEachUnit(const SafeTrashTarget& target, const Options& options,
        const std::function<void(const JunkUnit&)>& visit) const;

    // The items a clean removes, each whole, in listing order.
    QList<QByteArray> itemsToRemove(const SafeTrashTarget& target) const;

    // The age rule of aged first-level items.
    static bool acceptsAged(const CleanMode& mode, const QByteArray& path);

    const JunkListings& listings() const { return listings_; }

private:
    bool walkFiles(int root, const QByteArray& rootPath, const Options& options, bool guardFolders,
        const std::function<void(const JunkUnit&)>& visit) const;
    bool walkFiles(const QByteArray& root, const Options& options, bool guardFolders,
        const std::function<void(const JunkUnit&)>& visit) const;
    QList<QByteArray> unprotectedChildren(int folder, const QByteArray& path) const;
    QList<QByteArray> unprotectedChildren(const QByteArray& folder) const;
    bool isProtected(QByteArrayView path) const;

    std::function<bool(const QString&)> isProtected_;
    JunkListings listings_;
};
