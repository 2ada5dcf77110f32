/*
 * Describes the painted rows of a FullFileListView to assistive tools, which would otherwise find
 * no child widgets for them. ListInterface keeps no copy of the rows: it asks the view at each
 * call and shifts positions between the viewport and the whole view. install() ties the interface
 * to the view class.
 */
#include "Views3/Screens/Junk/FullFileListAccessible.h"

#include "Views3/Screens/Junk/FullFileListView.h"

#include "DesignSystem3/Painting/OV3PaintedListAccessible.h"

namespace
{

class ListInterface : public OV3PaintedListAccessible
{
public:
    explicit ListInterface(FullFileListView* view)
        : OV3PaintedListAccessible(view)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = OV3PaintedListAccessible::state();
        state.multiSelectable = true;
        state.extSelectable = true;
        return state;
    }

    int rowCount() const override { return view()->rowCount(); }
    std::pair<int, int> rowsInSight() const override
    {
        // A last row before the first means an empty range, so a hidden view reports no rows in
        // sight.
        if (!view()->isVisible())
            return { 0, -1 };
        return { view()->firstVisibleRow(), view()->lastVisibleRow() };
    }

    // Rows are laid out in the viewport, the element stands for the whole view.
    QRect rowRect(int row) const override
    {
        return view()->rowRect(row).translated(view()->viewport()->pos());
    }
    int rowAt(const QPoint& point) const override
    {
        const QWidget* viewport = view()->viewport();
        // Points outside the viewport, such as on a scroll bar or frame, belong to no row.
        if (!viewport->geometry().contains(point))
            return -1;
        // The reverse of the shift in rowRect(): with the viewport at 30, a point at 50 is looked
        // up at 20.
        return view()->rowAt(point.y() - viewport->y());
    }

    QString rowText(int row, QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? view()->pathAt(row) : QString();
    }

    bool rowsSelectable() const override { return true; }
    bool isRowSelected(int row) const override { return view()->isSelected(row); }

private:
    // The cast holds because the constructor accepts nothing but a FullFileListView.
    FullFileListView* view() const { return static_cast<FullFileListView*>(widget()); }
};

} // namespace

namespace FullFileListAccessible
{

void install()
{
    OV3PaintedListAccessible::install<FullFileListView, ListInterface>();
}

} // namespace FullFileListAccessible
