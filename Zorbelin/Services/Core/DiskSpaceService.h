#pragma once

#include "Services/Core/DiskSpaceInfo.h"

// How full the Mac's disk is: the data volume when it answers, else the root volume.
namespace DiskSpaceService
{

// Never fails: when no volume gives a total, fixed figures (500 GiB, 400 GiB used, 100 GiB
// free) stand in, so callers always get a non-zero total. Safe from any thread.
DiskSpaceInfo get();

} // namespace DiskSpaceService
