/*
 * Sorts one fixed list of app records in six orders and compares the paths that come out, then
 * checks the strings that stand for the orders. Each SortCase pairs an order with its expected
 * result, and the parameterised test feeds it to the sort together with a fresh fixture. Paths
 * identify the records, because two of them share a name.
 */
#include "Models/InstalledApp.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace
{

// A record made without the last argument has no modification date at all, which the date orders
// must treat apart from an old one.
InstalledAppPtr app(const char* name, const char* path, qint64 size,
    std::optional<QDateTime> modified = std::nullopt)
{
    auto made = std::make_shared<InstalledApp>();
    made->name = QString::fromUtf8(name);
    made->path = path;
    made->size = size;
    made->modificationDate = modified;
    return made;
}

// Noon in UTC on a fixed day keeps the dates independent of the machine's time zone and clock.
QDateTime day(int d)
{
    return QDateTime(QDate(2026, 3, d), QTime(12, 0), QTimeZone::utc());
}

struct SortCase {
    InstalledAppSort sort;
    // The paths of the fixture's records in the expected order.
    QList<QByteArray> expected;
};

// Adds nothing to the base class; it only ties the test to SortCase, so that each order runs and
// fails on its own.
class InstalledAppSortTest : public ::testing::TestWithParam<SortCase>
{
};

// Equal sizes, equal dates, names that differ only in case, digit runs, the same name in
// two folders, undated records: each order's tie rules are needed somewhere.
QList<InstalledAppPtr> fixture()
{
    return {
        app("App 10", "/Applications/App 10.app", 500, day(3)),
        app("b", "/Applications/b.app", 100),
        app("App 9", "/Applications/App 9.app", 500, day(3)),
        app("Żółw", "/Applications/Zolw.app", 300, day(1)),
        app("A", "/Applications/A.app", 100),
        app("Zebra", "/Users/tester/Applications/Zebra.app", 700, day(5)),
        app("Zebra", "/Applications/Zebra.app", 50, day(2)),
        app("a", "/Applications/a-lower.app", 300, day(1)),
    };
}

} // namespace

TEST_P(InstalledAppSortTest, OrdersByTheRuleThenByNameThenByPath)
{
    const SortCase& testCase = GetParam();
    // App 10 leads the fixture but comes first in none of the expected orders, so a sort that
    // changed its input would be noticed at the end.
    const QList<InstalledAppPtr> input = fixture();
    QList<QByteArray> order;
    for (const InstalledAppPtr& made : sorted(testCase.sort, input))
        order << made->path;
    EXPECT_EQ(order, testCase.expected) << rawValue(testCase.sort).toStdString();
    // The input is left as it was.
    EXPECT_EQ(input.first()->name, QStringLiteral("App 10"));
}

// Ties fall back to the ascending name even when the main order is reversed: App 9 stands before
// App 10 in both largest and smallest, since digit runs compare as numbers. Records without a
// date, A and b, come last in newest and in oldest alike. By name, "a" precedes "A" although its
// path sorts later by bytes, so the name decides there. The two Zebra records have equal names,
// and their paths stay ascending even in nameDescending.
INSTANTIATE_TEST_SUITE_P(SixOrders, InstalledAppSortTest,
    ::testing::Values(
        SortCase { InstalledAppSort::largest,
            { "/Users/tester/Applications/Zebra.app", "/Applications/App 9.app",
                "/Applications/App 10.app", "/Applications/a-lower.app", "/Applications/Zolw.app",
                "/Applications/A.app", "/Applications/b.app", "/Applications/Zebra.app" } },
        SortCase { InstalledAppSort::smallest,
            { "/Applications/Zebra.app", "/Applications/A.app", "/Applications/b.app",
                "/Applications/a-lower.app", "/Applications/Zolw.app", "/Applications/App 9.app",
                "/Applications/App 10.app", "/Users/tester/Applications/Zebra.app" } },
        SortCase { InstalledAppSort::newest,
            { "/Users/tester/Applications/Zebra.app", "/Applications/App 9.app",
                "/Applications/App 10.app", "/Applications/Zebra.app", "/Applications/a-lower.app",
                "/Applications/Zolw.app", "/Applications/A.app", "/Applications/b.app" } },
        SortCase { InstalledAppSort::oldest,
            { "/Applications/a-lower.app", "/Applications/Zolw.app", "/Applications/Zebra.app",
                "/Applications/App 9.app", "/Applications/App 10.app",
                "/Users/tester/Applications/Zebra.app", "/Applications/A.app",
                "/Applications/b.app" } },
        SortCase { InstalledAppSort::nameAscending,
            { "/Applications/a-lower.app", "/Applications/A.app", "/Applications/App 9.app",
                "/Applications/App 10.app", "/Applications/b.app", "/Applications/Zebra.app",
                "/Users/tester/Applications/Zebra.app", "/Applications/Zolw.app" } },
        SortCase { InstalledAppSort::nameDescending,
            { "/Applications/Zolw.app", "/Applications/Zebra.app",
                "/Users/tester/Applications/Zebra.app", "/Applications/b.app",
                "/Applications/App 10.app", "/Applications/App 9.app", "/Applications/A.app",
                "/Applications/a-lower.app" } }));

TEST(InstalledAppSort, RawValuesRoundTripExactly)
{
    for (const InstalledAppSort sort : { InstalledAppSort::largest, InstalledAppSort::smallest,
             InstalledAppSort::newest, InstalledAppSort::oldest, InstalledAppSort::nameAscending,
             InstalledAppSort::nameDescending })
        EXPECT_EQ(installedAppSortFromRawValue(rawValue(sort)), sort);
    // Reading back is strict: a different case is refused, and so is "name", which is only the
    // beginning of nameAscending.
    EXPECT_EQ(installedAppSortFromRawValue(u"Largest"), std::nullopt);
    EXPECT_EQ(installedAppSortFromRawValue(u"name"), std::nullopt);
    EXPECT_EQ(rawValue(InstalledAppSort::nameAscending), QStringLiteral("nameAscending"));
}
