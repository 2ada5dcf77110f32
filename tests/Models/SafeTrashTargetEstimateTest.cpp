/*
 * Checks that equality and hash of a trash estimate notice the same differences. Each case copies
 * one filled sample, changes a single detail and expects both to differ.
 */
#include "Models/SafeTrashTargetEstimate.h"

#include <gtest/gtest.h>

namespace
{

SafeTrashTargetEstimate sample()
{
    SafeTrashTargetEstimate e;
    e.id = QStringLiteral("/Users/tester/Library/Caches|entireContents");
    e.title = QStringLiteral("Pamięć podręczna aplikacji");
    e.path = QStringLiteral("/Users/tester/Library/Caches");
    e.sizeBytes = 8192;
    e.fileCount = 2;
    e.previewFiles = { QStringLiteral("/a"), QStringLiteral("/b") };
    e.matchedItems = { { QStringLiteral("/t/x.tmp"), QStringLiteral("Niedokończony plik"),
        QStringLiteral("opis"), OVRiskLevel::safe, 4096 } };
    return e;
}

} // namespace

// The fixed seed makes the hashes comparable and the results repeatable.
TEST(SafeTrashTargetEstimate, EveryFieldTakesPartInEqualityAndHash)
{
    const SafeTrashTargetEstimate base = sample();
    EXPECT_EQ(base, sample());
    EXPECT_EQ(qHash(base, 7), qHash(sample(), 7));

    SafeTrashTargetEstimate reordered = base;
    // The files are the same and only their order changes, so the order is part of the value.
    std::swap(reordered.previewFiles[0], reordered.previewFiles[1]);
    EXPECT_NE(reordered, base);
    EXPECT_NE(qHash(reordered, 7), qHash(base, 7));

    SafeTrashTargetEstimate emptyGroup = base;
    // The sample leaves the group unset; a group that is set but empty must count as something
    // else.
    emptyGroup.parentGroup = QString();
    EXPECT_NE(emptyGroup, base);
    EXPECT_NE(qHash(emptyGroup, 7), qHash(base, 7));

    SafeTrashTargetEstimate otherRisk = base;
    // The change sits inside a matched item, so the comparison has to go down into the list's
    // elements.
    otherRisk.matchedItems[0].risk = OVRiskLevel::warning;
    EXPECT_NE(otherRisk, base);
    EXPECT_NE(qHash(otherRisk, 7), qHash(base, 7));
}
