#pragma once

#include "Platform/EntryFacts.h"

namespace FileWalk
{

using Platform::FileSystem::allocatedBytes;
using Platform::FileSystem::EntryFacts;
using Platform::FileSystem::factsAt;
using Platform::FileSystem::factsOf;

} // namespace FileWalk
