#pragma once

#include "DesignSystem3/Controls/OV3Badge.h"
#include "DesignSystem3/Surfaces/OV3ValueStatus.h"
#include "Models/BatteryHealthInfo.h"

#include <QColor>
#include <QList>
#include <QString>

// What the battery screen writes and how it grades, apart from any widget.
namespace BatteryTexts
{

// The overall grade the ring and the parameters badge share.
struct Grade {
    QString text;
    QColor color;
    OV3BadgeKind badge;
};
Grade gradeOf(const BatteryHealthInfo& info);

// One row of the parameters card; the label is its identity.
struct Row {
    QString label;
    QString value;
    QString assessment;
    OV3ValueStatus status;
    bool operator==(const Row&) const = default;
};
QList<Row> batteryRows(const BatteryHealthInfo& info);

QString paramsSubtitle(const BatteryHealthInfo& info);

// The time on battery: nothing yet below a minute, else minutes, then hours and minutes.
// A number that is not finite, or beyond what whole seconds can hold, counts as nothing yet.
QString opisCzasu(double seconds);

// What the main area shows.
enum class Phase { waiting, reading, noBattery, notMeasurable };
Phase phaseOf(bool hasReading, bool loading, bool didRead, bool readUnavailable);

} // namespace BatteryTexts
