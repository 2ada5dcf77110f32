#pragma once

#include "Models/KrokNaprawy.h"
#include "Platform/ToolPaths.h"
#include "Services/Maintenance/UstawieniaInternetu.h"

#include <QString>

#include <optional>

namespace NaprawaInternetu
{

// The step's whole shell command, every tool at the path this system has it, or none when
// the step needs a name it was not given or a tool this system lacks. The service name
// stands between single quotes unescaped and the device bare: callers pass only names that
// passed bezpiecznaNazwa and bezpieczneUrzadzenie.
std::optional<QString> polecenie(KrokNaprawy krok, const std::optional<QString>& usluga,
    const std::optional<QString>& urzadzenie, const Platform::ToolPaths& narzedzia,
    const UstawieniaInternetu& ustawienia);

// Whether the step can run here for that service and device: its tools are executable
// files and its command can be written.
bool dostepny(KrokNaprawy krok, const std::optional<QString>& usluga,
    const std::optional<QString>& urzadzenie, const Platform::ToolPaths& narzedzia,
    const UstawieniaInternetu& ustawienia);

} // namespace NaprawaInternetu
