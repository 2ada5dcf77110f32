#include "Views3/Screens/Onboarding/OBLeftColumn.h"
#include "Views3/Screens/Onboarding/OBModulePill.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

TEST(PillCloud, WrapsWithTheColumnAndEveryRowStartsAtTheLeadingEdge)
{
    OBLeftColumn column(22);
    QWidget* cloud = column.pillCloud();
    const QList<OBModulePill*> pills = cloud->findChildren<OBModulePill*>();
    ASSERT_EQ(pills.size(), OBLeftColumn::pills().size());

    auto rowsAt = [&](int width) {
        column.resize(width, 560);
        column.show();
        QCoreApplication::processEvents();
        QList<int> rowStarts;
        int lastY = -1;
        for (const QWidget* pill : pills) {
            if (pill->y() != lastY) {
                rowStarts.append(pill->x());
                lastY = pill->y();
            }
        }
        return rowStarts;
    };
    const QList<int> wide = rowsAt(498);
    const QList<int> narrow = rowsAt(300);
    EXPECT_GT(narrow.size(), wide.size());
    for (int start : wide + narrow)
        EXPECT_EQ(start, 0);
    // The cloud never grows past its limit, however wide the column.
    rowsAt(900);
    EXPECT_LE(cloud->width(), 430);
    // Narrower than any pill: one pill per row, each overflowing from the leading edge.
    EXPECT_EQ(rowsAt(120).size(), pills.size());
}
