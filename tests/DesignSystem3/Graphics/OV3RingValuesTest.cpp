/*
 * Checks the values and texts a progress ring shows and speaks, and the look of each shield state.
 * Progress is first brought into 0…1, then rounded for the visible pill but cut down to whole
 * percent for the spoken value. The shield states are plain lookups from a state to colours,
 * symbol, label and a flag for a finished result.
 */
#include "DesignSystem3/Graphics/OV3RingValues.h"
#include "DesignSystem3/Graphics/StanTarczy.h"

#include <gtest/gtest.h>

#include <limits>

TEST(OV3RingValuesTest, PillRoundsWhileTheSpokenValueTruncates)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // 0.999 shows as 100 % but is spoken as 99, so speech does not announce completion early. 0.29
    // and 0.57 matter because 0.29 × 100 is slightly below 29 in binary floating point; truncating
    // that product directly would speak 28. NaN counts as 0, and the infinities end at the nearest
    // limit.
    const struct {
        double progress, drawn;
        const char* pill;
        const char* spoken;
    } cases[] = {
        { 0, 0, "0 %", "0 procent" },
        { 0.456, 0.456, "46 %", "45 procent" },
        { 0.29, 0.29, "29 %", "29 procent" },
        { 0.57, 0.57, "57 %", "57 procent" },
        { 0.999, 0.999, "100 %", "99 procent" },
        { 1, 1, "100 %", "100 procent" },
        { 1.4, 1, "100 %", "100 procent" },
        { -0.3, 0, "0 %", "0 procent" },
        { nan, 0, "0 %", "0 procent" },
        { inf, 1, "100 %", "100 procent" },
        { -inf, 0, "0 %", "0 procent" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        EXPECT_DOUBLE_EQ(OV3RingValues::drawn(c.progress), c.drawn);
        EXPECT_EQ(OV3RingValues::spokenValue(c.progress), QString::fromUtf8(c.spoken));
        EXPECT_EQ(OV3RingValues::pillText(c.progress), QString::fromUtf8(c.pill));
    }
}

TEST(StanTarczyTest, EachStateHasItsColoursSymbolAndLabel)
{
    // The first two states share a middle colour, so symbol and label are what tell them apart.
    const struct {
        StanTarczy stan;
        QRgb middle;
        const char* symbol;
        const char* label;
        bool result;
    } cases[] = {
        { StanTarczy::spoczynek, 0xff435bfa, "lock.fill", "Ochrona czeka na sprawdzenie", false },
        { StanTarczy::sprawdzanie, 0xff435bfa, "magnifyingglass", "Trwa sprawdzanie", false },
        { StanTarczy::czysto, 0xff2f9e44, "checkmark", "Nic groźnego nie znaleziono", true },
        { StanTarczy::znaleziono, 0xfff08c00, "exclamationmark", "Znaleziono rzeczy do przejrzenia",
            true },
    };
    for (const auto& c : cases) {
        const auto kolory = OV3TarczaStyle::kolory(c.stan);
        EXPECT_EQ(kolory[1].rgba(), c.middle);
        EXPECT_EQ(OV3TarczaStyle::symbol(c.stan), QString::fromUtf8(c.symbol));
        EXPECT_EQ(OV3TarczaStyle::etykieta(c.stan), QString::fromUtf8(c.label));
        EXPECT_EQ(OV3TarczaStyle::jestWynikiem(c.stan), c.result);
    }
    // The loop compares just the middle colour; these two lines sample the first and last colour,
    // one state each.
    EXPECT_EQ(OV3TarczaStyle::kolory(StanTarczy::znaleziono)[0].rgba(), 0xffffd43bu);
    EXPECT_EQ(OV3TarczaStyle::kolory(StanTarczy::czysto)[2].rgba(), 0xff1b6e2eu);
}
