#pragma once

#include "Models/DiagnozaInternetu.h"
#include "Services/Maintenance/OdczytyPolaczenia.h"
#include "Services/Maintenance/SrodowiskoInternetu.h"

namespace NaprawaInternetu
{

// Judges what one check read: the report rows, the safe steps offered together, the risky
// ones confirmed one by one (both only those this Mac can run), the summary and its tone.
// Starts nothing; writes one line to the log.
DiagnozaInternetu zloz(const OdczytyPolaczenia& odczyty, const SrodowiskoInternetu& srodowisko);

} // namespace NaprawaInternetu
