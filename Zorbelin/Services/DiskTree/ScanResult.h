#pragma once

#include "Models/FileNode.h"

#include <QString>
#include <QStringList>

#include <memory>

// One progress report of a walk.
struct ScanProgressInfo {
    int scanned = 0;
    qint64 scannedBytes = 0;
    QString currentPath;
    int foldersProcessed = 0;

    bool operator==(const ScanProgressInfo&) const = default;
};

// What a walk did. permissionDenials leaves the system's own refusals out.
struct ScanResult {
    std::shared_ptr<FileNode> root;
    bool cancelled = false;
    int permissionDenials = 0;
    int actionablePermissionDenials = 0;
    int unknownPermissionDenials = 0;
    int ignoredSystemDenials = 0;
    QStringList deniedPaths;
};
