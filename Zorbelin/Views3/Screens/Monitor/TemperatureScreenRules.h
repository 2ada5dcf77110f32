#pragma once

#include "DesignSystem3/Measures/OV3StorageSegment.h"
#include "Models/FanReading.h"
#include "Models/MemoryReading.h"
#include "Models/TemperatureReading.h"

#include <QList>
#include <QString>

#include <optional>

// What the resources screen writes about the monitor's readings, apart from how it draws
// them.
namespace TemperatureScreenRules
{

// The header's subtitle: the time of the last reading once any temperature was read.
QString subtitle(const TemperatureReading& reading, bool isReading);
// The notice that no sensor could be read waits until the attempt under way has ended.
bool showsSensorNotice(bool unavailable, bool isReading);

// A load as a percentage, "-" without a measurement.
QString loadValue(std::optional<double> fraction);
// "spokojnie" below 0.3, "pracuje" below 0.7, "mocno obciążony" from there.
QString loadStatus(std::optional<double> fraction);
// "Obciążenie Procesor: 12 %", or "brak danych" for the value.
QString loadAccessibleName(const QString& title, std::optional<double> fraction);

// A fan's speed as a share of its maximum, or of 6000 rpm without one, at most 1.
double fanRatio(const FanReading& fan);
// The highest share of all fans, none without fans.
std::optional<double> highestFanRatio(const QList<FanReading>& fans);
QString fanTitle(const QList<FanReading>& fans);
// The fastest fan's speed, "brak" without fans.
QString fanValue(const QList<FanReading>& fans);
// A speed in whole turns, halves away from zero, without digit grouping.
QString rpm(double value);
QString fanLabel(const QList<FanReading>& fans);
QString fanTooltip(const QList<FanReading>& fans);

struct MemoryFigures {
    qint64 used = 0;
    // Never below 0, even when the parts add up to more than the total.
    qint64 free = 0;
    // Used over the total, 0 for a total below 1.
    double usedShare = 0;
    // At 85 % used and above the header warns.
    bool warns = false;
};
MemoryFigures memoryFigures(const MemoryReading& memory);
OV3StorageSegments memorySegments(const MemoryReading& memory);
// "6,20 GB z 16,00 GB · <pressure>"
QString memoryHeader(const MemoryReading& memory);
QString memoryAccessibleName(const MemoryReading& memory);

} // namespace TemperatureScreenRules
