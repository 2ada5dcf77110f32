/*
 * Holds the state of the disk scan and marks each scan with a fresh id, its generation.
 */
#include "App/SpaceScanStore.h"

#include "Models/ScanState.h"
#include "Services/Core/DiskSpaceService.h"

SpaceScanStore::SpaceScanStore(QObject* parent)
    : QObject(parent)
    , state_(std::make_unique<ScanState>())
    , run_(ScanRun::Options {})
{
}

// Defined here, where ScanState is complete, as the unique pointer needs to delete it.
SpaceScanStore::~SpaceScanStore() = default;

void SpaceScanStore::refreshDiskFigures()
{
    const DiskSpaceInfo disk = DiskSpaceService::get();
    state_->setDiskFigures(disk.total, disk.used, disk.free);
}

void SpaceScanStore::setDeniedPathCount(int count)
{
    deniedPathCount_ = count;
    Q_EMIT changed();
}

QUuid SpaceScanStore::beginScan(bool wholeDisk)
{
    scanGeneration_ = QUuid::createUuid();
    deniedPathCount_ = 0;
    lastScanWasWholeDisk_ = wholeDisk;
    Q_EMIT changed();
    return scanGeneration_;
}

void SpaceScanStore::dropLateResults()
{
    // This id is returned to nobody, so the one beginScan() gave out is no longer current.
    scanGeneration_ = QUuid::createUuid();
}
