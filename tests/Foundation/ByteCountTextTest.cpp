/*
 * Checks how byte counts shown next to each other are written, so that figures in one unit line
 * up. Each test runs a table of sizes through fileSizes or fileSizeFixed and compares the exact
 * text. The pair and list forms of fileSizes look at the whole group before choosing digits, while
 * fileSizeFixed judges one size alone. The Polish locale is passed in, so the expected comma does
 * not depend on the default locale.
 */
#include "Foundation/ByteCountText.h"

#include <gtest/gtest.h>

// The shared number of digits is the most that either size needs, not the most its unit allows:
// 270,55 makes 68,3 into 68,30, but 68,3 beside 270,5 stays at one digit and 100 beside 500 has
// none.
TEST(ByteCountText, SizesSideBySideShareTheirFractionDigitsWithinOneUnit)
{
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    const struct {
        qint64 first;
        qint64 second;
        const char* firstText;
        const char* secondText;
    } cases[] = {
        // One dropped its last zero, the other kept two digits.
        { 68'300'000'000, 270'550'000'000, "68,30 GB", "270,55 GB" },
        { 100'000'000'000, 500'000'000'000, "100 GB", "500 GB" },
        { 68'300'000'000, 270'500'000'000, "68,3 GB", "270,5 GB" },
        { 13'700'000, 250'000'000, "13,7 MB", "250,0 MB" },
        { 1'500'000'000'000, 2'000'000'000'000, "1,5 TB", "2,0 TB" },
        // Across units, or below a kilobyte, each keeps its own writing.
        { 980'000'000, 270'550'000'000, "980 MB", "270,55 GB" },
        { 0, 270'550'000'000, "0 KB", "270,55 GB" },
        { 999, 1'000, "999 bajtów", "1 KB" },
    };
    for (const auto& c : cases) {
        const auto& [first, second] = OV3::Format::fileSizes(c.first, c.second, polish);
        EXPECT_EQ(first, QString::fromUtf8(c.firstText)) << c.first << " " << c.second;
        EXPECT_EQ(second, QString::fromUtf8(c.secondText)) << c.first << " " << c.second;
    }
}

// Sharing goes unit by unit within one list: 222,70 GB keeps its zero because of 222,68 GB, while
// 5 MB, alone in its unit, gets none.
TEST(ByteCountText, AGroupOfSizesSharesTheDigitsOfEachUnit)
{
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    const struct {
        QList<qint64> sizes;
        QStringList texts;
    } cases[] = {
        // A disk's used, free and total space on one card.
        { { 202'250'000'000, 68'300'000'000, 270'550'000'000 },
            { "202,25 GB", "68,30 GB", "270,55 GB" } },
        { { 222'680'000'000, 222'700'000'000, 5'000'000 }, { "222,68 GB", "222,70 GB", "5 MB" } },
        { { 13'700'000, 250'000'000, 2'000'000'000 }, { "13,7 MB", "250,0 MB", "2 GB" } },
        { { 0, 999, 270'000'000'000 }, { "0 KB", "999 bajtów", "270 GB" } },
        { {}, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(OV3::Format::fileSizes(c.sizes, polish), c.texts)
            << c.texts.join(u'|').toStdString();
}

// Megabytes keep one digit and gigabytes two, even when they are zeros. Rounding can change the
// unit: 999'960'000 bytes are 999,96 MB, which round to 1000,0 MB and so are written as 1,00 GB.
TEST(ByteCountText, AFixedSizeKeepsEveryDigitOfItsUnit)
{
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    const struct {
        qint64 bytes;
        const char* text;
    } cases[] = {
        { 222'700'000'000, "222,70 GB" },
        { 222'680'000'000, "222,68 GB" },
        { 100'000'000'000, "100,00 GB" },
        { 13'000'000, "13,0 MB" },
        { 442'000, "442 KB" },
        { 999'960'000, "1,00 GB" },
        { 0, "0 KB" },
        { 5, "5 bajtów" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(OV3::Format::fileSizeFixed(c.bytes, polish), QString::fromUtf8(c.text))
            << c.bytes;
}
