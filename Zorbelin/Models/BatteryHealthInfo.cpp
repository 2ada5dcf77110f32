/*
 * Turns the raw capacities and charge state of one reading into a health percentage and two Polish
 * texts. The verdict rests on the rounded percentage from healthPercent(), so its thresholds and
 * the number it prints agree. The power label uses only the charging, connection and charge
 * fields.
 */
#include "Models/BatteryHealthInfo.h"

#include <cmath>

qint64 BatteryHealthInfo::healthPercent() const
{
    if (designCapacitymAh <= 0)
        return 0;
    // Rounding comes before the thresholds: 3995 of 5000 mAh is 79.9, becomes 80 and counts as
    // good in plainVerdict().
    return std::llround(double(currentCapacitymAh) / double(designCapacitymAh) * 100.0);
}

QString BatteryHealthInfo::powerSourceLabel() const
{
    QString suffix;
    if (chargePercent) {
        suffix.append(QStringLiteral(" · "));
        suffix.append(QString::number(*chargePercent));
        suffix.append(QStringLiteral(" %"));
    }
    // Charging is tested first, so it is reported even when the connection state is unknown.
    if (isCharging.value_or(false))
        return QStringLiteral("Ładuje się") + suffix;
    // Without a connection state the charge suffix is dropped too.
    if (!externalConnected)
        return QStringLiteral("Brak odczytu źródła zasilania");
    if (*externalConnected)
        return QStringLiteral("Zasilacz podłączony, bateria pełna") + suffix;
    return QStringLiteral("Na baterii, rozładowywanie") + suffix;
}

QString BatteryHealthInfo::plainVerdict() const
{
    const qint64 health = healthPercent();
    const QString percent = QString::number(health);
    if (health < 50)
        return QStringLiteral("Bateria mocno zużyta - trzyma tylko ") + percent
            + QStringLiteral("% fabrycznej pojemności. Czas na wymianę, jeśli zależy Ci na czasie "
                             "pracy bez ładowarki.");
    // An unknown cycle count does not spoil a good verdict; exactly 1000 cycles still passes.
    if (health >= 80 && (!cycleCount || *cycleCount <= 1000)) {
        QString text = QStringLiteral("Odczyt pojemności wskazuje dobrą kondycję: ") + percent
            + QStringLiteral("% wartości fabrycznej");
        if (cycleCount) {
            text.append(QStringLiteral(" po "));
            text.append(QString::number(*cycleCount));
            text.append(QStringLiteral(" cyklach"));
        }
        text.append(u'.');
        return text;
    }
    // Reached only with a known count above 1000.
    if (health >= 80)
        return QStringLiteral("Bateria zachowuje pojemność, ale liczba cykli jest wysoka. Z czasem "
                              "pojemność może spadać.");
    return QStringLiteral("Bateria zużyta - trzyma już tylko ") + percent
        + QStringLiteral("% fabrycznej pojemności. Działa, ale krócej na jednym ładowaniu. Warto "
                         "zaplanować wymianę.");
}
