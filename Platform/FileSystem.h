#pragma once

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

} // namespace Platform::FileSystem
