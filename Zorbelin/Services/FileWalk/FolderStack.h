#pragma once

#include "Platform/FolderStack.h"
#include "Services/FileWalk/FolderListing.h"

namespace FileWalk
{

using Platform::FileSystem::FolderStack;

} // namespace FileWalk
