#pragma once

namespace Platform::FileSystem
{

// Copies the entry `name` of an open folder to the free name `toName` of another open
// folder: a folder with everything below it, a file with its bytes, a link as the link it
// is; modes and modification times are kept. Names of one file within the tree (hard links)
// stay names of one copy; a bundle's seal names each of them as a file of its own with the
// same bytes, so it holds for the copy as for the original. Nothing is followed through a link and
// nothing that exists is replaced. Devices, pipes and sockets are not copied: they fail the copy
// with ENOTSUP. True when everything was copied; false at the first failure, with its errno
// in `firstError` when given. What was copied by then stays, for the caller to remove.
bool copyTreeAt(
    int fromFolder, const char* name, int toFolder, const char* toName, int* firstError = nullptr);

} // namespace Platform::FileSystem
