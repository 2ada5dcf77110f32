#pragma once

#include <QtGlobal>

namespace Platform::FileSystem
{

// Reads up to `atMost` bytes of an open file from its offset on without handing them over:
// every page is read (so a read error in it is seen, and the offset moves on) while nothing is
// copied out of the kernel. The bytes read, 0 at the end of the file, negative on a read
// error.
qint64 readThrough(int fd, qint64 atMost);

} // namespace Platform::FileSystem
