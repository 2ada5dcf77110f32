#include "App/SpaceScanStore.h"

#include "Foundation/CancellationToken.h"
#include "Models/ScanState.h"
#include "Services/Core/DiskSpaceService.h"

SpaceScanStore::SpaceScanStore(QObject* parent)
    : QObject(parent)
    , state_(std::make_unique<ScanState>())
    , token_(std::make_shared<CancellationToken>())
{
}

SpaceScanStore::~SpaceScanStore() = default;

void SpaceScanStore::refreshDiskFigures()
{
    const DiskSpaceInfo disk = DiskSpaceService::get();
    state_->setDiskFigures(disk.total, disk.used, disk.free);
}
