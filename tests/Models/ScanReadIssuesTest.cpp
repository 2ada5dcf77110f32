/*
 * Checks the record of places a scan could not read: a full count together with a short sample of
 * paths. Recording adds one place at a time and merging joins two records. In both, the count
 * always grows by the full amount, while the sample takes only new paths and stops at five, so the
 * count can exceed the number of paths.
 */
#include "Models/ScanReadIssues.h"

#include <gtest/gtest.h>

namespace
{

// Goes through record itself, so the result shows its counting and its limit.
ScanReadIssues recorded(const QStringList& paths)
{
    ScanReadIssues issues;
    for (const QString& path : paths)
        issues.record(path);
    return issues;
}

// Sets the fields directly, without the rules of record, so expected values do not depend on the
// code under test and a count can be larger than its paths.
ScanReadIssues made(qint64 count, QStringList paths)
{
    ScanReadIssues issues;
    issues.count = count;
    issues.samplePaths = std::move(paths);
    return issues;
}

// Seven different paths, two more than the sample can hold.
const QString A = QStringLiteral("/Users/ann/A");
const QString B = QStringLiteral("/Users/ann/B");
const QString C = QStringLiteral("/Users/ann/C");
const QString D = QStringLiteral("/Users/ann/D");
const QString E = QStringLiteral("/Users/ann/E");
const QString F = QStringLiteral("/Users/ann/F");
const QString G = QStringLiteral("/Users/ann/G");

} // namespace

TEST(ScanReadIssues, StartsEmpty)
{
    const ScanReadIssues issues;
    EXPECT_EQ(issues.count, 0);
    EXPECT_TRUE(issues.samplePaths.isEmpty());
}

TEST(ScanReadIssues, RecordCountsEveryPlaceAndKeepsTheFirstFiveNewPaths)
{
    struct Case {
        const char* name;
        QStringList recorded;
        ScanReadIssues expected;
    };
    // A repeated path still counts: A, B, A, C gives 4 with three paths. Once five are kept, a
    // sixth path raises the count to 6 and leaves the sample alone.
    const Case cases[] = {
        { "one", { A }, made(1, { A }) },
        { "the same twice", { A, A }, made(2, { A }) },
        { "seven different", { A, B, C, D, E, F, G }, made(7, { A, B, C, D, E }) },
        { "a repeat among others", { A, B, A, C }, made(4, { A, B, C }) },
        // The path is kept as given: an unresolved spelling is another path.
        { "spelled apart", { A, QStringLiteral("/Users/ann/./A") },
            made(2, { A, QStringLiteral("/Users/ann/./A") }) },
        { "full, then a new one", { A, B, C, D, E, F }, made(6, { A, B, C, D, E }) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(recorded(c.recorded), c.expected) << c.name;
}

TEST(ScanReadIssues, MergeAddsTheCountAndFillsFreePlacesWithNewPaths)
{
    struct Case {
        const char* name;
        ScanReadIssues into;
        ScanReadIssues other;
        ScanReadIssues expected;
    };
    // Up to the limit: 3 + 4 gives 7, and A, B, C leave two places, which D and E take while F and
    // G are dropped. A path known to both sides is kept once, yet the counts are added in full: 2
    // + 3 gives 5 for A, B and B, C. The order is kept as given, so C, A is not sorted.
    const Case cases[] = {
        { "overlapping", made(2, { A, B }), made(3, { B, C }), made(5, { A, B, C }) },
        { "into a full record", made(5, { A, B, C, D, E }), made(2, { F, G }),
            made(7, { A, B, C, D, E }) },
        { "up to the limit", made(3, { A, B, C }), made(4, { D, E, F, G }),
            made(7, { A, B, C, D, E }) },
        { "the empty record", made(2, { A, B }), ScanReadIssues {}, made(2, { A, B }) },
        { "into the empty record", ScanReadIssues {}, made(3, { C, A }), made(3, { C, A }) },
        // A count beyond its paths (recorded while full) is carried over whole.
        { "count beyond paths", made(1, { A }), made(9, { A }), made(10, { A }) },
    };
    for (const Case& c : cases) {
        // Merging changes its target, and the cases are constant, so it works on a copy.
        ScanReadIssues into = c.into;
        into.merge(c.other);
        EXPECT_EQ(into, c.expected) << c.name;
    }
}
