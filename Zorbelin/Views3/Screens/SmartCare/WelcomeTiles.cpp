/*
 * Turns a snapshot of facts into the tiles of the home grid and does the arithmetic that fits the
 * grid into a window. Each computed tile runs through a chain of cases in which a usable reading
 * comes before "checking", and "not checked yet" is what remains; the fixed tiles never look at
 * the facts. Widths start from the texts: narrowestColumn feeds columns and threeColumnWidth.
 * Heights go from gridHeight through naturalHeight into scale. No state is kept between calls.
 */
#include "Views3/Screens/SmartCare/WelcomeTiles.h"

#include "Foundation/ByteCountText.h"
#include "Foundation/OV3Format.h"
#include "Foundation/OV3Plural.h"

#include <algorithm>
#include <cmath>

namespace
{

using Tone = OV3StatTile::Tone;
using WelcomeTiles::Tile;

const QString kChecking = QStringLiteral("sprawdzam…");
const QString kTileNotChecked = QStringLiteral("jeszcze nie sprawdzone");
// A finished check whose tile returned without a reading: checked, yet not known.
const QString kTileUnknown = QStringLiteral("nie udało się sprawdzić");

// A missing tile gives false, so the caller falls through to its "not checked" text instead of
// reporting a failure.
bool checkedUnknown(const WelcomeFacts& facts, const std::optional<SmartCareTile>& tile)
{
    return facts.scanned() && tile && tile->isUnknown();
}

// The newline is part of the value, so computed() carries it into the accessibility text as well.
QString lines(const QString& first, const QString& second)
{
    return first + QLatin1Char('\n') + second;
}

// The value is a constant description, so only the title goes into the accessibility text. The
// braces fill Tile by field order: swapping two QString fields in the struct would still compile
// and put texts in the wrong place.
Tile fixed(const QString& id, OV3::OrbStyle style, const QString& symbol, const QString& title,
    const QString& value, OV3Screen opens)
{
    return { id, style, symbol, title, value, Tone::neutral, title, opens };
}

// Here the value is the tile's state, so it is added to the accessibility text, for example
// "Prywatność: sprawdzam…".
Tile computed(const QString& id, OV3::OrbStyle style, const QString& symbol, const QString& title,
    const QString& value, Tone tone, OV3Screen opens)
{
    return { id, style, symbol, title, value, tone, title + QStringLiteral(": ") + value, opens };
}

Tile junkTile(const WelcomeFacts& facts)
{
    QString value = kTileNotChecked;
    const auto junk = facts.tile(SmartCareCategory::smieci);
    // The total is tested before isScanning, so an amount already found shows while the check
    // still runs. A total of 0 falls through, so the tile never offers zero bytes to clean.
    if (facts.result.totalReclaimable >= 1)
        value = OV3::Format::fileSize(facts.result.totalReclaimable)
            + QStringLiteral(" do posprzątania");
    else if (facts.result.isScanning)
        value = kChecking;
    // Checked and found clean (also read again after a clean): the hero above and the junk
    // screen say "Nic do sprzątania", so the tile does not claim it was never looked at.
    else if (facts.scanned() && junk && junk->status == TileStatus::empty)
        value = QStringLiteral("nic do sprzątania");
    else if (checkedUnknown(facts, junk))
        value = lines(kTileUnknown, QStringLiteral("część folderów czeka na dostęp"));
    return computed(QStringLiteral("smieci"), OV3::OrbStyle::green, QStringLiteral("trash"),
        QStringLiteral("Niepotrzebne pliki"), value, Tone::neutral, OV3Screen::junk);
}

// How many things a finished tile found, by one of its counts. A tile that found nothing
// carries no count, yet it was checked: without this it would read "jeszcze nie sprawdzone"
// after the check.
std::optional<int> foundCount(
    const std::optional<SmartCareTile>& tile, std::optional<int> SmartCareTile::*count)
{
    // No tile means no answer, which callers must keep apart from a count of 0.
    if (!tile)
        return std::nullopt;
    // Only the empty status turns a missing count into 0. With any other status a missing count
    // stays missing, and the caller moves on to its next case.
    if (tile->status == TileStatus::empty && !(*tile.*count))
        return 0;
    // Unary * binds tighter than .*, so this reads the chosen member of the tile: detailCount for
    // privacy, count for startup.
    return *tile.*count;
}

Tile privacyTile(const WelcomeFacts& facts)
{
    const auto privacy = facts.tile(SmartCareCategory::prywatnosc);
    QString value;
    Tone tone = Tone::neutral;
    // A count is used only once facts.scanned() holds. Then 0 reads as no traces, 1 to 1000 stays
    // neutral and 1001 is the first to warn.
    if (const std::optional<int> found = foundCount(privacy, &SmartCareTile::detailCount);
        facts.scanned() && found) {
        const int traces = *found;
        if (traces < 1) {
            value = QStringLiteral("brak śladów aktywności");
        } else {
            // A count comes only from an existing tile, so privacy can be dereferenced here. A
            // missing size is formatted as 0.
            value = lines(
                ov3Plural(traces, QStringLiteral("ślad aktywności"),
                    QStringLiteral("ślady aktywności"), QStringLiteral("śladów aktywności")),
                OV3::Format::fileSize(privacy->sizeBytes.value_or(0))
                    + QStringLiteral(" · możesz wyczyścić"));
            if (traces > 1000)
                tone = Tone::warn;
        }
    } else if (!facts.fullDiskAccess && !facts.result.isScanning) {
        // Stands before the unknown case, so without disk access the tile names that as the cause,
        // even before the first check. While a check runs this case is skipped and the tile can
        // say it is checking.
        value = QStringLiteral("potrzebuje dostępu do dysku");
    } else if (checkedUnknown(facts, privacy)) {
        value = lines(kTileUnknown, QStringLiteral("część danych czeka na dostęp"));
    } else {
        value = facts.result.isScanning ? kChecking : kTileNotChecked;
    }
    return computed(QStringLiteral("prywatnosc"), OV3::OrbStyle::pink, QStringLiteral("shield"),
        QStringLiteral("Prywatność"), value, tone, OV3Screen::privacy);
}

// The waiting text is set first and overwritten by a reading or a failure. Unlike privacy, a
// single item is enough for the warning tone.
Tile startupTile(const WelcomeFacts& facts)
{
    const auto startup = facts.tile(SmartCareCategory::autostart);
    QString value = facts.result.isScanning ? kChecking : kTileNotChecked;
    Tone tone = Tone::neutral;
    // Every item switched on, as the startup screen's footer counts them, not only
    // the user's own agents: a daemon that runs is never "nic dodatkowego".
    if (const std::optional<int> found = foundCount(startup, &SmartCareTile::count);
        facts.scanned() && found) {
        const int n = *found;
        if (n < 1) {
            value = QStringLiteral("nic dodatkowego nie uruchamia się z Makiem");
        } else {
            // The forms go in the order one, few, many that Polish needs: "program startuje",
            // "programy startują", "programów startuje".
            value = lines(
                ov3Plural(n, QStringLiteral("program startuje"),
                    QStringLiteral("programy startują"), QStringLiteral("programów startuje"))
                    + QStringLiteral(" z Makiem"),
                QStringLiteral("sprawdź, które są Ci potrzebne"));
            tone = Tone::warn;
        }
    } else if (checkedUnknown(facts, startup)) {
        value = lines(kTileUnknown, QStringLiteral("stan programów jest nieznany"));
    }
    return computed(QStringLiteral("start"), OV3::OrbStyle::blue, QStringLiteral("bolt"),
        QStringLiteral("Start systemu"), value, tone, OV3Screen::autoStart);
}

// Does not ask facts.scanned(): a disk tile that is ready speaks at once, even while the rest of
// the check runs.
Tile healthTile(const WelcomeFacts& facts)
{
    const auto disk = facts.tile(SmartCareCategory::kondycjaDysku);
    QString value = facts.result.isScanning ? QStringLiteral("sprawdzam dysk…")
                                            : QStringLiteral("jeszcze nie sprawdzony");
    Tone tone = Tone::neutral;
    if (disk && disk->status == TileStatus::ready) {
        // healthWarning has three states: missing means the disk reports nothing, true is a
        // warning, false is none. The missing case must come first, as the next test dereferences
        // the optional.
        if (!disk->healthWarning) {
            value = lines(
                QStringLiteral("dysk nie zgłasza stanu"), QStringLiteral("zajrzyj do szczegółów"));
        } else if (*disk->healthWarning) {
            value = lines(QStringLiteral("dysk ostrzega"), QStringLiteral("zajrzyj do szczegółów"));
            tone = Tone::bad;
        } else {
            value = lines(
                QStringLiteral("dysk bez ostrzeżeń"), QStringLiteral("temperatura i zużycie"));
        }
    } else if (disk && disk->status == TileStatus::error && !facts.result.isScanning) {
        // An error counts only when no check runs; until then the "sprawdzam dysk…" set above
        // stays.
        value = lines(kTileUnknown, QStringLiteral("zajrzyj do szczegółów"));
    }
    return computed(QStringLiteral("dysk"), OV3::OrbStyle::indigo,
        QStringLiteral("waveform.path.ecg"), QStringLiteral("Stan dysku"), value, tone,
        OV3Screen::health);
}

// The two readings are independent, so the value has two lines, one line, or the general
// description when neither is there. A temperature of 61.6 reads "procesor 62 °C".
Tile resourcesTile(const WelcomeFacts& facts)
{
    QStringList parts;
    if (facts.cpuTemperature)
        parts << QStringLiteral("procesor ") + QString::number(std::llround(*facts.cpuTemperature))
                + QStringLiteral(" °C");
    if (facts.memoryUsed)
        parts << QStringLiteral("pamięć ") + OV3::Format::percent(*facts.memoryUsed)
                + QStringLiteral(" zajęta");
    const QString value = parts.isEmpty() ? QStringLiteral("temperatura, pamięć i obciążenie")
                                          : parts.join(QLatin1Char('\n'));
    return computed(QStringLiteral("zasoby"), OV3::OrbStyle::amber, QStringLiteral("gauge.medium"),
        QStringLiteral("Zasoby"), value, Tone::neutral, OV3Screen::temps);
}

Tile batteryTile(const WelcomeFacts& facts)
{
    // batteryPercent wins when both are set; batteryReadPercent only fills in for it. With
    // neither, the tile shows the description alone in a neutral tone.
    const auto percent = facts.batteryPercent ? facts.batteryPercent : facts.batteryReadPercent;
    const QString capacity = QStringLiteral("pojemność i liczba ładowań");
    QString value = capacity;
    Tone tone = Tone::neutral;
    if (percent) {
        value
            = lines(QStringLiteral("sprawność ") + QString::number(*percent) + QStringLiteral(" %"),
                capacity);
        // The limit is strict: 80 stays neutral, 79 warns.
        if (*percent < 80)
            tone = Tone::warn;
    }
    return computed(QStringLiteral("bateria"), OV3::OrbStyle::indigo, QStringLiteral("battery.100"),
        QStringLiteral("Stan baterii"), value, tone, OV3Screen::battery);
}

} // namespace

namespace WelcomeTiles
{

// The conditional tiles are appended at the end, so the first nine keep their places on every Mac.
// The list holds 9 to 12 tiles, which is three or four rows of three.
QList<Tile> tiles(const WelcomeFacts& facts)
{
    QList<Tile> list = {
        junkTile(facts),
        privacyTile(facts),
        startupTile(facts),
        fixed(QStringLiteral("duplikaty"), OV3::OrbStyle::green, QStringLiteral("doc.on.doc"),
            QStringLiteral("Duplikaty plików"),
            lines(
                QStringLiteral("znajdź identyczne kopie"), QStringLiteral("jedna zawsze zostaje")),
            OV3Screen::dup),
        fixed(QStringLiteral("duze"), OV3::OrbStyle::amber, QStringLiteral("shippingbox.fill"),
            QStringLiteral("Największe pliki"),
            lines(QStringLiteral("pliki ponad 500 MB"),
                QStringLiteral("filmy, archiwa, instalatory")),
            OV3Screen::large),
        fixed(QStringLiteral("aplikacje"), OV3::OrbStyle::teal, QStringLiteral("macwindow"),
            QStringLiteral("Aplikacje i pliki"),
            lines(QStringLiteral("usuń programy, których nie używasz"),
                QStringLiteral("znajdź duplikaty i największe pliki")),
            OV3Screen::uninstaller),
        fixed(QStringLiteral("foldery"), OV3::OrbStyle::cyan, QStringLiteral("folder.fill"),
            QStringLiteral("Foldery i rozmiary"),
            lines(QStringLiteral("co zajmuje miejsce na dysku"),
                QStringLiteral("od największego folderu")),
            OV3Screen::space),
        fixed(QStringLiteral("niszczarka"), OV3::OrbStyle::pink, QStringLiteral("flame"),
            QStringLiteral("Usuń trwale"),
            lines(QStringLiteral("pliki znikają od razu"), QStringLiteral("z pominięciem Kosza")),
            OV3Screen::shredder),
        fixed(QStringLiteral("konserwacja"), OV3::OrbStyle::blue,
            QStringLiteral("wrench.and.screwdriver"), QStringLiteral("Konserwacja"),
            lines(QStringLiteral("porządki systemowe"),
                QStringLiteral("migawki, sieć, wyszukiwanie")),
            OV3Screen::maintenance),
    };
    if (!facts.sandboxed) {
        list << healthTile(facts);
        list << resourcesTile(facts);
    }
    if (facts.hasBattery)
        list << batteryTile(facts);
    return list;
}

// Gaps lie only between rows: 4 rows take 4 * 96 + 3 * 18 = 438. Without the test, zero rows would
// give -18.
qreal rowsHeight(int rows)
{
    return rows <= 0 ? 0 : rows * kTileHeight + (rows - 1) * kGap;
}

// Adding 2 before the integer division rounds up: 9 tiles make 3 rows, 10 to 12 make 4.
qreal gridHeight(int tileCount)
{
    return rowsHeight((tileCount + 2) / 3);
}

// A hero lower than kHeroMinimum still counts as 340, and the constants add 92 around it and the
// grid. With four rows that is 340 + 92 + 438 = 870.
qreal naturalHeight(qreal heroHeight, qreal gridHeight)
{
    return std::max(heroHeight, kHeroMinimum) + 48 + gridHeight + 20 + 24;
}

// For a natural height of 870, an area of 724 leaves room for 700 and gives about 0.80. An area of
// 500 would give 0.55 and is held at 0.62, so the content is then taller than the room. From 894
// up the result stays 1, so content is never enlarged. The test on naturalHeight avoids dividing
// by zero.
qreal scale(qreal areaHeight, qreal naturalHeight)
{
    const qreal room = areaHeight - 24;
    const qreal raw = naturalHeight > 1 ? room / naturalHeight : room;
    return std::clamp(raw, kSmallestScale, 1.0);
}

// columns must be at least 1. A grid 900 wide gives three columns of (900 - 36) / 3 = 288; one
// narrower than its gaps gives 0, not a negative width.
qreal columnWidth(qreal gridWidth, int columns)
{
    return std::max<qreal>(0, (gridWidth - (columns - 1) * kGap) / columns);
}

// The empty value passed to the measurement leaves only the title to count. Starting from
// kNarrowestWidth sets a floor, which is also the result for an empty list.
qreal narrowestColumn(const QList<Tile>& tiles)
{
    qreal narrowest = OV3StatTile::kNarrowestWidth;
    for (const Tile& tile : tiles)
        narrowest = std::max(narrowest, OV3StatTile::widthForWholeText(tile.title, {}, tile.tone));
    return narrowest;
}

// Starts from narrowestColumn, so the result is never below it.
qreal roomyColumn(const QList<Tile>& tiles)
{
    qreal roomy = narrowestColumn(tiles);
    for (const Tile& tile : tiles)
        roomy = std::max(roomy, OV3StatTile::widthForWholeText(tile.title, tile.value, tile.tone));
    return roomy;
}

// The inverse of columnWidth for three columns: a column of 240 needs 756, and columnWidth(756, 3)
// gives 240 back. A change to the gaps has to reach both.
qreal threeColumnWidth(qreal narrowestColumn)
{
    return 3 * narrowestColumn + 2 * kGap;
}

// An exact fit still gets three columns: with a narrowest column of 240, a grid of 756 has three
// and one of 755 has two.
int columns(qreal gridWidth, qreal narrowestColumn)
{
    return columnWidth(gridWidth, 3) >= narrowestColumn ? 3 : 2;
}

} // namespace WelcomeTiles
