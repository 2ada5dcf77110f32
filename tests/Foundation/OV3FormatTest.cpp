/*
 * Fixes the exact Polish texts for counts, percentages, clock times, relative dates and plural
 * forms. Each test is mostly a table of inputs around the points where the text changes, compared
 * character by character. The plural tests build on the count tests, since a phrase starts with
 * the same grouped number. The time and date tests expect the process to run in Warsaw's local
 * time.
 */
#include "Foundation/OV3Format.h"
#include "Foundation/OV3Plural.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <limits>

namespace
{

// Test texts write the no-break space as "_" so that a plain space cannot pass for it.
QString nbsp(const char* text)
{
    // Only the underscores are replaced, so an ordinary space in a test text stays ordinary:
    // "1_002 pliki" has a no-break space inside the number and a plain one before the word.
    return QString::fromUtf8(text).replace(u'_', QChar(0x00A0));
}

// Gives the plural tests one noun whose three forms all differ, so a wrongly chosen form cannot go
// unnoticed.
QString files(qint64 n)
{
    return ov3Plural(n, QStringLiteral("plik"), QStringLiteral("pliki"), QStringLiteral("plików"));
}

} // namespace

// The minus sign does not count as a digit, so -999999 has one separator and none after the sign.
// The smallest qint64 is in the table because its positive counterpart does not fit the type, and
// code that negates the value first would overflow.
TEST(OV3Format, CountGroupsThreeDigitsWithNoBreakSpaces)
{
    const struct {
        qint64 value;
        const char* text;
    } cases[] = {
        { 0, "0" },
        { 7, "7" },
        { 999, "999" },
        { 1000, "1_000" },
        { 2048, "2_048" },
        { 99999, "99_999" },
        { 100000, "100_000" },
        { 1234567, "1_234_567" },
        { -5, "-5" },
        { -1234, "-1_234" },
        { -999999, "-999_999" },
        { std::numeric_limits<qint64>::max(), "9_223_372_036_854_775_807" },
        { std::numeric_limits<qint64>::min(), "-9_223_372_036_854_775_808" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(OV3::Format::count(c.value), nbsp(c.text)) << c.value;
}

// The fraction is multiplied by 100 and then rounded: 0.125 gives 12.5 and so 13, and -0.125 gives
// -13. Values above one are kept, so 2.0 reads as 200 %.
TEST(OV3Format, PercentRoundsHalvesAwayFromZeroWithoutClamping)
{
    const struct {
        double fraction;
        const char* text;
    } cases[] = {
        { 0.0, "0 %" }, { 0.5, "50 %" }, { 0.004, "0 %" },
        { -0.004, "0 %" }, // rounds to zero, so no minus sign
        { 0.125, "13 %" }, { -0.125, "-13 %" }, { 0.995, "100 %" },
        { 0.285, "28 %" }, // 0.285 * 100 is just below 28.5 in binary floating point
        { 1.234, "123 %" }, { 2.0, "200 %" },
        { 123.45, "12345 %" }, // per-cent values are never grouped
    };
    for (const auto& c : cases)
        EXPECT_EQ(OV3::Format::percent(c.fraction), QString::fromUtf8(c.text)) << c.fraction;
}

TEST(OV3Format, PercentOfAFractionThatCannotBeCountedIsADash)
{
    const double inf = std::numeric_limits<double>::infinity();
    // 1e17 is finite, but times 100 it is 1e19, beyond the largest qint64 of about 9.2e18. It has
    // to be caught before the conversion to an integer, just like NaN and the infinities.
    for (double fraction : { std::numeric_limits<double>::quiet_NaN(), inf, -inf, 1e17, -1e17 })
        EXPECT_EQ(OV3::Format::percent(fraction), QStringLiteral("— %")) << fraction;
    // The largest per-cent values that still fit are written out.
    EXPECT_EQ(OV3::Format::percent(9e16), QStringLiteral("9000000000000000000 %"));
}

// Seconds are cut off, not rounded: 9:05:59 is still 9:05.
TEST(OV3Format, TimeIsLocalHoursWithoutLeadingZeroAndMinutesWithTwoDigits)
{
    const QTimeZone warsaw("Europe/Warsaw");
    const struct {
        QTime local;
        const char* text;
    } cases[] = {
        { QTime(9, 5, 59), "9:05" },
        { QTime(23, 40), "23:40" },
        { QTime(0, 0), "0:00" },
        { QTime(12, 7, 30), "12:07" },
    };
    for (const auto& c : cases) {
        // On this winter date Warsaw is one hour ahead of UTC, so 9:05 goes in as 8:05 UTC and has
        // to come out as 9:05 again.
        const QDateTime local(QDate(2025, 3, 5), c.local, warsaw);
        // The zone the date was made in must not matter, only the user's own.
        EXPECT_EQ(OV3::Format::time(local.toUTC()), QString::fromUtf8(c.text));
    }
}

// The singular is for exactly 1, so 21 and 101 take the third form. The second form needs a last
// digit of 2 to 4 and last two digits other than 12 to 14: 22 and 122 have it, 12 and 112 do not.
// Negative numbers take the third form whatever their digits.
TEST(OV3Plural, ChoosesThePolishFormByTheLastDigits)
{
    const char* one = "plik";
    const char* few = "pliki";
    const char* many = "plików";
    const struct {
        qint64 n;
        const char* form;
    } cases[] = {
        { 0, many },
        { 1, one },
        { 2, few },
        { 3, few },
        { 4, few },
        { 5, many },
        { 11, many },
        { 12, many },
        { 13, many },
        { 14, many },
        { 21, many },
        { 22, few },
        { 24, few },
        { 25, many },
        { 101, many },
        { 111, many },
        { 112, many },
        { 114, many },
        { 122, few },
        { 1002, few },
        { 1000001, many },
        { -1, many },
        { -2, many },
        { -22, many },
    };
    for (const auto& c : cases)
        EXPECT_EQ(files(c.n), OV3::Format::count(c.n) + u' ' + QString::fromUtf8(c.form)) << c.n;

    // Walks the whole run from 5 to 21 without a gap, as it holds both the exceptions 12 to 14 and
    // 21, which ends in 1 but is not singular.
    for (qint64 n = 5; n <= 21; ++n)
        EXPECT_TRUE(files(n).endsWith(QStringLiteral(" plików"))) << n;
}

TEST(OV3Plural, WritesTheGroupedCountAndPassesPhrasesThrough)
{
    EXPECT_EQ(files(1002), nbsp("1_002 pliki"));
    EXPECT_EQ(files(1000001), nbsp("1_000_001 plików"));
    // The three forms may be whole phrases, and the second and third may be the same text; they
    // are put after the number unchanged.
    EXPECT_EQ(ov3Plural(3, "rzecz do naprawy", "rzeczy do naprawy", "rzeczy do naprawy"),
        QStringLiteral("3 rzeczy do naprawy"));
    EXPECT_EQ(ov3Plural(1, "sekundę", "sekundy", "sekund"), QStringLiteral("1 sekundę"));
    EXPECT_EQ(ov3Plural(2, "dzień", "dni", "dni"), QStringLiteral("2 dni"));
}

// Units are tried from years down to seconds, and the first with at least one whole step is used,
// with the rest dropped: 13 days are 1 week, and 59.9 seconds are 59. Months and years are
// calendar steps, so 15 May at 12:00:01 is one second short of a month before 15 June at noon and
// reads as 4 weeks. No difference at all is worded as the future, "za 0 sekund".
TEST(OV3Format, RelativeDateNamesTheLargestWholeCalendarUnit)
{
    // Local time is Warsaw's, which moved its clocks forward on 30 March 2025.
    const auto at = [](int year, int month, int day, int hour = 12, int minute = 0, int second = 0,
                        int ms = 0) {
        // A QDateTime made without a zone is in local time, which lets the rows at the end of
        // March cross the clock change.
        return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms));
    };
    // The present is a fixed noon passed in as an argument, so the results do not shift with the
    // day the test is run.
    const QDateTime now = at(2025, 6, 15);
    const struct {
        QDateTime date;
        QDateTime now;
        const char* text;
    } cases[] = {
        { now, now, "za 0 sekund" },
        { now.addSecs(-1), now, "1 sekundę temu" },
        { now.addMSecs(-59'900), now, "59 sekund temu" },
        { now.addSecs(-60), now, "1 minutę temu" },
        { now.addSecs(-22 * 60), now, "22 minuty temu" },
        { now.addSecs(-3599), now, "59 minut temu" },
        { now.addSecs(-3600), now, "1 godzinę temu" },
        { now.addSecs(3600), now, "za 1 godzinę" },
        { now.addSecs(-5 * 3600), now, "5 godzin temu" },
        { now.addSecs(-24 * 3600 + 1), now, "23 godziny temu" },
        { now.addDays(-1), now, "1 dzień temu" },
        { now.addDays(-3), now, "3 dni temu" },
        { now.addDays(2), now, "za 2 dni" },
        { now.addSecs(-7 * 24 * 3600 + 1), now, "6 dni temu" },
        { now.addDays(-7), now, "1 tydzień temu" },
        { now.addDays(-13), now, "1 tydzień temu" },
        { now.addDays(-14), now, "2 tygodnie temu" },
        { now.addDays(7), now, "za 1 tydzień" },
        { at(2025, 5, 15, 12, 0, 1), now, "4 tygodnie temu" },
        { at(2025, 5, 15), now, "1 miesiąc temu" },
        { at(2024, 11, 15), now, "7 miesięcy temu" },
        { at(2025, 11, 20), now, "za 5 miesięcy" },
        { at(2024, 6, 16), now, "11 miesięcy temu" },
        { at(2024, 6, 15), now, "1 rok temu" },
        { at(2023, 1, 1), now, "2 lata temu" },
        { at(2020, 6, 15), now, "5 lat temu" },
        { at(2013, 6, 15), now, "12 lat temu" },
        { at(2003, 6, 15), now, "22 lata temu" },
        { at(2027, 7, 1), now, "za 2 lata" },
        // A month added to the last day of January ends on the last day of February.
        { at(2025, 1, 31), at(2025, 2, 28), "1 miesiąc temu" },
        { at(2025, 1, 31), at(2025, 2, 27), "3 tygodnie temu" },
        // 23 hours by the clock, one calendar day.
        { at(2025, 3, 29), at(2025, 3, 30), "1 dzień temu" },
    };
    // The failure text shows the date with milliseconds, because some rows differ from a whole
    // unit by less than a second.
    for (const auto& c : cases)
        EXPECT_EQ(OV3::Format::relativeDate(c.date, c.now), QString::fromUtf8(c.text))
            << c.date.toString(Qt::ISODateWithMs).toStdString() << " from "
            << c.now.toString(Qt::ISODate).toStdString();
}
