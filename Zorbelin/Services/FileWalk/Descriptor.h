#pragma once

#include "Platform/Descriptor.h"

namespace FileWalk
{

using Descriptor = Platform::Descriptor;

} // namespace FileWalk
