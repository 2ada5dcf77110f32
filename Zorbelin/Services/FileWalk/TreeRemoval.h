#pragma once

#include "Platform/TreeRemoval.h"

namespace FileWalk
{

using Platform::FileSystem::removeTreeAt;

} // namespace FileWalk
