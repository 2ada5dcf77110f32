#include "FuzzSupport.h"

#include "Models/PodpisKodu.h"
#include "Platform/PropertyList.h"
#include "Services/Startup/LaunchdTools.h"
#include "Services/Startup/PersistenceHeuristics.h"
#include "Services/Startup/PersistenceScanner.h"

// A launch agent's or daemon's property list, which any program can drop in the user's
// LaunchAgents folder: its label, the facts read from it and their assessment.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString folder = FuzzSupport::freshFolder();
    const QString path
        = FuzzSupport::place(folder, QStringLiteral("LaunchAgents/pl.fuzz.job.plist"), bytes);
    (void)LaunchdTools::labelFromPlist(path, QStringLiteral("pl.fuzz.job"));
    (void)PersistenceScanner::ocen(path);
    if (const std::optional<Platform::PlistValue> value = Platform::PropertyList::fromBytes(bytes))
        for (const bool exists : { false, true })
            (void)PersistenceHeuristics::ocen(
                PersistenceScanner::fakty(*value, path, PodpisKodu {}, exists));
    return 0;
}
