#pragma once

#include "Platform/Descriptor.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace Platform
{

// A folder held open, so that what is done in it stays in it whatever happens to its path
// meanwhile. It is reached from the longest of the trusted folders it lies in (the home
// folder, the system root; the file system's root when none), opened as written, links
// included; below that every folder is opened without following a link, so a folder swapped
// for a link there makes the open fail instead of leading elsewhere.
class HeldFolder
{
public:
    // With makeMissing, folders missing below the trusted one are made (0777 less the umask).
    // The folder is named by the file system's bytes, which need not be text.
    static std::optional<HeldFolder> open(
        const QByteArray& folder, const QStringList& trusted, bool makeMissing = false);

    int descriptor() const { return fd_.get(); }
    // Whether anything, a link included, is at name in the folder.
    bool holds(const QByteArray& name) const;

private:
    explicit HeldFolder(Descriptor fd)
        : fd_(std::move(fd))
    {
    }
    Descriptor fd_;
};

// Renames fromName in one held folder to toName in another, never over an existing item;
// errno tells why not (EEXIST for an occupied place).
bool moveWithoutReplacing(const HeldFolder& from, const QByteArray& fromName, const HeldFolder& to,
    const QByteArray& toName);

} // namespace Platform
