#pragma once

#include <QByteArray>
#include <QString>

// File steps that Qt offers only in a form that copies, follows links or overwrites.
namespace Platform::FileSystem
{

// Whether anything is at path, a link that points nowhere included (lstat).
bool exists(const QString& path);

// Moves an item by rename(2), never by copy and delete, and never over an existing item:
// false when something is already at `to`, when the two lie on different volumes, or when
// the move fails for another reason. errno then tells why (EEXIST for an occupied place).
bool moveWithoutReplacing(const QString& from, const QString& to);
// The same between two open folders, by names.
bool moveWithoutReplacingAt(int fromFolder, const char* fromName, int toFolder, const char* toName);

// Opens the folder that holds `path` (absolute, as the file system spells it). Links are
// followed only inside `trusted`, a leading part of the path that nobody but the system
// can change (the home folder, a volume's root); every component after it must be a real
// folder, so a folder swapped for a link cannot send the caller elsewhere. Gives -1 with
// errno set (ELOOP or ENOTDIR for a link on the way) when it cannot; the caller closes it.
int openParentWithoutLinks(const QByteArray& path, const QByteArray& trusted);

} // namespace Platform::FileSystem
