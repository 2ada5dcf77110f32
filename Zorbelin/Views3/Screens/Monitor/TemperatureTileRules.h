#pragma once

#include "Models/TemperatureSample.h"
#include "Services/Monitor/TemperatureService.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// What a sensor tile shows of its readings, apart from how it draws them.
namespace TemperatureTileRules
{

// The verdict's colour: muted while cool, in the norm or unread, the warning colour when
// warm, the bad one when hot.
QColor levelColor(TemperatureService::Kind kind, std::optional<double> celsius);
// The chart's vertical range: 3 degrees beyond the lowest and the highest sample.
std::pair<double, double> scale(const QList<TemperatureSample>& history);
// The sample read nearest to `target`, the earlier one of two as near; none in an empty
// history.
std::optional<TemperatureSample> nearest(
    const QList<TemperatureSample>& history, const QDateTime& target);
// "Procesor: 48 °C, chłodno": always the current value, never the one pointed at.
QString accessibleName(
    const QString& title, TemperatureService::Kind kind, std::optional<double> celsius);

} // namespace TemperatureTileRules
