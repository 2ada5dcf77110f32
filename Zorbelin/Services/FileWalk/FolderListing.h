#pragma once

#include "Platform/FolderListing.h"
#include "Services/FileWalk/Descriptor.h"

namespace FileWalk
{

using Platform::FileSystem::FolderListing;
using Platform::FileSystem::listNames;
using Platform::FileSystem::openBelow;
using Platform::FileSystem::openChild;
using Platform::FileSystem::openFolder;
using Platform::FileSystem::RootLink;

} // namespace FileWalk
