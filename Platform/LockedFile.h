#pragma once

#include "Platform/Descriptor.h"

#include <QByteArray>

#include <sys/types.h>

namespace Platform::FileSystem
{

// A new file at `path` (as the file system spells it), open for writing and held by an
// exclusive flock from the moment it lies under that name: whoever finds it there unlocked
// knows that no live process holds it, even one that has only just made it. It is made
// without a name and linked into place once locked; where the file system makes no file
// without a name, it is made under a passing name beside it (".making-" and the name, so
// no pattern of the name's own matches it) and linked from there. None, errno set, when
// something is at `path` already (EEXIST) or the file cannot be made.
Descriptor createLocked(const QByteArray& path, mode_t mode);

} // namespace Platform::FileSystem
