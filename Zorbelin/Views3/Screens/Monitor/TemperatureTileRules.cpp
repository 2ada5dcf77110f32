/*
 * Pure functions that turn readings into what the tile shows: a colour, a chart range, the sample
 * under the pointer and a spoken name; none keeps state between calls.
 */
#include "Views3/Screens/Monitor/TemperatureTileRules.h"

#include "DesignSystem3/Theme/OV3Palette.h"
#include "Services/Monitor/TemperatureLevel.h"

#include <algorithm>
#include <cstdlib>

namespace TemperatureTileRules
{

QColor levelColor(TemperatureService::Kind kind, std::optional<double> celsius)
{
    if (!celsius)
        return OV3::Palette::ink2();
    switch (TemperatureLevel::of(kind, *celsius)) {
    case TemperatureLevel::Level::warm:
        return OV3::Palette::vWarn();
    case TemperatureLevel::Level::hot:
        return OV3::Palette::vBad();
    case TemperatureLevel::Level::cool:
    case TemperatureLevel::Level::normal:
        break;
    }
    return OV3::Palette::ink2();
}

std::pair<double, double> scale(const QList<TemperatureSample>& history)
{
    // Without samples minmax_element returns end iterators, which must not be dereferenced.
    if (history.isEmpty())
        return { 0, 0 };
    const auto [low, high] = std::minmax_element(history.cbegin(), history.cend(),
        [](const TemperatureSample& a, const TemperatureSample& b) { return a.value < b.value; });
    // Samples of 41, 47 and 44 give 38 to 50. A flat history of 45 still gets 42 to 48, so the
    // range has some height.
    return { low->value - 3, high->value + 3 };
}

std::optional<TemperatureSample> nearest(
    const QList<TemperatureSample>& history, const QDateTime& target)
{
    std::optional<TemperatureSample> best;
    qint64 bestDistance = 0;
    for (const TemperatureSample& sample : history) {
        const qint64 distance = std::llabs(sample.date.msecsTo(target));
        // Strictly less, so a tie keeps the sample met first: with samples at 10:00 and 10:02 and
        // a target of 10:01, both are 60000 ms away and 10:00 stays. That is the earlier one as
        // long as the history is in time order.
        if (!best || distance < bestDistance) {
            best = sample;
            bestDistance = distance;
        }
    }
    return best;
}

QString accessibleName(
    const QString& title, TemperatureService::Kind kind, std::optional<double> celsius)
{
    return title + QStringLiteral(": ") + TemperatureService::format(celsius) + QStringLiteral(", ")
        + TemperatureLevel::word(kind, celsius);
}

} // namespace TemperatureTileRules
