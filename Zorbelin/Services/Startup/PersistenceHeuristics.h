#pragma once

#include "Models/OcenaPersystencji.h"
#include "Services/Startup/PersistenceFakty.h"

// The fixed rules that score how suspicious a launchd job looks. Pure: the same facts give
// the same verdict.
namespace PersistenceHeuristics
{

OcenaPersystencji ocen(const PersistenceFakty& fakty);

} // namespace PersistenceHeuristics
