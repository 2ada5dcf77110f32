#pragma once

#include "Platform/ToolPaths.h"

#include <QString>

#include <optional>

namespace NaprawaInternetu
{

// The tool a Mac has at `macPath`, as a word of a shell command: the path this system runs
// it from, quoted when it holds anything but plain path characters. None when this system
// has no such tool.
std::optional<QString> narzedzie(const Platform::ToolPaths& narzedzia, const QString& macPath);
// The same for a tool of this system that takes options of its own, by its own name.
std::optional<QString> wlasneNarzedzie(const Platform::ToolPaths& narzedzia, const QString& nazwa);

// Any text as one shell word, between single quotes.
QString slowoPowloki(const QString& tekst);

// Whether the tool exists here as an executable file.
bool narzedzieWykonywalne(const Platform::ToolPaths& narzedzia, const QString& macPath);

} // namespace NaprawaInternetu
