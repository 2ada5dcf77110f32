#pragma once

#include "Platform/PropertyListLimits.h"

namespace Platform::PropertyList
{

// The tree libplist builds from the list (a plist_t, for plist_free), or null where
// fitsLimits says no. The tree never nests deeper than the limits, so freeing it stays
// within any thread's stack.
void* buildWithinLimits(QByteArrayView bytes, const Limits& limits);

} // namespace Platform::PropertyList
