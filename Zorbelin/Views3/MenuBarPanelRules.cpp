/*
 * Turns raw readings into the wording and colours of the panel, with no state kept between calls.
 * Each function takes plain values or the model and returns a finished text, a tint or a number,
 * so the same input gives the same output. The shares of used and compressed memory are computed
 * in one place and feed the header status, the label, the detail and the bar colours. Several
 * limits appear in more than one function and have to be changed together to keep header, text and
 * bar in agreement.
 */
#include "Views3/MenuBarPanelRules.h"

#include "App/MenuBarPanelModel.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Foundation/ByteCountText.h"
#include "Foundation/OV3Format.h"
#include "Services/Monitor/TemperatureLevel.h"
#include "Services/Monitor/TemperatureService.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace MenuBarPanelRules
{

namespace Palette = OV3::Palette;

namespace
{

const QString checking = QStringLiteral("sprawdzam…");

// Ten percent itself counts as low. Charging is compared with true, so anything short of a
// definite yes leaves the warning on.
bool lowCharge(const BatteryHealthInfo& battery)
{
    return battery.chargePercent && *battery.chargePercent <= 10 && battery.isCharging != true;
}

} // namespace

Tinted status(const MenuBarPanelModel& model, const std::optional<BatteryHealthInfo>& battery,
    const std::optional<MemoryReading>& memory, std::optional<double> cpuCelsius,
    bool monitorPassed)
{
    // A total below 1 stands for a disk not read yet, whose free percentage must not raise an
    // alarm.
    const bool diskRead = model.diskTotal() >= 1;
    // Tested before all else: 4 percent free ends here in the bad colour, while 5 to 9 percent
    // only reaches the milder warning below.
    if (diskRead && model.freePercent() <= 4)
        return { QStringLiteral("Bardzo mało miejsca na dysku"), Palette::vBad() };
    const auto warn = [](const char* text) {
        return Tinted { QString::fromUtf8(text), Palette::vWarn() };
    };
    if (diskRead && model.freePercent() <= 9)
        return warn("Mało miejsca na dysku");
    if (battery) {
        if (lowCharge(*battery))
            return warn("Bateria prawie rozładowana");
        if (battery->healthPercent() < 80)
            return warn("Bateria zużyta");
    }
    // High use warns only while little of it is compressed: 0.90 used with 0.10 compressed warns,
    // but 0.90 with 0.30 does not. memoryDetail follows the same rule for its colour.
    if (memory && memory->total >= 1 && usedShare(*memory) >= 0.85
        && compressedShare(*memory) <= 0.25)
        return warn("Mało wolnej pamięci");
    if (cpuCelsius && *cpuCelsius >= 95)
        return warn("Procesor jest gorący");
    // Only what was read is summed: a reading that is missing is no reading that is fine.
    const bool memoryRead = memory && memory->total >= 1;
    // A Mac without a battery has nothing missing there, so it can still reach the final
    // all-clear.
    const bool batteryRead = !model.hasBattery() || battery.has_value();
    // Here a battery counts only if the model has one, so its mere absence is not taken for a
    // successful reading.
    if (!diskRead && !memoryRead && !cpuCelsius && !(model.hasBattery() && battery))
        return { monitorPassed ? QStringLiteral("Nie udało się odczytać stanu Maca") : checking,
            Palette::ink2() };
    if (!diskRead || !memoryRead || !cpuCelsius || !batteryRead)
        return { QStringLiteral("Bez problemów w tym, co odczytano"), Palette::ink2() };
    return { QStringLiteral("Wszystko w porządku"), Palette::vOK() };
}

Tinted diskDetail(const MenuBarPanelModel& model)
{
    if (model.diskTotal() < 1)
        return { checking, Palette::ink2() };
    const auto [free, total] = OV3::Format::fileSizes(model.diskFree(), model.diskTotal());
    const int freePercent = model.freePercent();
    // Uses the limits of status, 4 and 9 percent, so the card takes the header's colour for the
    // same disk.
    const QColor tone = freePercent <= 4 ? Palette::vBad()
        : freePercent <= 9               ? Palette::vWarn()
                                         : Palette::ink2();
    return { free + QStringLiteral(" wolne z ") + total, tone };
}

// Both limits are exclusive: 0.9 exactly still gives yellow to amber, and 0.8 exactly the ordinary
// colours.
QList<QColor> diskBarColors(double usedFraction)
{
    if (usedFraction > 0.9)
        return { Palette::amber(), Palette::red() };
    if (usedFraction > 0.8)
        return { Palette::yellow(), Palette::amber() };
    return { Palette::diskOk1(), Palette::diskOk2() };
}

double usedShare(const MemoryReading& memory)
{
    if (memory.total < 1)
        return 0;
    // With a total of 16, parts of 8, 3 and 1 give 12 / 16 = 0.75. The result is not capped at 1;
    // barFillWidth does that for the drawing.
    return double(memory.app + memory.wired + memory.compressed) / double(memory.total);
}

double compressedShare(const MemoryReading& memory)
{
    // Raising the total to at least 1 avoids a division by zero.
    return double(memory.compressed) / double(std::max<qint64>(memory.total, 1));
}

QString memoryLabel(const MemoryReading& memory)
{
    const double used = usedShare(memory);
    // Compression is asked first and hides the level of use: 0.90 used with 0.30 compressed reads
    // "część spakowana", not "mało wolnej".
    if (compressedShare(memory) > 0.25)
        return QStringLiteral("część spakowana");
    if (memory.total <= 0 || used < 0.70)
        return QStringLiteral("w normie");
    if (used < 0.85)
        return QStringLiteral("spore zużycie");
    return QStringLiteral("mało wolnej");
}

Tinted memoryDetail(const std::optional<MemoryReading>& memory)
{
    if (!memory)
        return { checking, Palette::ink2() };
    const double used = usedShare(*memory);
    // Mirrors the exceptions in status, so the text stays neutral for heavily compressed memory or
    // an unknown total.
    const bool calm = compressedShare(*memory) > 0.25 || memory->total < 1;
    return { QStringLiteral("zajęte ") + OV3::Format::percent(used) + QStringLiteral(" · ")
            + memoryLabel(*memory),
        !calm && used >= 0.85 ? Palette::vWarn() : Palette::ink2() };
}

// Looks at use alone, unlike memoryDetail: at 0.90 used and 0.30 compressed the bar runs from
// amber to red beside a neutral text.
QList<QColor> memoryBarColors(const MemoryReading& memory)
{
    const double used = usedShare(memory);
    if (memory.total > 0 && used >= 0.85)
        return { Palette::amber(), Palette::red() };
    if (memory.total > 0 && used >= 0.70)
        return { Palette::yellow(), Palette::amber() };
    return { Palette::indigo(), Palette::blue() };
}

Tinted processorDetail(std::optional<double> celsius, std::optional<double> load)
{
    QStringList lines;
    // Only the temperature can change the tone; a high load by itself stays neutral.
    QColor tone = Palette::ink2();
    if (celsius) {
        using TemperatureLevel::Level;
        const Level level = TemperatureLevel::of(TemperatureService::Kind::cpu, *celsius);
        if (level == Level::warm)
            tone = Palette::vWarn();
        else if (level == Level::hot)
            tone = Palette::vBad();
        lines << TemperatureService::format(celsius) + QStringLiteral(" · ")
                + TemperatureLevel::word(level);
    }
    // Tests whether a load is present, not its size, so a load of 0 still gets its line.
    if (load)
        lines << QStringLiteral("obciążenie ") + OV3::Format::percent(*load);
    return { lines.join(QLatin1Char('\n')), tone };
}

QString fanTitle(const QList<FanReading>& fans)
{
    return fans.size() == 1 ? QStringLiteral("Wentylator") : QStringLiteral("Wentylatory");
}

QString fanDetail(const QList<FanReading>& fans)
{
    QStringList speeds;
    bool allStill = true;
    for (const FanReading& fan : fans) {
        // Fractions are cut off before both the test and the text, so 0.9 counts as standing
        // still.
        const auto rpm = qint64(std::trunc(fan.rpm));
        allStill = allStill && rpm == 0;
        speeds << OV3::Format::count(rpm) + QStringLiteral(" obr./min");
    }
    // An empty list also ends here, since no fan has cleared the flag; the panel hides its fan
    // card in that case.
    if (allStill)
        return QStringLiteral("stoją, Mac jest chłodny");
    return speeds.join(QStringLiteral(" · "));
}

BatteryLines batteryLines(const std::optional<BatteryHealthInfo>& battery)
{
    if (!battery)
        return { { checking, Palette::ink2() }, {} };
    QStringList parts;
    if (battery->chargePercent)
        parts << QString::number(*battery->chargePercent) + QStringLiteral(" %");
    // Charging outranks the plain mention of a power supply, so at most one of these three is
    // added. If none applies, the charge stands alone.
    if (battery->isCharging == true)
        parts << QStringLiteral("ładowanie");
    else if (battery->externalConnected == true)
        parts << QStringLiteral("zasilacz podłączony");
    else if (battery->externalConnected == false)
        parts << QStringLiteral("na baterii");

    const qint64 health = battery->healthPercent();
    QString verdict = QStringLiteral("Dobra");
    // The worst verdict is tested first: 49 percent, or a design capacity of 0, gives "Do
    // wymiany". From 50 to 79 it is "Zużyta", as it is at 80 or more once 1001 cycles are reached;
    // 1000 cycles still pass as "Dobra".
    if (battery->designCapacitymAh <= 0 || health < 50)
        verdict = QStringLiteral("Do wymiany");
    else if (health < 80 || (battery->cycleCount && *battery->cycleCount >= 1001))
        verdict = QStringLiteral("Zużyta");
    // A low charge colours the detail even when the verdict on health is good.
    const bool warns = verdict != QStringLiteral("Dobra") || lowCharge(*battery);
    return { { parts.isEmpty() ? checking : parts.join(QStringLiteral(" · ")),
                 warns ? Palette::vWarn() : Palette::ink2() },
        QStringLiteral("sprawność ") + QString::number(health) + QStringLiteral(" % · ")
            + verdict.toLower() };
}

double barFillWidth(double trackWidth, double fraction)
{
    // On a track of 332, a fraction of 0.5 gives 166, 1.3 is cut to 1 and gives 332, and 0 gives
    // the stub of 4.
    return std::max(4.0, trackWidth * std::clamp(fraction, 0.0, 1.0));
}

} // namespace MenuBarPanelRules
