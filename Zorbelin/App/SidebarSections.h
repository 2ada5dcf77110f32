#pragma once

#include "Models/OV3SidebarItem.h"

#include <QList>

namespace SidebarSections
{

// The analysis section of the running machine: built on first use from its sandbox and
// battery facts and kept for the rest of the process.
const QList<OV3SidebarItem>& analysis();

} // namespace SidebarSections
