/*
 * Turns a battery reading into the Polish words, colours and severity grades shown for it, and
 * creates no widget. gradeOf gives the overall verdict, batteryRows lists the single values
 * through small row builders, and paramsSubtitle and opisCzasu each write one line of text. A
 * missing cycle count, temperature, voltage, charge or serial number drops its row instead of
 * leaving a placeholder. No state is kept between calls, so their order does not matter.
 */
#include "Views3/Screens/Health/BatteryTexts.h"

#include "DesignSystem3/Theme/OV3Palette.h"

#include <cmath>
#include <limits>

namespace BatteryTexts
{

// The checks run from worst to best and the first match wins. Health 49 is red whatever the
// cycles, 79 is amber, and 85 with 1001 cycles is amber too, while exactly 1000 cycles still
// passes. An unknown cycle count leaves the grade to health alone.
Grade gradeOf(const BatteryHealthInfo& info)
{
    const qint64 health = info.healthPercent();
    if (health < 50)
        return { QStringLiteral("Do wymiany"), OV3::Palette::red(), OV3BadgeKind::impactHigh };
    if (health < 80 || (info.cycleCount && *info.cycleCount > 1000))
        return { QStringLiteral("Zużyta"), OV3::Palette::amber(), OV3BadgeKind::warn };
    return { QStringLiteral("Dobra"), OV3::Palette::toggleOn(), OV3BadgeKind::impactLow };
}

namespace
{

QString number(qint64 value)
{
    return QString::number(value);
}

// Halves away from zero, saturating at the ends of the integer range.
qint64 roundedWhole(double value)
{
    // NaN would pass both range checks below, and casting it to an integer is undefined.
    if (std::isnan(value))
        return 0;
    const double rounded = std::round(value);
    // 9.2e18 lies just under the qint64 limit of about 9.223e18, so whatever passes both checks
    // fits the cast.
    if (rounded >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (rounded <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(rounded);
}

// The limits 50 and 80 repeat those of gradeOf; change them together, or the row and the overall
// grade disagree.
Row healthRow(qint64 health)
{
    const QString value = number(health) + u'%';
    if (health < 50)
        return { QStringLiteral("Kondycja"), value, QStringLiteral("do wymiany"),
            OV3ValueStatus::bad };
    if (health < 80)
        return { QStringLiteral("Kondycja"), value, QStringLiteral("zużyta"),
            OV3ValueStatus::warn };
    return { QStringLiteral("Kondycja"), value, QStringLiteral("dobra"), OV3ValueStatus::ok };
}

// Each limit belongs to the band above it: 299 is low, 300 normal, 800 raised, 1000 high. The row
// warns from 800, whereas gradeOf reacts to cycles only above 1000.
Row cyclesRow(qint64 cycles)
{
    const QString label = QStringLiteral("Cykle ładowania");
    if (cycles < 300)
        return { label, number(cycles), QStringLiteral("niskie"), OV3ValueStatus::ok };
    if (cycles < 800)
        return { label, number(cycles), QStringLiteral("normalne"), OV3ValueStatus::ok };
    if (cycles < 1000)
        return { label, number(cycles), QStringLiteral("podwyższone"), OV3ValueStatus::warn };
    return { label, number(cycles), QStringLiteral("wysokie"), OV3ValueStatus::warn };
}

Row temperatureRow(double celsius)
{
    const QString label = QStringLiteral("Temperatura");
    const QString value = number(roundedWhole(celsius)) + QStringLiteral("°C");
    // The unrounded reading is judged: 35.4 is shown as 35°C but already counts as raised.
    if (celsius <= 35)
        return { label, value, QStringLiteral("dobra"), OV3ValueStatus::ok };
    if (celsius <= 45)
        return { label, value, QStringLiteral("podwyższona"), OV3ValueStatus::warn };
    return { label, value, QStringLiteral("wysoka"), OV3ValueStatus::bad };
}

} // namespace

QList<Row> batteryRows(const BatteryHealthInfo& info)
{
    QList<Row> rows;
    rows.append(healthRow(info.healthPercent()));
    rows.append({ QStringLiteral("Faktyczna pojemność"),
        number(info.currentCapacitymAh) + QStringLiteral(" mAh"),
        QStringLiteral("po pełnym naładowaniu"), OV3ValueStatus::ok });
    rows.append({ QStringLiteral("Pojemność fabryczna"),
        number(info.designCapacitymAh) + QStringLiteral(" mAh"),
        QStringLiteral("wartość z fabryki"), OV3ValueStatus::ok });
    if (info.cycleCount)
        rows.append(cyclesRow(*info.cycleCount));
    // A temperature that is no number has no whole degree to show.
    if (info.temperatureCelsius && std::isfinite(*info.temperatureCelsius))
        rows.append(temperatureRow(*info.temperatureCelsius));
    if (info.voltage)
        rows.append({ QStringLiteral("Napięcie"), QString::asprintf("%.2f V", *info.voltage),
            QStringLiteral("aktualne"), OV3ValueStatus::ok });
    if (info.chargePercent) {
        // 19 is marked low; 20 gets no assessment text at all.
        const bool low = *info.chargePercent < 20;
        rows.append(
            { QStringLiteral("Naładowanie"), number(*info.chargePercent) + QStringLiteral(" %"),
                low ? QStringLiteral("niski") : QString(),
                low ? OV3ValueStatus::warn : OV3ValueStatus::ok });
    }
    // An unknown charging flag counts as not charging, so the row warns unless charging is
    // reported or externalConnected tests true.
    const bool sourceUnread = !info.isCharging.value_or(false) && !info.externalConnected;
    rows.append({ QStringLiteral("Stan"), info.powerSourceLabel(), QString(),
        sourceUnread ? OV3ValueStatus::warn : OV3ValueStatus::ok });
    if (info.serialNumber && !info.serialNumber->isEmpty())
        rows.append({ QStringLiteral("Numer seryjny"), *info.serialNumber,
            QStringLiteral("identyfikator"), OV3ValueStatus::ok });
    return rows;
}

QString paramsSubtitle(const BatteryHealthInfo& info)
{
    QString text = QStringLiteral("Pojemność fabryczna ");
    text.append(number(info.designCapacitymAh));
    text.append(QStringLiteral(" mAh"));
    if (info.serialNumber && !info.serialNumber->isEmpty()) {
        text.append(QStringLiteral(" · Numer seryjny "));
        text.append(*info.serialNumber);
    }
    return text;
}

QString opisCzasu(double seconds)
{
    // The upper bound also keeps the cast to whole seconds within range.
    if (!std::isfinite(seconds) || seconds < 60 || seconds >= 9.2e18)
        return QStringLiteral("jeszcze nie zbieramy danych");
    const qint64 whole = qint64(seconds);
    const qint64 hours = whole / 3600;
    // 3725 s gives 1 hour and 2 minutes; the 5 seconds left are dropped. 7200 s still writes its 0
    // minutes.
    const qint64 minutes = (whole % 3600) / 60;
    QString text;
    if (whole >= 3600) {
        text.append(number(hours));
        text.append(QStringLiteral(" godz. "));
    }
    text.append(number(minutes));
    text.append(QStringLiteral(" min bez zasilacza"));
    return text;
}

Phase phaseOf(bool hasReading, bool loading, bool didRead, bool readUnavailable)
{
    // A reading wins over everything else, so a repeated load does not replace it with the waiting
    // view.
    if (hasReading)
        return Phase::reading;
    // Until the first read is done there is no verdict yet, even if nothing is loading.
    if (loading || !didRead)
        return Phase::waiting;
    return readUnavailable ? Phase::notMeasurable : Phase::noBattery;
}

} // namespace BatteryTexts
