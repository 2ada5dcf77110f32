/*
 * Binds each question the check asks to the service that answers it, as closures that do their
 * work only when called, so building the bundle reads no disk, battery or startup data.
 */
#include "Services/SmartCare/SmartCareEngines.h"

#include "Services/Core/DiskSpaceService.h"
#include "Services/Core/PermissionsService.h"
#include "Services/Health/BatteryHealthService.h"
#include "Services/Health/DiskHealthService.h"
#include "Services/Junk/SafeTrashCleaner.h"
#include "Services/Privacy/PrivacyCleaner.h"
#include "Services/Startup/StartupManager.h"

SmartCareEngines SmartCareEngines::real()
{
    SmartCareEngines engines;
    engines.junkEstimate = [] {
        // A new cleaner for every tile, so the table follows the disk as it is now.
        const SafeTrashCleaner cleaner;
        return cleaner.estimateBlocking([](qint64, QByteArrayView) {});
    };
    engines.privacyList = [] { return PrivacyCleaner::listBlocking(); };
    engines.startupList = [] { return StartupManager::listNow(); };
    // The disk tools seam is looked up at each scan, not once when the bundle is built.
    engines.diskScan = [] {
        return DiskHealthService::scanSync(*Platform::Seam<Platform::DiskTools>::current());
    };
    engines.diskSpace = [] { return DiskSpaceService::get(); };
    engines.battery = [] { return BatteryHealthService::read(); };
    engines.isSandboxed = [] { return PermissionsService::isSandboxed(); };
    return engines;
}
