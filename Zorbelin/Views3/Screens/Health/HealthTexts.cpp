/*
 * Turns one disk's readings and the start-up volume's byte figures into the Polish texts, colours,
 * shares and grades that the screen shows. The functions keep no state: the result follows from
 * the arguments, and numbers are written in the locale passed in. Optional readings that the disk
 * does not give are passed over, so they leave out a row or a part of a text instead of showing a
 * zero. The overall verdict and the rows grade the same readings by separate thresholds, so a
 * change to one does not carry over to the other.
 */
#include "Views3/Screens/Health/HealthTexts.h"

#include "DesignSystem3/Theme/OV3Palette.h"
#include "Foundation/ByteCountText.h"

#include <algorithm>
#include <cmath>

namespace HealthTexts
{

namespace
{

QColor neutralGrey(qreal opacity = 1.0)
{
    return OV3::rgb(120, 120, 128, opacity);
}

QColor violet()
{
    return OV3::rgb(132, 94, 247);
}

// Halves away from zero; values beyond the integer range saturate.
qint64 wholeDegrees(double celsius)
{
    const double rounded = std::round(celsius);
    // The bounds lie just inside the qint64 range (about 9.22e18), because converting a double
    // outside it is undefined. NaN would pass both tests, so the caller has to rule it out first,
    // as healthRows() does.
    if (rounded >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (rounded <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(rounded);
}

Row graded(
    const QString& label, const QString& value, const QString& assessment, OV3ValueStatus status)
{
    return { label, value, assessment, status };
}

} // namespace

Overall overallStatus(const DiskHealthInfo& disk)
{
    // Only a good level goes on to the metrics below. Any other level is final: a reported warning
    // stays a warning even when the critical warning value is not zero.
    switch (disk.healthLevel()) {
    case DiskHealthInfo::HealthLevel::warning:
        return Overall::warning;
    case DiskHealthInfo::HealthLevel::critical:
        return Overall::critical;
    case DiskHealthInfo::HealthLevel::undetermined:
        return Overall::undetermined;
    case DiskHealthInfo::HealthLevel::good:
        break;
    }
    const DiskSmartMetrics& m = disk.smartMetrics;
    // The one critical outcome is tested first, so that a milder finding cannot hide it. A metric
    // that is absent counts as no finding, and a good level without any metrics stays good.
    if (m.criticalWarning && *m.criticalWarning != 0)
        return Overall::critical;
    if (m.mediaDataIntegrityErrors && *m.mediaDataIntegrityErrors > 0)
        return Overall::warning;
    if (m.percentageUsed && *m.percentageUsed > 80)
        return Overall::warning;
    if (m.temperatureCelsius && *m.temperatureCelsius > 60.0)
        return Overall::warning;
    return Overall::good;
}

OverallLook lookOf(Overall overall)
{
    switch (overall) {
    case Overall::good:
        return { OV3::Palette::toggleOn(), QStringLiteral("Dysk sprawny") };
    case Overall::warning:
        return { OV3::Palette::amber(), QStringLiteral("Wymaga uwagi") };
    case Overall::critical:
        return { OV3::Palette::red(), QStringLiteral("Awaria - wykonaj kopię zapasową") };
    case Overall::undetermined:
        // Leaves the switch for the grey look below, which thus also serves as the fallback.
        break;
    }
    return { neutralGrey(), QStringLiteral("Dysk nie zgłasza stanu") };
}

Ring ringOf(const DiskHealthInfo& disk)
{
    if (const auto used = disk.smartMetrics.percentageUsed) {
        // The inner clamp keeps the subtraction from overflowing on an absurd reading, the outer
        // one keeps the result a percentage. 30 used gives 70 left and a fraction of 0.7; 120 used
        // gives -20, which becomes 0.
        const qint64 left
            = std::clamp<qint64>(100 - std::clamp<qint64>(*used, -1000, 1000), 0, 100);
        return { double(left) / 100.0, QStringLiteral("kondycji"), std::nullopt,
            QStringLiteral("Według danych zgłaszanych przez dysk") };
    }
    // A status the disk does not report fills nothing: a third of a ring would read as a
    // judgement.
    double fraction = 0;
    // Without a wear figure the fraction is only a sign of the level, not a measurement, so the
    // label carries the disk's status text in place of a percentage.
    switch (disk.healthLevel()) {
    case DiskHealthInfo::HealthLevel::good:
        fraction = 1.0;
        break;
    case DiskHealthInfo::HealthLevel::warning:
    case DiskHealthInfo::HealthLevel::critical:
        fraction = 0.3;
        break;
    case DiskHealthInfo::HealthLevel::undetermined:
        break;
    }
    return { fraction, QStringLiteral("stan dysku"), disk.localizedSmartStatus(),
        QStringLiteral("Dysk nie podaje procentu zużycia") };
}

OV3BadgeKind badgeKind(DiskHealthInfo::HealthLevel level)
{
    switch (level) {
    case DiskHealthInfo::HealthLevel::good:
        return OV3BadgeKind::impactLow;
    case DiskHealthInfo::HealthLevel::critical:
        return OV3BadgeKind::impactHigh;
    // A level the disk does not report gets the same badge as a warning, not the one for low
    // impact.
    case DiskHealthInfo::HealthLevel::warning:
    case DiskHealthInfo::HealthLevel::undetermined:
        break;
    }
    return OV3BadgeKind::warn;
}

QString formatCount(qint64 value, const QLocale& locale)
{
    QLocale grouped = locale;
    // Clearing this one option brings the separators back even if the caller's locale omits them.
    // It is done on a copy, and the other number options stay as they were.
    grouped.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return grouped.toString(value);
}

// Days are added from 24 hours up, as whole days with the rest dropped: 23 gives "23 h", 100 gives
// "100 h (ok. 4 dni)".
QString formatPowerOnHours(qint64 hours, const QLocale& locale)
{
    QString text = formatCount(hours, locale);
    if (hours < 24)
        return text + QStringLiteral(" h");
    text.append(QStringLiteral(" h (ok. "));
    text.append(formatCount(hours / 24, locale));
    text.append(QStringLiteral(" dni)"));
    return text;
}

// Builds the rows in a fixed order, one for each reading the disk gives; a disk that gives none
// yields an empty list. In each chain the first matching limit wins, so the limits must stay in
// ascending order.
QList<Row> healthRows(const DiskHealthInfo& disk, const QLocale& locale)
{
    using S = OV3ValueStatus;
    QList<Row> rows;
    const DiskSmartMetrics& m = disk.smartMetrics;
    if (const auto n = disk.powerOnHours) {
        const QString label = QStringLiteral("Czas pracy");
        const QString value = formatPowerOnHours(*n, locale);
        // These limits belong to the higher grade: 999 hours is still low, 1000 is normal and 5000
        // is already high.
        if (*n < 1000)
            rows.append(graded(label, value, QStringLiteral("niski przebieg"), S::ok));
        else if (*n < 5000)
            rows.append(graded(label, value, QStringLiteral("normalny przebieg"), S::ok));
        else if (*n < 20000)
            rows.append(graded(label, value, QStringLiteral("wysoki przebieg"), S::warn));
        else
            rows.append(graded(label, value, QStringLiteral("bardzo wysoki przebieg"), S::warn));
    }
    if (const auto n = m.percentageUsed) {
        const QString label = QStringLiteral("Zużycie dysku");
        const QString value = QString::number(*n) + u'%';
        // Here the limits belong to the lower grade. Wear of 50 marks this row as a warning, while
        // overallStatus() reacts only above 80.
        if (*n <= 5)
            rows.append(graded(label, value, QStringLiteral("bardzo małe zużycie"), S::ok));
        else if (*n <= 20)
            rows.append(graded(label, value, QStringLiteral("niskie zużycie"), S::ok));
        else if (*n <= 80)
            rows.append(graded(label, value, QStringLiteral("normalne zużycie"), S::warn));
        else
            rows.append(graded(label, value, QStringLiteral("wysokie zużycie"), S::bad));
    }
    if (const auto n = m.dataUnitsWrittenBytes) {
        const QString label = QStringLiteral("Zapisano danych");
        const QString value = OV3::Format::fileSize(*n, locale);
        // Decimal terabytes, so 150,000,000,000,000 bytes count as 150 and fall in the raised
        // band.
        const double terabytes = double(*n) / 1e12;
        if (terabytes < 100)
            rows.append(graded(label, value, QStringLiteral("umiarkowany zapis, w normie"), S::ok));
        else if (terabytes < 300)
            rows.append(graded(label, value, QStringLiteral("podwyższony zapis"), S::warn));
        else
            rows.append(graded(label, value, QStringLiteral("wysoki zapis"), S::warn));
    }
    // The amount read is shown for information and gets the same grade whatever its size.
    if (const auto n = m.dataUnitsReadBytes)
        rows.append(graded(QStringLiteral("Odczytano danych"), OV3::Format::fileSize(*n, locale),
            QStringLiteral("W normie"), S::ok));
    if (const auto n = m.powerCycles) {
        const QString label = QStringLiteral("Uruchomienia zasilania");
        const QString value = formatCount(*n, locale);
        if (*n < 1000)
            rows.append(graded(label, value, QStringLiteral("normalne"), S::ok));
        else if (*n < 5000)
            rows.append(graded(label, value, QStringLiteral("podwyższone"), S::warn));
        else
            rows.append(graded(label, value, QStringLiteral("wysokie"), S::warn));
    }
    if (const auto n = m.unsafeShutdowns) {
        const QString label = QStringLiteral("Nagłe wyłączenia");
        const QString value = formatCount(*n, locale);
        // A single sudden shutdown is enough to leave the ok grade.
        if (*n == 0)
            rows.append(graded(label, value, QStringLiteral("brak"), S::ok));
        else if (*n <= 20)
            rows.append(graded(label, value, QStringLiteral("warto unikać"), S::warn));
        else if (*n <= 100)
            rows.append(graded(label, value, QStringLiteral("podwyższone"), S::warn));
        else
            rows.append(graded(label, value, QStringLiteral("wysokie"), S::bad));
    }
    if (const auto n = m.mediaDataIntegrityErrors) {
        const QString value = formatCount(*n, locale);
        // One error already turns this row bad, although overallStatus() makes only a warning of
        // it.
        rows.append(*n == 0 ? graded(QStringLiteral("Błędy nośnika"), value,
                        QStringLiteral("bardzo dobrze"), S::ok)
                            : graded(QStringLiteral("Błędy nośnika"), value,
                                QStringLiteral("wymaga uwagi"), S::bad));
    }
    // The raw value is not written out, only whether there is a warning.
    if (const auto n = m.criticalWarning)
        rows.append(*n == 0 ? graded(QStringLiteral("Ostrzeżenia dysku"), QStringLiteral("brak"),
                        QStringLiteral("brak ostrzeżeń"), S::ok)
                            : graded(QStringLiteral("Ostrzeżenia dysku"), QStringLiteral("są"),
                                QStringLiteral("ostrzeżenie"), S::bad));
    // A temperature that is no number has no whole degree to show.
    if (const auto t = m.temperatureCelsius; t && std::isfinite(*t)) {
        const QString label = QStringLiteral("Temperatura");
        const QString value = QString::number(wholeDegrees(*t)) + QStringLiteral("°C");
        // The grade uses the exact reading, not the rounded one shown: 45.4 is written as 45°C but
        // already counts as raised.
        if (*t <= 45)
            rows.append(graded(label, value, QStringLiteral("dobra"), S::ok));
        else if (*t <= 60)
            rows.append(graded(label, value, QStringLiteral("podwyższona"), S::warn));
        else
            rows.append(graded(label, value, QStringLiteral("wysoka"), S::bad));
    }
    // Support that is unknown adds no row; only a definite no is marked as a warning.
    if (const auto trim = disk.trimSupport)
        rows.append(*trim
                ? graded(QStringLiteral("Automatyczne porządkowanie dysku"),
                    QStringLiteral("włączone"), QStringLiteral("W normie"), S::ok)
                : graded(QStringLiteral("Automatyczne porządkowanie dysku"),
                    QStringLiteral("wyłączone"), QStringLiteral("typowe dla dysków USB"), S::warn));
    return rows;
}

QStringList spaceFigures(qint64 total, qint64 used, qint64 free, const QLocale& locale)
{
    // The result's order differs from the parameters': used, free, total. storageSegments() picks
    // its figures by these positions.
    return OV3::Format::fileSizes(QList<qint64> { used, free, total }, locale);
}

QString paramsSubtitle(const DiskHealthInfo& disk, const QLocale& locale)
{
    // The whole disk's size, beside the space card's smaller figure of the startup volume.
    QStringList parts { QStringLiteral("Pojemność całego dysku ")
        + OV3::Format::fileSize(disk.capacityBytes, locale) };
    if (disk.serialNumber && !disk.serialNumber->isEmpty())
        parts << QStringLiteral("Numer seryjny ") + *disk.serialNumber;
    // A lone dash stands for no protocol, so it is left out like an empty name.
    if (disk.protocolName && !disk.protocolName->isEmpty()
        && *disk.protocolName != QStringLiteral("—"))
        parts << *disk.protocolName;
    return parts.join(QStringLiteral(" · "));
}

QString screenTitle(const std::optional<DiskHealthInfo>& disk, const QString& startupVolumeName)
{
    if (!disk)
        return QStringLiteral("Stan dysku");
    const QString name = disk->model && !disk->model->isEmpty() ? *disk->model : disk->mediaName;
    // A volume without a name of its own adds nothing: its mount point is no name.
    if (disk->isRemovable || startupVolumeName.isEmpty() || startupVolumeName == u'/')
        return name;
    return name + QStringLiteral(" - ") + startupVolumeName;
}

QString pickerEntry(const DiskHealthInfo& disk)
{
    // Takes the media name even where screenTitle() would prefer the model.
    return disk.isRemovable ? disk.mediaName + QStringLiteral(" (zewnętrzny)") : disk.mediaName;
}

bool diskCritical(qint64 total, qint64 used)
{
    // The first test keeps a zero total out of the division. Exactly 90 % is not critical yet: 900
    // of 1000 is not, 901 is.
    return total >= 1 && double(used) / double(total) > 0.9;
}

bool freeSpaceEnough(qint64 total, qint64 free)
{
    // An unknown total counts as enough, so no shortage is reported without figures. Of 1000, 100
    // free is enough and 99 is not.
    return total <= 0 || double(free) / double(total) >= 0.1;
}

OV3StorageSegments storageSegments(qint64 total, qint64 used, qint64 free, const QLocale& locale)
{
    if (total < 1)
        return {};
    // Capped at 1, so that a used figure above the total cannot push the bar past its end.
    const double u = std::min(double(used) / double(total), 1.0);
    const bool critical = diskCritical(total, used);
    // Written as the card's legend writes them, beside the total.
    const QStringList figures = spaceFigures(total, used, free, locale);
    // The free share is the rest of the bar, not free divided by total, so the two parts fill it
    // even when the figures do not add up. With total 1000, used 700 and free 250 the shares are
    // 0.7 and 0.3, while the text still gives the 250.
    return {
        { u, critical ? OV3::Palette::red() : violet(), QStringLiteral("zajęte"), figures[0] },
        { std::max(1.0 - u, 0.0), neutralGrey(0.18), QStringLiteral("wolne"), figures[1] },
    };
}

std::optional<DiskHealthInfo> selectedDisk(
    const QList<DiskHealthInfo>& disks, const std::optional<QString>& selectedNode)
{
    if (selectedNode)
        for (const DiskHealthInfo& disk : disks)
            if (disk.deviceNode == *selectedNode)
                return disk;
    // Also reached when the selected node is no longer in the list.
    if (disks.isEmpty())
        return std::nullopt;
    return disks.first();
}

} // namespace HealthTexts
