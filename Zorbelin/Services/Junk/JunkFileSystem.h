#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include <sys/stat.h>

// The file-system reads of the junk engine: an item's facts without following links, one
// folder level, and a depth-first walk in which a link is never followed and counts as
// itself.
namespace JunkFileSystem
{

struct Facts {
    bool readable = false;
    bool isDirectory = false;
    bool isSymlink = false;
    bool isRegular = false;
    qint64 allocatedSize = 0;
    qint64 logicalSize = 0;
    qint64 modifiedMs = 0;

    static Facts of(const struct stat& st);
    // The allocated size, which every readable item has; 0 for an unreadable one.
    qint64 itemSize() const { return readable ? allocatedSize : 0; }
    std::optional<QDateTime> modified() const;
};

Facts factsOf(const QString& path);

enum class ProbeResult { exists, missing, unreadable };
// Opens the folder as a listing would: only "no such file" means missing.
ProbeResult probe(const QString& path);

// Entries of one folder in the order the file system gives them; nothing when the folder
// cannot be listed.
std::optional<QStringList> listNames(const QString& folder, bool includeHidden);

struct WalkEntry {
    QString path;
    QString name;
    Facts facts;
};
enum class WalkStep { next, skipDescendants, stop };
struct WalkOptions {
    bool skipPackageContents = false;
    // Called with each folder below the root that cannot be opened.
    std::function<void(const QString&)> onUnreadable;
};
// Pre-order walk below root (the root itself is not visited). False when the root cannot be
// opened; a stop from the visitor ends the walk early and still returns true.
bool walk(const QString& root, const WalkOptions& options,
    const std::function<WalkStep(const WalkEntry&)>& visit);

// A folder the file manager shows as one document (an application, a library package).
bool isPackageName(const QString& name);
// The extension after the last dot; a name that only begins with a dot has none.
QString pathExtension(const QString& name);
QString lastComponent(const QString& path);
// The path with every link resolved; the cleaned path when it cannot be resolved.
QString resolved(const QString& path);

} // namespace JunkFileSystem
