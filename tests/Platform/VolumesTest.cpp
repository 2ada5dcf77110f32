/*
 * Checks that the Linux volume query reports consistent total and available sizes for an existing
 * folder, and an empty result for a path it cannot measure.
 */
#include "Platform/Volumes.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

TEST(LinuxVolumes, MeasuresAnExistingPathsVolumeAndNothingElse)
{
    const auto capacity = Platform::LinuxVolumes().capacity(TestEnvironment::root());
    ASSERT_TRUE(capacity.has_value());
    ASSERT_TRUE(capacity->total.has_value());
    ASSERT_TRUE(capacity->available.has_value());
    EXPECT_GT(*capacity->total, 0);
    // Zero is allowed here, because a full volume is still valid.
    EXPECT_GE(*capacity->available, 0);
    EXPECT_LE(*capacity->available, *capacity->total);
    EXPECT_FALSE(capacity->availableForImportantUsage.has_value());

    EXPECT_FALSE(Platform::LinuxVolumes()
                     .capacity(TestEnvironment::root() + QStringLiteral("/System/Volumes/Data"))
                     .has_value());
}
