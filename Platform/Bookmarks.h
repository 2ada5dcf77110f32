#pragma once

#include "Platform/Seam.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace Platform
{

// Where a bookmark leads now, and whether it should be made anew from there.
struct ResolvedBookmark {
    QString path;
    bool stale = false;
    bool operator==(const ResolvedBookmark&) const = default;
};

// Remembered folders that can be found again at a later start of the program, even when
// renamed meanwhile.
class Bookmarks
{
public:
    virtual ~Bookmarks() = default;

    // A bookmark of a folder; none when it cannot be made (no such folder).
    virtual std::optional<QByteArray> make(const QString& folder) = 0;
    // The folder the bookmark names now; none when it cannot be found.
    virtual std::optional<ResolvedBookmark> resolve(const QByteArray& bookmark) = 0;
    // Access to a folder outside the program's reach, for the time between the two calls.
    // True when access started.
    virtual bool startAccessing(const QString& folder) = 0;
    virtual void stopAccessing(const QString& folder) = 0;
};

// A bookmark is our own record of the folder's path and its identity (device and inode).
// It resolves to its path while a folder is there, stale when that is another folder now;
// else to the folder of the old parent that has its identity (renamed in place), stale;
// else to nothing: a folder moved elsewhere cannot be looked up by identity without
// privileges. No access needs starting on Linux, so access always starts and ends at once.
class LinuxBookmarks : public Bookmarks
{
public:
    std::optional<QByteArray> make(const QString& folder) override;
    std::optional<ResolvedBookmark> resolve(const QByteArray& bookmark) override;
    bool startAccessing(const QString& folder) override;
    void stopAccessing(const QString& folder) override;
};

inline Bookmarks& bookmarks()
{
    return Seam<Bookmarks>::get();
}

} // namespace Platform
