/*
 * Tests a fixed table that links each enumeration value to its raw text and is built at compile
 * time. One small table serves the lookups in both directions, and separate entry arrays are given
 * to the validity check to show which tables it accepts.
 */
#include "Foundation/EnumNames.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

enum class Size : std::uint8_t { small, medium, large };

// The text "mid" differs from its enumerator on purpose: a lookup that went by the enumerator's
// name would find "medium", which must not be found.
constexpr auto sizeNames = enumNames<Size>({
    { Size::small, "small" },
    { Size::medium, "mid" },
    { Size::large, "large" },
});

using Names = EnumNames<Size, 3>;

// The table gives the values in the order of the enumeration, and it is usable at compile time.
static_assert(sizeNames.values() == std::array { Size::small, Size::medium, Size::large });

TEST(EnumNames, EachValueTurnsIntoItsRawValueAndBack)
{
    const struct {
        Size value;
        const char* raw;
    } cases[] = { { Size::small, "small" }, { Size::medium, "mid" }, { Size::large, "large" } };
    for (const auto& c : cases) {
        EXPECT_EQ(sizeNames.rawValue(c.value), QLatin1String(c.raw));
        EXPECT_EQ(sizeNames.fromRaw(QString::fromLatin1(c.raw)), c.value) << c.raw;
    }
}

// The match takes the whole text, case and spaces included, and a miss gives nullopt instead of
// some default value.
TEST(EnumNames, OnlyAnExactRawValueIsFound)
{
    for (const char* text :
        { "Small", "SMALL", " small", "small ", "smal", "smallx", "medium", "" })
        EXPECT_EQ(sizeNames.fromRaw(QString::fromLatin1(text)), std::nullopt) << text;
    // A value cast from a number the enumeration does not have has no raw value.
    EXPECT_TRUE(sizeNames.rawValue(static_cast<Size>(3)).isEmpty());
}

// The check is called directly on plain arrays, so a bad table can be a row here with false as its
// expected result. Each bad row breaks a single rule; the one beyond ASCII holds the two UTF-8
// bytes of "ś".
TEST(EnumNames, ATableMustFollowTheEnumerationWithDistinctAsciiTexts)
{
    const struct {
        const char* why;
        std::array<Names::Entry, 3> entries;
        bool valid;
    } cases[] = {
        { "in order", { { { Size::small, "s" }, { Size::medium, "m" }, { Size::large, "l" } } },
            true },
        { "out of order", { { { Size::medium, "m" }, { Size::small, "s" }, { Size::large, "l" } } },
            false },
        { "a value twice", { { { Size::small, "s" }, { Size::small, "m" }, { Size::large, "l" } } },
            false },
        { "a raw value twice",
            { { { Size::small, "s" }, { Size::medium, "l" }, { Size::large, "l" } } }, false },
        { "an empty raw value",
            { { { Size::small, "s" }, { Size::medium, "" }, { Size::large, "l" } } }, false },
        { "a raw value beyond ASCII",
            { { { Size::small, "s" }, { Size::medium, "\xc5\x9b" }, { Size::large, "l" } } },
            false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Names::valid(c.entries), c.valid) << c.why;
}

} // namespace
