/*
 * Checks two text helpers with tables of cases: one splits text at newline characters, the other
 * reads a signed decimal integer.
 */
#include "Foundation/TextLines.h"
#include "Foundation/DecimalInteger.h"

#include <gtest/gtest.h>

TEST(TextLines, EveryNewlineCharacterBreaksALineOfItsOwn)
{
    // The two lists are the results with and without empty parts. A carriage return and a line
    // feed count as two breaks, so "a\r\nb" keeps an empty line between a and b. Empty text keeps
    // one empty part, or gives none when those are skipped.
    struct Case {
        QString text;
        QStringList kept;
        QStringList skipped;
    } const cases[] = {
        { QString(), { QString() }, {} },
        { QStringLiteral("a"), { "a" }, { "a" } },
        { QStringLiteral("a\r\nb"), { "a", "", "b" }, { "a", "b" } },
        { QStringLiteral("a\n"), { "a", "" }, { "a" } },
        { QStringLiteral("a\vb\fc\rd"), { "a", "b", "c", "d" }, { "a", "b", "c", "d" } },
        { QStringLiteral("a\u0085b\u2028c\u2029d"), { "a", "b", "c", "d" },
            { "a", "b", "c", "d" } },
        { QStringLiteral("a\tb c"), { "a\tb c" }, { "a\tb c" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(splitAtNewlines(c.text, Qt::KeepEmptyParts), c.kept);
        EXPECT_EQ(splitAtNewlines(c.text, Qt::SkipEmptyParts), c.skipped);
    }
}

TEST(TextLines, ADecimalIntegerIsASignAndDigitsOnly)
{
    // The largest qint64 is read, and one more gives no value instead of wrapping round. Spaces
    // are not trimmed, and the last row's non-ASCII bytes are refused as well.
    struct Case {
        const char* text;
        std::optional<qint64> value;
    } const cases[] = {
        { "42", 42 },
        { "+42", 42 },
        { "-42", -42 },
        { "007", 7 },
        { "9223372036854775807", Q_INT64_C(9223372036854775807) },
        { "9223372036854775808", std::nullopt },
        { "", std::nullopt },
        { "+", std::nullopt },
        { " 42", std::nullopt },
        { "42 ", std::nullopt },
        { "4 2", std::nullopt },
        { "0x2A", std::nullopt },
        { "4.2", std::nullopt },
        { "+-4", std::nullopt },
        { "\xd9\xa4\xd9\xa2", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(decimalInteger(QString::fromUtf8(c.text)), c.value);
    }
}
