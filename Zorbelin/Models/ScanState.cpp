/*
 * Clears the scan's fields and publishes the disk figures. reset() goes through the setters, so
 * fields are announced one by one, and a directly connected slot that runs on an early signal
 * still sees the old values of the later fields.
 */
#include "Models/ScanState.h"

ScanState::ScanState(QObject* parent)
    : QObject(parent)
{
}

void ScanState::reset()
{
    setIsScanning(false);
    setIsPaused(false);
    setPhase({});
    setRootNode(nullptr);
    setErrorMessage(std::nullopt);
    setFilesProcessed(0);
    setFoldersProcessed(0);
    setBytesProcessed(0);
    setCurrentPath({});
    setThumbnailsDone(0);
    setThumbnailsTotal(0);
    setSelectedFolder(nullptr);
    setSelectedFile(nullptr);
    setBreadcrumb({});
}

void ScanState::setDiskFigures(qint64 total, qint64 used, qint64 free)
{
    // All three are stored before the first signal because directly connected slots run inside
    // Q_EMIT and may read the other two figures.
    diskTotal_ = total;
    diskUsed_ = used;
    diskFree_ = free;
    Q_EMIT changed(Field::diskTotal);
    Q_EMIT changed(Field::diskUsed);
    Q_EMIT changed(Field::diskFree);
}
