#pragma once

#include "Models/ShredItem.h"

#include <QtGlobal>

namespace FileShredder
{

// What one removal did: whether the item is gone, and what the disk got back of what went
// (all of it for an item only partly removed).
struct Removal {
    bool gone = false;
    // The errno of the first step that failed; 0 when the item is gone.
    int error = 0;
    // The blocks of the files whose last name went: a file still named elsewhere frees
    // nothing, and one with several names inside frees its blocks once.
    qint64 bytesFreed = 0;
};

// Removes the entry `name` of the open folder `parent` for good, provided it is still the
// item `expected` describes (else nothing is touched and the error is ESTALE). Nothing is
// followed through a link, and no folder on another file system than the item's is entered
// or removed (EXDEV): a volume mounted below stays whole. Each entry is looked at as it goes,
// so the figure is what went, whatever changed since the measure.
Removal removeMeasured(int parent, const char* name, const ShredIdentity& expected);

} // namespace FileShredder
