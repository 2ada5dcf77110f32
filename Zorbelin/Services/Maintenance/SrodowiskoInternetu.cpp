/*
 * Builds the internet check's surroundings from the current platform seams, default hosts and
 * shared log; the settling pause keeps its default.
 */
#include "Services/Maintenance/SrodowiskoInternetu.h"

#include "Platform/Paths.h"
#include "Services/Core/AppLogger.h"

SrodowiskoInternetu SrodowiskoInternetu::systemowe()
{
    return { Platform::Seam<Platform::ProcessRunner>::current(),
        Platform::Seam<Platform::ToolPaths>::current(), UstawieniaInternetu::domyslne(),
        [](const QString& macPath) { return Platform::paths().system(macPath); },
        &AppLogger::shared() };
}
