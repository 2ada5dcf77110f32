/*
 * Checks sizes, positions and ownership in a column and a row built from boxes of fixed size. Each
 * stack is resized to its own size hint and shown, as no outer layout does it, and the geometry is
 * read after the event loop has run.
 */
#include "DesignSystem3/Surfaces/OV3Stack.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace
{

QWidget* box(int width, int height)
{
    auto* widget = new QWidget;
    widget->setFixedSize(width, height);
    return widget;
}

TEST(OV3StackTest, ColumnStacksAtTheGivenSpacingAndRowCentresAcrossWithoutMargins)
{
    QWidget* top = box(30, 20);
    QWidget* bottom = box(50, 10);
    const std::unique_ptr<QWidget> column(OV3Stack::column({ top, bottom }, 6));
    QWidget* low = box(40, 10);
    QWidget* tall = box(20, 30);
    const std::unique_ptr<QWidget> row(OV3Stack::row({ low, tall }, 8));
    for (QWidget* stack : { column.get(), row.get() }) {
        stack->resize(stack->sizeHint());
        stack->show();
    }
    QCoreApplication::processEvents();

    EXPECT_EQ(column->sizeHint(), QSize(50, 20 + 6 + 10));
    EXPECT_EQ(top->geometry(), QRect(0, 0, 30, 20));
    EXPECT_EQ(bottom->geometry(), QRect(0, 26, 50, 10));
    // The stack becomes its widgets' parent, so the unique_ptr frees them too.
    EXPECT_EQ(top->parentWidget(), column.get());

    // Lengths and spacing add up to 68 along the row, and the tallest box gives 30 across it. The
    // low box then starts at (30 - 10) / 2 = 10, and the tall one at 40 + 8 = 48.
    EXPECT_EQ(row->sizeHint(), QSize(40 + 8 + 20, 30));
    EXPECT_EQ(low->geometry(), QRect(0, 10, 40, 10)) << "centred across the row";
    EXPECT_EQ(tall->geometry(), QRect(48, 0, 20, 30));
}

} // namespace
