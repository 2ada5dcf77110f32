#pragma once

#include "DesignSystem3/Controls/OV3Badge.h"
#include "DesignSystem3/Measures/OV3StorageSegment.h"
#include "DesignSystem3/Surfaces/OV3ValueStatus.h"
#include "Models/DiskHealthInfo.h"

#include <QColor>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

// What the disk-health screen writes and how it grades, apart from any widget.
namespace HealthTexts
{

enum class Overall { good, warning, critical, undetermined };
// The SMART level first, then a critical warning, media errors, wear above 80 % and a
// temperature above 60 °C.
Overall overallStatus(const DiskHealthInfo& disk);

struct OverallLook {
    QColor color;
    QString text;
};
OverallLook lookOf(Overall overall);

// The ring: its share, caption, centre label (none shows the share) and the note below.
struct Ring {
    double fraction = 0;
    QString caption;
    std::optional<QString> label;
    QString note;
};
Ring ringOf(const DiskHealthInfo& disk);

OV3BadgeKind badgeKind(DiskHealthInfo::HealthLevel level);

struct Row {
    QString label;
    QString value;
    QString assessment;
    OV3ValueStatus status;
    bool operator==(const Row&) const = default;
};
QList<Row> healthRows(const DiskHealthInfo& disk, const QLocale& locale);

// An integer with the locale's grouping.
QString formatCount(qint64 value, const QLocale& locale);
QString formatPowerOnHours(qint64 hours, const QLocale& locale);

QString paramsSubtitle(const DiskHealthInfo& disk, const QLocale& locale);
// "Stan dysku" before a disk is known; the model (else the media name), and for a fixed disk
// " - " and the start-up volume's name.
QString screenTitle(const std::optional<DiskHealthInfo>& disk, const QString& startupVolumeName);
// The picker's entry of a disk.
QString pickerEntry(const DiskHealthInfo& disk);

// The start-up volume's figures.
bool diskCritical(qint64 total, qint64 used);
bool freeSpaceEnough(qint64 total, qint64 free);
// Used, free and total written together, in one precision per unit.
QStringList spaceFigures(qint64 total, qint64 used, qint64 free, const QLocale& locale);
OV3StorageSegments storageSegments(qint64 total, qint64 used, qint64 free, const QLocale& locale);

// The disk shown: the one at the selected node, else the first.
std::optional<DiskHealthInfo> selectedDisk(
    const QList<DiskHealthInfo>& disks, const std::optional<QString>& selectedNode);

} // namespace HealthTexts
