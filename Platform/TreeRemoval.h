#pragma once

namespace Platform::FileSystem
{

// Removes the entry `name` of an open folder for good: a file or a link itself, a folder
// with everything below it, depth first. Nothing is followed through a link, and however
// deep the tree, only a few descriptors are held. True when the entry is gone; false when
// anything in it stayed (what could be removed is removed), and then `firstError`, when
// given, holds the errno of the first step that failed.
bool removeTreeAt(
    int folder, const char* name, int descriptorBudget = 64, int* firstError = nullptr);

} // namespace Platform::FileSystem
