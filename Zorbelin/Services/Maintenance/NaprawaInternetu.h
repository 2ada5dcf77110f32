#pragma once

#include "Models/DiagnozaInternetu.h"
#include "Services/Maintenance/SrodowiskoInternetu.h"

namespace NaprawaInternetu
{

// Reads the connection without administrator rights and judges it. Blocks on the shell for
// up to about half a minute: run it on a pool of its own, never the main thread.
DiagnozaInternetu diagnoza(const SrodowiskoInternetu& srodowisko);

} // namespace NaprawaInternetu
