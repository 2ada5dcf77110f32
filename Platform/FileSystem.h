#pragma once

#include "Platform/Descriptor.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// File steps that Qt offers only in a form that copies, follows links or overwrites.
namespace Platform::FileSystem
{

// Whether anything is at path, a link that points nowhere included (lstat).
bool exists(const QString& path);
// The same of a path as the file system spells it.
bool exists(const QByteArray& nativePath);
// Whether something answers at the path with links followed (stat): a link that points
// nowhere counts as missing, as the file manager sees it.
bool resolves(const QByteArray& nativePath);

// The path the system keeps for an open descriptor, links resolved (where the folder really
// is now, moved or not); empty when it gives none.
QByteArray pathOf(int descriptor);

// Moves an item by rename(2), never by copy and delete, and never over an existing item:
// false when something is already at `to`, when the two lie on different volumes, or when
// the move fails for another reason. errno then tells why (EEXIST for an occupied place).
bool moveWithoutReplacing(const QString& from, const QString& to);
// The same between two open folders, by names.
bool moveWithoutReplacingAt(int fromFolder, const char* fromName, int toFolder, const char* toName);
// Swaps two entries of one open folder in one step (renameat2 with RENAME_EXCHANGE): at no
// moment is either name missing. False with errno EINVAL where the file system cannot swap
// (then two moves must do), any other errno for a swap that failed, both names untouched.
bool exchangeAt(int folder, const char* first, const char* second);

enum class MissingFolders { fail, make };

// The one way down a path that nobody but its owner should be able to redirect: opens the
// folder at `relative` ("Data/Library/Caches", bytes as the file system spells them) below
// an open folder one component at a time, never following a link, so a folder on the way
// swapped for a link fails the open (ELOOP or ENOTDIR) instead of leading elsewhere. ".."
// is refused (EINVAL); an empty path opens the folder itself again. With `make`, folders
// missing on the way are made (0777 less the umask). errno tells why when it fails.
Descriptor openFolderBelow(
    int base, QByteArrayView relative, MissingFolders missing = MissingFolders::fail);

// Opens the folder that holds `path` (absolute, as the file system spells it). Links are
// followed only inside `trusted`, a leading part of the path that nobody but the system
// can change (the home folder, a volume's root); below it, openFolderBelow.
Descriptor openParentWithoutLinks(const QByteArray& path, const QByteArray& trusted);

} // namespace Platform::FileSystem
