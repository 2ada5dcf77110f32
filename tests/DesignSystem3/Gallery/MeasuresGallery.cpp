/*
 * Lists the pictures of components that show amounts: storage bars, legend, meters, size labels
 * and disk gauges. Local tables hold the cases, among them the edge values zero, full, more than
 * full and not a number, and each loop turns its rows into shots. The tables vanish when
 * measures() returns, so the closures hold copies of the values. The family registers itself as
 * "measure" at the end.
 */
#include "DesignSystem3/Measures/OV3DiskGauge.h"
#include "DesignSystem3/Measures/OV3Legend.h"
#include "DesignSystem3/Measures/OV3Meter.h"
#include "DesignSystem3/Measures/OV3SizeLabel.h"
#include "DesignSystem3/Measures/OV3StorageBar.h"
#include "DesignSystem3/Theme/OV3.h"
#include "Gallery.h"

#include <limits>

namespace
{

// Every comparison with this value is false, even with itself, so a plain range check or clamp may
// let it through. The bar, meter and gauge each get a picture with it.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Sample data for both a storage bar and the legend. The fractions add up to 0.42 + 0.18 + 0.12 =
// 0.72, leaving part of the bar free, and the last segment has a fraction of zero but still has a
// name and a size text.
OV3StorageSegments memory()
{
    using namespace OV3::Palette;
    return { { 0.42, blue(), QStringLiteral("Aplikacje"), QStringLiteral("6,7 GB") },
        { 0.18, magenta(), QStringLiteral("Przewodowa"), QStringLiteral("2,9 GB") },
        { 0.12, cyan(), QStringLiteral("Skompresowana"), QStringLiteral("1,9 GB") },
        { 0, amber(), QStringLiteral("Wymiana"), QStringLiteral("0 KB") } };
}

std::vector<GalleryShot> measures()
{
    std::vector<GalleryShot> shots;
    // Besides the ordinary case: no segments at all, segments that add up to 0.7 + 0.6 = 1.3 of
    // the bar, and a fraction that is not a number.
    const struct {
        const char* name;
        OV3StorageSegments segments;
    } bars[] = {
        { "memory", memory() },
        { "empty", {} },
        { "overfull",
            { { 0.7, OV3::Palette::green(), QStringLiteral("System"), QStringLiteral("") },
                { 0.6, OV3::Palette::indigo(), QStringLiteral("Dane"), QStringLiteral("") } } },
        { "notANumber",
            { { notANumber, OV3::Palette::red(), QStringLiteral("?"), QStringLiteral("") } } },
    };
    for (const auto& b : bars) {
        // The copy outlives the table; capturing b by reference would leave the closure dangling
        // by the time it runs.
        const OV3StorageSegments segments = b.segments;
        shots.push_back({ QStringLiteral("storageBar-") + QString::fromUtf8(b.name),
            [segments] { return new OV3StorageBar(segments, 16); }, {}, {}, 420 });
    }
    shots.push_back({ QStringLiteral("legend"), [] { return new OV3Legend(memory()); } });
    // Both ends of the range, a value between them and one that is not a number. The full meter
    // uses a different theme from the rest.
    const struct {
        const char* name;
        double fraction;
        OV3::Theme theme;
    } meters[] = { { "empty", 0, OV3::Theme::large }, { "third", 0.33, OV3::Theme::large },
        { "full", 1, OV3::Theme::dup }, { "notANumber", notANumber, OV3::Theme::large } };
    for (const auto& m : meters) {
        const double fraction = m.fraction;
        const OV3::Theme theme = m.theme;
        shots.push_back({ QStringLiteral("meter-") + QString::fromUtf8(m.name),
            [fraction, theme] { return new OV3Meter(fraction, theme); }, {}, {}, 240 });
    }
    // The two labels differ in whether the second text is there: unset here, a file count in the
    // next.
    shots.push_back({ QStringLiteral("sizeLabel-one"),
        [] { return new OV3SizeLabel(QStringLiteral("4 KB"), std::nullopt); } });
    shots.push_back({ QStringLiteral("sizeLabel-two"),
        [] { return new OV3SizeLabel(QStringLiteral("1,2 GB"), QStringLiteral("128 plików")); } });
    // The label is optional: most rows leave it unset and two give their own text, one short and
    // one long. The long one is paired with a long caption, so both texts are tested for room in
    // the same 260 wide gauge.
    const struct {
        const char* name;
        double fraction;
        std::optional<QString> label;
        const char* caption;
        const char* symbol;
    } gauges[] = {
        { "zero", 0, std::nullopt, "kondycja baterii", "battery.100" },
        { "quarter", 0.25, std::nullopt, "kondycja baterii", "battery.100" },
        { "most", 0.87, std::nullopt, "stan dysku", "internaldrive" },
        { "full", 1, std::nullopt, "stan dysku", "internaldrive" },
        { "label", 0.6, QStringLiteral("Dobra"), "stan dysku", "internaldrive" },
        { "longTexts", 0.4, QStringLiteral("Wymaga serwisu natychmiast"),
            "pojemność maksymalna względem fabrycznej", "internaldrive" },
        { "notANumber", notANumber, std::nullopt, "wczytywanie", "internaldrive" },
    };
    for (const auto& g : gauges) {
        const double fraction = g.fraction;
        const auto label = g.label;
        const QString caption = QString::fromUtf8(g.caption);
        const QString symbol = QString::fromUtf8(g.symbol);
        // [=] copies just the locals the body uses: fraction, caption, label and symbol. They were
        // taken out of g above because g refers to the local table. The same symbol string goes to
        // the gauge and to the list the test resolves, so the two cannot drift apart.
        shots.push_back({ QStringLiteral("diskGauge-") + QString::fromUtf8(g.name),
            [=] {
                return new OV3DiskGauge(fraction, OV3::Palette::diskOk1(), caption, label, symbol);
            },
            {}, { symbol }, 260 });
    }
    return shots;
}

const GalleryFamily measureFamily(QStringLiteral("measure"), measures);

} // namespace
