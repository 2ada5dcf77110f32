#pragma once

#include "Models/BatteryHealthInfo.h"
#include "Models/FanReading.h"
#include "Models/MemoryReading.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

class MenuBarPanelModel;

// What the menu-bar panel writes and how it colours it, apart from how it draws it.
namespace MenuBarPanelRules
{

// A text with the colour it is drawn in.
struct Tinted {
    QString text;
    QColor color;
    bool operator==(const Tinted&) const = default;
};

// The header's one line: a nearly full disk outranks everything; else the first problem of
// disk, battery, memory and processor, in that order; else all is well when every one of
// them was read, no problem in what was read when some were not, and that nothing could be
// read when none was, or "sprawdzam…" before the monitor's first pass.
Tinted status(const MenuBarPanelModel& model, const std::optional<BatteryHealthInfo>& battery,
    const std::optional<MemoryReading>& memory, std::optional<double> cpuCelsius,
    bool monitorPassed);

// "sprawdzam…" before the first reading, else "<free> wolne z <total>".
Tinted diskDetail(const MenuBarPanelModel& model);
QList<QColor> diskBarColors(double usedFraction);

// Used memory over the total, 0 for a total below 1; the compressed part of the total.
double usedShare(const MemoryReading& memory);
double compressedShare(const MemoryReading& memory);
QString memoryLabel(const MemoryReading& memory);
// "zajęte 72 % · spore zużycie", or "sprawdzam…" without a reading.
Tinted memoryDetail(const std::optional<MemoryReading>& memory);
QList<QColor> memoryBarColors(const MemoryReading& memory);

// The temperature line and the load line, each when known, one under the other.
Tinted processorDetail(std::optional<double> celsius, std::optional<double> load);
QString fanTitle(const QList<FanReading>& fans);
QString fanDetail(const QList<FanReading>& fans);

struct BatteryLines {
    Tinted detail;
    // Health and verdict, empty before the battery is read.
    QString health;
    bool operator==(const BatteryLines&) const = default;
};
BatteryLines batteryLines(const std::optional<BatteryHealthInfo>& battery);

// How wide a bar's fill is drawn: its share of the track, never beyond it and never
// narrower than a 4-point stub.
double barFillWidth(double trackWidth, double fraction);

} // namespace MenuBarPanelRules
