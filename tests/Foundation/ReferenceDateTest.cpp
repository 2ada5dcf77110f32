/*
 * Checks two conversions: seconds counted from the start of 2001 in UTC to a date and back, and a
 * JSON value to an integer. Input that cannot be represented gives no value instead of a nearest
 * one.
 */
#include "Foundation/ReferenceDate.h"
#include "Foundation/JsonInteger.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <limits>

namespace
{

TEST(ReferenceDateTest, SecondsCountFromTheStartOf2001InUtc)
{
    const QDateTime start(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    EXPECT_EQ(dateFromReferenceSeconds(0), start);
    // One day is 86,400 seconds, so this is half a second past midnight on 2 January; the fraction
    // survives as 500 milliseconds.
    EXPECT_EQ(dateFromReferenceSeconds(86'400.5), start.addMSecs(86'400'500));
    EXPECT_EQ(dateFromReferenceSeconds(-1), start.addSecs(-1));
    EXPECT_DOUBLE_EQ(referenceSecondsOf(start.addMSecs(1'250)), 1.25);
    EXPECT_FALSE(dateFromReferenceSeconds(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(dateFromReferenceSeconds(std::numeric_limits<double>::quiet_NaN()));
    // Finite, but far more milliseconds than 64 bits can count, so checking for infinity alone
    // would not do.
    EXPECT_FALSE(dateFromReferenceSeconds(1e300));
}

TEST(ReferenceDateTest, OnlyWholeJsonNumbersAreIntegers)
{
    const QJsonObject object = QJsonDocument::fromJson(
        R"({"whole": 42, "zero": 0, "negative": -7, "fraction": 2.5, "text": "3",
            "flag": true, "huge": 1e30})")
                                   .object();
    EXPECT_EQ(integerOf(object[QLatin1String("whole")]), 42);
    EXPECT_EQ(integerOf(object[QLatin1String("zero")]), 0);
    EXPECT_EQ(integerOf(object[QLatin1String("negative")]), -7);
    EXPECT_FALSE(integerOf(object[QLatin1String("fraction")]));
    EXPECT_FALSE(integerOf(object[QLatin1String("text")]));
    EXPECT_FALSE(integerOf(object[QLatin1String("flag")]));
    // Whole, yet beyond the 64-bit range, which ends near 9.2e18.
    EXPECT_FALSE(integerOf(object[QLatin1String("huge")]));
    EXPECT_FALSE(integerOf(object[QLatin1String("missing")]));
}

} // namespace
