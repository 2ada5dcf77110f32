/*
 * Turns temperature, load, fan and memory readings into the Polish wording, shares and bar
 * segments to be displayed. The functions keep no state between calls, so each result follows from
 * the arguments alone. The fans' label and tooltip both judge by the highest share of maximum
 * speed, while the displayed speed is picked by turns per minute. The memory texts and segments
 * all start from the same derived figures, so a change in how used or free memory is counted
 * reaches them together.
 */
#include "Views3/Screens/Monitor/TemperatureScreenRules.h"

#include "DesignSystem3/Theme/OV3Palette.h"
#include "Foundation/ByteCountText.h"
#include "Foundation/OV3Format.h"

#include <algorithm>
#include <cmath>

namespace TemperatureScreenRules
{

namespace
{

// A fan turning slower than this stands: the controller reports a few turns of a stopped fan.
constexpr double kStandingRpm = 50;
// Stands in where a fan has no positive maximum: 3000 rpm then gives a share of 0.5.
constexpr double kDefaultMaxRpm = 6000;

} // namespace

QString subtitle(const TemperatureReading& reading, bool isReading)
{
    // Tested before isReading, so a refresh keeps the last time on display instead of replacing it
    // with the reading message.
    if (reading.cpu || reading.gpu || reading.disk || reading.battery)
        return QStringLiteral(
                   "Odczyt na żywo z czujników Maca, odświeżany co 2 sekundy. Ostatnio: ")
            + OV3::Format::time(reading.time) + QLatin1Char('.');
    if (isReading)
        return QStringLiteral("Odczytuję czujniki…");
    // Nothing answered: no live reading stands above the notice that says so.
    return QStringLiteral("Brak odczytu z czujników.");
}

bool showsSensorNotice(bool unavailable, bool isReading)
{
    return unavailable && !isReading;
}

QString loadValue(std::optional<double> fraction)
{
    return fraction ? OV3::Format::percent(*fraction) : QStringLiteral("-");
}

QString loadStatus(std::optional<double> fraction)
{
    if (!fraction)
        return QStringLiteral("brak odczytu");
    if (*fraction < 0.3)
        return QStringLiteral("spokojnie");
    if (*fraction < 0.7)
        return QStringLiteral("pracuje");
    return QStringLiteral("mocno obciążony");
}

QString loadAccessibleName(const QString& title, std::optional<double> fraction)
{
    return QStringLiteral("Obciążenie ") + title + QStringLiteral(": ")
        + (fraction ? OV3::Format::percent(*fraction) : QStringLiteral("brak danych"));
}

double fanRatio(const FanReading& fan)
{
    // A maximum of 0 would divide by zero: the controller then does not know it.
    const double max = fan.maxRPM && *fan.maxRPM > 0 ? *fan.maxRPM : kDefaultMaxRpm;
    // Only the upper end is capped: 6600 rpm against 6000 would be 1.1 and becomes 1.0.
    return std::min(fan.rpm / max, 1.0);
}

std::optional<double> highestFanRatio(const QList<FanReading>& fans)
{
    // Stays empty when the loop never runs, which lets callers tell no fans from fans at a share
    // of 0.
    std::optional<double> highest;
    for (const FanReading& fan : fans)
        highest = std::max(highest.value_or(0), fanRatio(fan));
    return highest;
}

QString fanTitle(const QList<FanReading>& fans)
{
    return fans.size() < 2 ? QStringLiteral("Wentylator") : QStringLiteral("Wentylatory");
}

QString rpm(double value)
{
    return QString::number(std::llround(value));
}

QString fanValue(const QList<FanReading>& fans)
{
    // Has to come first, as std::ranges::max needs at least one element.
    if (fans.isEmpty())
        return QStringLiteral("brak");
    // Compares turns, not shares, so this may be another fan than the one fanLabel judges. With
    // 3000 of 6000 and 2500 of 2500 rpm the value shows 3000, while the label follows the second
    // fan's share of 1.0.
    const auto fastest = std::ranges::max(fans, {}, &FanReading::rpm);
    return rpm(fastest.rpm) + QStringLiteral(" obr./min");
}

QString fanLabel(const QList<FanReading>& fans)
{
    // Settled before any share is looked at: a list of fans all below 50 rpm counts as standing,
    // and exactly 50 counts as turning. An empty list also ends here, since none_of holds for it.
    if (std::ranges::none_of(fans, [](const FanReading& fan) { return fan.rpm >= kStandingRpm; }))
        return QStringLiteral("stoi, Mac jest chłodny");
    const double ratio = highestFanRatio(fans).value_or(0);
    if (ratio < 0.4)
        return QStringLiteral("cicho, zwykła praca");
    if (ratio < 0.75)
        return QStringLiteral("słychać, chłodzi przy obciążeniu");
    return QStringLiteral("głośno, sprawdź co obciąża procesor");
}

QString fanTooltip(const QList<FanReading>& fans)
{
    // The same 0.4 limit as the quiet label in fanLabel; the two must change together or the label
    // and tooltip would disagree.
    if (highestFanRatio(fans).value_or(0) < 0.4)
        return QStringLiteral(
            "Obroty na minutę. Przy zwykłej pracy wentylator często stoi albo kręci się wolno.");
    return QStringLiteral(
        "Obroty na minutę. Im wyższe, tym Mac głośniejszy. Sprawdź, co obciąża procesor.");
}

MemoryFigures memoryFigures(const MemoryReading& memory)
{
    MemoryFigures figures;
    figures.used = memory.app + memory.wired + memory.compressed;
    figures.free = std::max<qint64>(memory.total - figures.used, 0);
    // A total below 1 skips the division and leaves the share at 0 with no warning. With 16 GB in
    // total and parts of 8, 3 and 3 GB, used is 14, free is 2, and the share of 0.875 warns.
    if (memory.total >= 1) {
        figures.usedShare = double(figures.used) / double(memory.total);
        figures.warns = figures.usedShare >= 0.85;
    }
    return figures;
}

OV3StorageSegments memorySegments(const MemoryReading& memory)
{
    const MemoryFigures figures = memoryFigures(memory);
    // Each share is measured against the total, not against the sum of the parts, and the same
    // guard as in memoryFigures keeps a missing total from dividing by zero.
    const auto segment = [&](const QString& label, qint64 amount, const QColor& color) {
        const double share = memory.total >= 1 ? double(amount) / double(memory.total) : 0;
        return OV3StorageSegment { share, color, label, OV3::Format::fileSize(amount) };
    };
    return {
        segment(QStringLiteral("Aplikacje"), memory.app, OV3::Palette::blue()),
        segment(QStringLiteral("System"), memory.wired, OV3::Palette::indigo()),
        segment(QStringLiteral("Spakowana"), memory.compressed, OV3::Palette::amber()),
        segment(QStringLiteral("Wolna"), figures.free, OV3::rgb(120, 120, 128, 0.35)),
    };
}

namespace
{

std::pair<QString, QString> usedAndTotal(const MemoryReading& memory)
{
    return OV3::Format::fileSizes(memoryFigures(memory).used, memory.total);
}

} // namespace

QString memoryHeader(const MemoryReading& memory)
{
    const auto [used, total] = usedAndTotal(memory);
    return used + QStringLiteral(" z ") + total + QStringLiteral(" · ") + memory.pressureLabel();
}

QString memoryAccessibleName(const MemoryReading& memory)
{
    const auto [used, total] = usedAndTotal(memory);
    return QStringLiteral("Pamięć: ") + used + QStringLiteral(" z ") + total + QStringLiteral(", ")
        + memory.pressureLabel();
}

} // namespace TemperatureScreenRules
