#pragma once

#include <QString>

// A file of our own that could not be read is kept aside before a save replaces it, so
// nothing the user might still need is lost.
namespace UnreadableFile
{

// Renames the file to "<name>.corrupt" (or ".corrupt.2" and on when that is taken), readable
// by its owner only. True when nothing is left at the path to protect: moved, or not there.
bool keepAside(const QString& path);

} // namespace UnreadableFile
