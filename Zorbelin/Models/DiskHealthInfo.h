#pragma once

#include <QString>
#include <QUuid>

#include <optional>

// The NVMe SMART counters of one disk; each none when the disk does not give it.
struct DiskSmartMetrics {
    // Per cent of the rated endurance used; may exceed 100.
    std::optional<qint64> percentageUsed;
    std::optional<qint64> dataUnitsWrittenBytes;
    std::optional<qint64> dataUnitsReadBytes;
    std::optional<qint64> powerCycles;
    std::optional<qint64> unsafeShutdowns;
    std::optional<qint64> mediaDataIntegrityErrors;
    // The critical-warning bit field; 0 means no warning.
    std::optional<qint64> criticalWarning;
    std::optional<double> temperatureCelsius;

    bool operator==(const DiskSmartMetrics&) const = default;
};

// One physical disk as the disk tools describe it. Disks are told apart across scans by
// deviceNode; id is new in every scan.
struct DiskHealthInfo {
    enum class HealthLevel { good, warning, critical, undetermined };

    QUuid id;
    QString deviceNode;
    QString mediaName;
    std::optional<QString> serialNumber;
    std::optional<QString> model;
    std::optional<QString> revision;
    std::optional<QString> protocolName;
    std::optional<QString> deviceLocation;
    bool isSolidState = false;
    bool isRemovable = false;
    std::optional<bool> trimSupport;
    std::optional<qint64> powerOnHours;
    QString smartStatus;
    qint64 capacityBytes = 0;
    std::optional<qint64> blockSize;
    DiskSmartMetrics smartMetrics;

    // From the SMART status alone: "verified" is good, anything with "fail" critical, the
    // rest undetermined; never warning.
    HealthLevel healthLevel() const;
    // The SMART status in Polish; an unknown word as the tool gave it.
    QString localizedSmartStatus() const;

    bool operator==(const DiskHealthInfo&) const = default;
};
