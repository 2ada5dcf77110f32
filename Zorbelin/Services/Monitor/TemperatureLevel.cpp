/*
 * Sorts a temperature into one of four levels by the limits of its sensor kind and gives the
 * Polish word for it.
 */
#include "Services/Monitor/TemperatureLevel.h"

#include <array>

namespace TemperatureLevel
{

Level of(TemperatureService::Kind kind, double celsius)
{
    using Kind = TemperatureService::Kind;
    // These limits hold for the kinds not named below. Each one is the first value of the next
    // level: a disk at 54.9 is normal, at 55 warm and at 65 hot.
    std::array<double, 3> limits { 60, 80, 95 };
    if (kind == Kind::disk)
        limits = { 45, 55, 65 };
    else if (kind == Kind::battery)
        limits = { 35, 40, 45 };
    if (celsius < limits[0])
        return Level::cool;
    if (celsius < limits[1])
        return Level::normal;
    if (celsius < limits[2])
        return Level::warm;
    return Level::hot;
}

QString word(Level level)
{
    switch (level) {
    case Level::cool:
        return QStringLiteral("chłodno");
    case Level::normal:
        return QStringLiteral("w normie");
    case Level::warm:
        return QStringLiteral("ciepło");
    case Level::hot:
        return QStringLiteral("gorąco");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

QString word(TemperatureService::Kind kind, std::optional<double> celsius)
{
    if (!celsius)
        return QStringLiteral("brak odczytu");
    return word(of(kind, *celsius));
}

} // namespace TemperatureLevel
