#include "Foundation/ByteCountText.h"

#include <gtest/gtest.h>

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
