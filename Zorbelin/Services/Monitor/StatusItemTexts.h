#pragma once

#include "Models/BatteryHealthInfo.h"
#include "Models/FanReading.h"
#include "Models/TemperatureReading.h"
#include "Services/Monitor/TemperatureService.h"

#include <QList>
#include <QString>

#include <optional>

// The texts of the menu-bar temperatures: the compact title, the tool tip and the menu's
// rows. Temperatures are rounded halves away from zero, fan speeds truncated.
namespace StatusItemTexts
{

// "52° · 48° · 1800 obr · 85%", or "-°" when nothing is known.
QString menuBarTitle(const TemperatureReading& reading, const QList<FanReading>& fans,
    const std::optional<BatteryHealthInfo>& battery);
// "Zorbelin - Procesor 52°C, …", or "Zorbelin" when nothing is known.
QString menuBarToolTip(const TemperatureReading& reading, const QList<FanReading>& fans,
    const std::optional<BatteryHealthInfo>& battery);
// "Procesor: 52 °C · chłodno"; the label is the row's title before its first colon.
QString sensorRow(
    const QString& currentTitle, TemperatureService::Kind kind, std::optional<double> celsius);
// The fan row's title; it is shown with fans, and without them once a pass was published.
QString fanRow(const QList<FanReading>& fans);

} // namespace StatusItemTexts
