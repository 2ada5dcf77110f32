/*
 * Functions that turn a scan result into what the screen shows, keeping no state between calls.
 * The choice of the active tile feeds both the category title and the subtitle, and a tile's mark
 * also decides its spoken value, so picture and speech agree. The two animation functions at the
 * end work on plain numbers: the caller supplies the step or the time.
 */
#include "Views3/Screens/SmartCare/ScanPhases.h"

#include <algorithm>
#include <cmath>

namespace ScanPhases
{

// A tile counts as finished once it is no longer scanning, whether or not it gave a reading: 3 of
// 4 give 0.75. The check for no tiles avoids a division by zero.
double progress(const SmartCareResult& result)
{
    if (result.tiles.isEmpty())
        return 0;
    const auto finished = std::count_if(result.tiles.begin(), result.tiles.end(),
        [](const SmartCareTile& tile) { return tile.status != TileStatus::scanning; });
    return double(finished) / double(result.tiles.size());
}

double targetBytes(const SmartCareResult& result)
{
    double sum = 0;
    // A ready tile without a size adds 0; a tile in another state adds nothing, even if it carries
    // a size.
    for (const auto& tile : result.tiles)
        if (tile.status == TileStatus::ready && tile.category != SmartCareCategory::analizaMiejsca)
            sum += double(tile.sizeBytes.value_or(0));
    return sum;
}

std::optional<SmartCareTile> activeTile(const SmartCareResult& result)
{
    if (!result.isScanning)
        return std::nullopt;
    for (const auto& tile : result.tiles)
        if (tile.status == TileStatus::scanning)
            return tile;
    return std::nullopt;
}

std::optional<QString> activeCategory(const SmartCareResult& result)
{
    const auto tile = activeTile(result);
    if (!tile)
        return std::nullopt;
    return title(tile->category);
}

QString title(SmartCareCategory category)
{
    switch (category) {
    case SmartCareCategory::smieci:
        return QStringLiteral("Niepotrzebne pliki");
    case SmartCareCategory::duplikaty:
        return QStringLiteral("Duplikaty plików");
    case SmartCareCategory::duzePliki:
        return QStringLiteral("Największe pliki");
    case SmartCareCategory::prywatnosc:
        return QStringLiteral("Wyczyść ślady");
    case SmartCareCategory::autostart:
        return QStringLiteral("Aplikacje przy starcie");
    case SmartCareCategory::kondycjaDysku:
        return QStringLiteral("Stan dysku i baterii");
    case SmartCareCategory::analizaMiejsca:
        // Leaves the switch for the shared return below, which also serves a value not listed, so
        // a text comes back in every case.
        break;
    }
    return QStringLiteral("Wolne miejsce");
}

QString text(SmartCareCategory category)
{
    switch (category) {
    case SmartCareCategory::smieci:
        return QStringLiteral("sprawdzam pliki tymczasowe i dzienniki…");
    case SmartCareCategory::duplikaty:
        return QStringLiteral("porównuję zdjęcia i dokumenty…");
    case SmartCareCategory::duzePliki:
        return QStringLiteral("szukam plików ponad 500 MB…");
    case SmartCareCategory::prywatnosc:
        return QStringLiteral("historia i dane stron…");
    case SmartCareCategory::autostart:
        return QStringLiteral("programy uruchamiane przy starcie…");
    case SmartCareCategory::kondycjaDysku:
        return QStringLiteral("sprawdzam, jak czuje się dysk…");
    case SmartCareCategory::analizaMiejsca:
        break;
    }
    return QStringLiteral("liczę wolne miejsce…");
}

QString subtitle(const SmartCareResult& result)
{
    if (!result.isScanning)
        return QStringLiteral("gotowe · przygotowuję wyniki");
    const auto active = activeTile(result);
    if (!active)
        return QStringLiteral("znalezione do tej pory · kończę…");
    return QStringLiteral("znalezione do tej pory · ") + text(active->category);
}

Mark mark(const SmartCareTile& tile, bool isActive)
{
    // isActive matters only while the tile is scanning; afterwards the mark stays the same even if
    // the caller still passes true.
    if (tile.status != TileStatus::scanning)
        return tile.isUnknown() ? Mark::unknown : Mark::finished;
    return isActive ? Mark::active : Mark::waiting;
}

QString accessibleValue(const SmartCareTile& tile, bool isActive)
{
    QString value;
    switch (mark(tile, isActive)) {
    case Mark::finished:
        value = QStringLiteral("gotowe");
        break;
    case Mark::unknown:
        value = QStringLiteral("stan nieznany");
        break;
    case Mark::active:
        value = QStringLiteral("w toku");
        break;
    case Mark::waiting:
        value = QStringLiteral("oczekuje");
        break;
    }
    const QString line = tile.phaseValue3();
    if (!line.isEmpty())
        value += QStringLiteral(", ") + line;
    return value;
}

QString ringAccessibleValue(double progress)
{
    // The cast cuts off the fraction: 6 of 7 tiles, 85.7, are spoken as 85.
    return QString::number(int(progress * 100)) + QStringLiteral(" procent");
}

double counterAt(double start, double target, int step, int steps)
{
    // The last step gives the target itself, free of rounding, and steps of 0 never reach the
    // division below.
    if (step >= steps)
        return target;
    // At step 12 of 24 from 0 to 1000, 1 - 0.5^2.2 is about 0.78, so the counter is already near
    // 782 halfway through.
    const double t = double(step) / double(steps);
    return start + (target - start) * (1 - std::pow(1 - t, 2.2));
}

Pulse pulse(double seconds, int ring)
{
    // Each ring runs 0.75 s behind the one before. fmod keeps the sign of its input, so a time
    // before the ring's first start gives a negative phase, held at 0 below. At 1.1 s ring 0 is
    // halfway: p = 1 - 0.5^3 = 0.875, scale about 1.47, opacity about 0.09.
    double phase = std::fmod(seconds - 0.75 * ring, 2.2);
    if (phase < 0)
        phase = 0;
    const double p = 1 - std::pow(1 - phase / 2.2, 3);
    return { 0.9 + 0.65 * p, 0.7 * (1 - p) };
}

} // namespace ScanPhases
