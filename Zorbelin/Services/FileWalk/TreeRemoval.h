#pragma once

namespace FileWalk
{

// Removes the entry `name` of an open folder for good: a file or a link itself, a folder
// with everything below it, depth first. Nothing is followed through a link, and however
// deep the tree, only a few descriptors are held. True when the entry is gone; false when
// anything in it stayed (what could be removed is removed).
bool removeTreeAt(int folder, const char* name, int descriptorBudget = 64);

} // namespace FileWalk
