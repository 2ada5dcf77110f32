/*
 * Checks that the analysis section is one list kept between calls, with the space screen at its
 * head.
 */
#include "App/SidebarSections.h"

#include <gtest/gtest.h>

namespace
{

TEST(SidebarSectionsTest, AnalysisSectionIsBuiltOnceAndKept)
{
    const QList<OV3SidebarItem>& first = SidebarSections::analysis();
    EXPECT_EQ(&first, &SidebarSections::analysis());
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(first.first().screen, OV3Screen::space);
}

} // namespace
