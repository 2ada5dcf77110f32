/*
 * Checks how single findings become one verdict: the points are summed, the sum picks the level,
 * and the findings are listed by falling points.
 */
#include "Models/OcenaPersystencji.h"

#include <gtest/gtest.h>

namespace
{

// Only the code and the points matter to these checks, so the texts between them stay empty.
PersistenceUstalenie finding(const char* kod, int punkty)
{
    return { QString::fromLatin1(kod), {}, {}, {}, punkty };
}

} // namespace

TEST(OcenaPersystencji, FindingsMakeAVerdictHighestFirstKeepingTheOrderOfEquals)
{
    // The totals mark the level borders: 0 and 1 are czysty, 2 and 4 doSprawdzenia, 5 and 10
    // podejrzane. With points 2, 3, 2, 3 for a to d, the threes lead and each pair keeps its
    // order: b, d, a, c. A finding worth 0 points is still listed.
    struct Case {
        QList<PersistenceUstalenie> found;
        QStringList order;
        int points;
        PoziomUwagi level;
    } const cases[] = {
        { {}, {}, 0, PoziomUwagi::czysty },
        { { finding("a", 1) }, { "a" }, 1, PoziomUwagi::czysty },
        { { finding("a", 1), finding("b", 1) }, { "a", "b" }, 2, PoziomUwagi::doSprawdzenia },
        { { finding("a", 3), finding("b", 1) }, { "a", "b" }, 4, PoziomUwagi::doSprawdzenia },
        { { finding("a", 2), finding("b", 3), finding("c", 2), finding("d", 3) },
            { "b", "d", "a", "c" }, 10, PoziomUwagi::podejrzane },
        { { finding("a", 0), finding("b", 5) }, { "b", "a" }, 5, PoziomUwagi::podejrzane },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order.join(u',').toStdString());
        const OcenaPersystencji verdict = ocenaZUstalen(c.found);
        QStringList order;
        for (const PersistenceUstalenie& u : verdict.ustalenia)
            order.append(u.kod);
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(verdict.punkty, c.points);
        EXPECT_EQ(verdict.poziom, c.level);
    }
}
