#pragma once

#include "Services/FileWalk/Descriptor.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include <sys/types.h>

// Permanent deletion inside a Trash folder that has passed the Trash-folder test. Everything
// goes through a handle on the approved folder and never follows a link, so a folder swapped
// for a link after the test cannot send the deletion elsewhere, and a tree of any depth is
// removed without holding a descriptor per level.
class TrashFolderDeletion
{
public:
    // Opens root, the folder's path with its links resolved when it was approved, without
    // following a link, and checks that it is still a folder; nothing otherwise. Items are
    // named by paths inside folder, as listed.
    static std::optional<TrashFolderDeletion> open(const QString& folder, const QString& root);
    TrashFolderDeletion(TrashFolderDeletion&& other) noexcept = default;
    TrashFolderDeletion& operator=(TrashFolderDeletion&&) = delete;

    // Removes one listed item of the folder (a folder with everything in it). A link is
    // removed itself, never what it points to: emptying a Trash that holds a link to the
    // user's documents removes the link and leaves the documents. True when the item is gone.
    bool remove(const QByteArray& listedPath) const;
    // What removing that item would free, read through the same handle; 0 for a path that
    // is not one of the folder's own entries.
    qint64 sizeOf(const QByteArray& listedPath) const;

private:
    // The item's name inside the folder; empty for any path that is not an entry of it.
    QByteArray ownName(const QByteArray& listedPath) const;

    TrashFolderDeletion(FileWalk::Descriptor fd, QByteArray listed)
        : fd_(std::move(fd))
        , listed_(std::move(listed))
    {
    }

    FileWalk::Descriptor fd_;
    // The folder as the table names it.
    QByteArray listed_;
};
