#pragma once

#include "Services/Maintenance/SrodowiskoInternetu.h"

#include <QString>

namespace NaprawaInternetu
{

// Runs the script with this system's sh, as the user, and gives its standard output with
// invalid UTF-8 repaired; empty, with an error in the log, when the shell does not start.
// Blocks until the shell ends: call it off the main thread.
QString odczyt(const QString& skrypt, const SrodowiskoInternetu& srodowisko);

} // namespace NaprawaInternetu
