/*
 * Turns the latest readings into the Polish texts of the status item: title, tool tip and menu
 * rows. The functions keep no state and take what they show as arguments, so they can be called in
 * any order. A missing reading drops its part from the title and the tool tip, while a row stays
 * and says that there is no value.
 */
#include "Services/Monitor/StatusItemTexts.h"

#include "Services/Monitor/TemperatureLevel.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace StatusItemTexts
{

namespace
{

QString whole(double celsius)
{
    // llround takes halves away from zero: 52.5 gives 53 and -0.5 gives -1.
    return QString::number(std::llround(celsius));
}

// The fastest fan truncated to whole revolutions; none without fans.
std::optional<qint64> fastest(const QList<FanReading>& fans)
{
    if (fans.isEmpty())
        return std::nullopt;
    double top = 0;
    for (const FanReading& fan : fans)
        top = std::max(top, fan.rpm);
    return qint64(top);
}

} // namespace

QString menuBarTitle(const TemperatureReading& reading, const QList<FanReading>& fans,
    const std::optional<BatteryHealthInfo>& battery)
{
    QStringList parts;
    if (reading.cpu)
        parts << whole(*reading.cpu) + QStringLiteral("°");
    // The disk stands in only when there is neither a processor nor a graphics value, since the
    // degrees in the title carry no label.
    if (reading.gpu)
        parts << whole(*reading.gpu) + QStringLiteral("°");
    else if (parts.isEmpty() && reading.disk)
        parts << whole(*reading.disk) + QStringLiteral("°");
    // Standing fans are left out of the title. The test follows truncation, so 0.9 revolutions
    // count as 0.
    if (const auto top = fastest(fans); top && *top > 0)
        parts << QString::number(*top) + QStringLiteral(" obr");
    if (battery && battery->chargePercent)
        parts << QString::number(*battery->chargePercent) + QStringLiteral("%");
    return parts.isEmpty() ? QStringLiteral("-°") : parts.join(QStringLiteral(" · "));
}

QString menuBarToolTip(const TemperatureReading& reading, const QList<FanReading>& fans,
    const std::optional<BatteryHealthInfo>& battery)
{
    QStringList lines;
    if (reading.cpu)
        lines << QStringLiteral("Procesor ") + whole(*reading.cpu) + QStringLiteral("°C");
    if (reading.gpu)
        lines << QStringLiteral("Grafika ") + whole(*reading.gpu) + QStringLiteral("°C");
    if (reading.disk)
        lines << QStringLiteral("Dysk ") + whole(*reading.disk) + QStringLiteral("°C");
    // Unlike the title, the tool tip tells standing fans from no fans: 0 gets its own words, and
    // an empty list adds nothing.
    if (const auto top = fastest(fans))
        lines << (*top > 0 ? QStringLiteral("Wentylator ") + QString::number(*top)
                    + QStringLiteral(" obr./min")
                           : QStringLiteral("Wentylatory stoją"));
    if (battery && battery->chargePercent) {
        // Charging is tested before external power, as both can hold at once. Flags that are
        // unknown leave the battery wording.
        QString state = QStringLiteral("na baterii");
        if (battery->isCharging.value_or(false))
            state = QStringLiteral("ładuje się");
        else if (battery->externalConnected.value_or(false))
            state = QStringLiteral("zasilacz");
        lines << QStringLiteral("Bateria ") + QString::number(*battery->chargePercent)
                + QStringLiteral(" % (") + state + QStringLiteral(")");
    }
    if (lines.isEmpty())
        return QStringLiteral("Zorbelin");
    return QStringLiteral("Zorbelin - ") + lines.join(QStringLiteral(", "));
}

QString sensorRow(
    const QString& currentTitle, TemperatureService::Kind kind, std::optional<double> celsius)
{
    // The caller passes the row's previous text back in. "Procesor: 52 °C · chłodno" is cut at the
    // colon to "Procesor", so repeated updates do not pile up values.
    const QStringList pieces = currentTitle.split(u':', Qt::SkipEmptyParts);
    const QString label = pieces.isEmpty() ? currentTitle : pieces.first();
    const QString value = celsius ? whole(*celsius) + QStringLiteral(" °C") : QStringLiteral("—");
    return label + QStringLiteral(": ") + value + QStringLiteral(" · ")
        + TemperatureLevel::word(kind, celsius);
}

QString fanRow(const QList<FanReading>& fans)
{
    if (fans.isEmpty())
        return QStringLiteral("Wentylatory: brak odczytu");
    QStringList speeds;
    // Stillness is judged on the truncated speeds, the same numbers that are shown. With one fan
    // at 0 and another at 1200 the row reads "0 · 1200".
    bool allStill = true;
    for (const FanReading& fan : fans) {
        speeds << QString::number(qint64(fan.rpm));
        allStill = allStill && qint64(fan.rpm) == 0;
    }
    if (allStill)
        return QStringLiteral("Wentylatory: stoją, Mac jest chłodny");
    return QStringLiteral("Wentylatory: ") + speeds.join(QStringLiteral(" · "))
        + QStringLiteral(" obr./min");
}

} // namespace StatusItemTexts
