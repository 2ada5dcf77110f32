/*
 * Presents the painted rows to assistive technology by passing each question on to the
 * SpaceFolderList behind the interface. Geometry, texts and presses come from the same methods
 * that serve the mouse and the keyboard, so they agree with what is painted, and no row data is
 * kept here.
 */
#include "Views3/Screens/Space/SpaceFolderListAccessible.h"

#include "Views3/Screens/Space/SpaceFolderList.h"

#include "DesignSystem3/Painting/OV3PaintedListAccessible.h"

namespace
{

class ListInterface : public OV3PaintedListAccessible
{
public:
    explicit ListInterface(SpaceFolderList* list)
        : OV3PaintedListAccessible(list)
    {
    }

    int rowCount() const override { return list()->rowCount(); }

    // The rows inside the part of the list that its scroll view shows.
    std::pair<int, int> rowsInSight() const override
    {
        const QRect shown = list()->visibleRegion().boundingRect();
        // First 0 and last -1 form an empty range, so a loop from first to last runs zero times.
        if (shown.isEmpty() || list()->rowCount() == 0)
            return { 0, -1 };
        constexpr qreal pitch = SpaceFolderRow::height + SpaceFolderRow::separator;
        // The visible part may reach below the last row, so the end is clamped to it.
        const int last = std::min(list()->rowCount() - 1, int(shown.bottom() / pitch));
        return { int(shown.top() / pitch), last };
    }

    QRect rowRect(int row) const override { return list()->rowRect(row).toAlignedRect(); }
    int rowAt(const QPoint& point) const override { return list()->rowAt(point); }

    QString rowText(int index, QAccessible::Text kind) const override
    {
        const SpaceFolderRow row = list()->row(index);
        switch (kind) {
        case QAccessible::Name:
            return row.accessibleLabel();
        case QAccessible::Description:
        case QAccessible::Help:
            return row.accessibleHint();
        default:
            return {};
        }
    }

    bool rowsPressable() const override { return true; }
    void pressRow(int row) override { list()->openRow(row); }

private:
    // The cast holds because the constructor takes nothing but a SpaceFolderList.
    SpaceFolderList* list() const { return static_cast<SpaceFolderList*>(widget()); }
};

} // namespace

namespace SpaceFolderListAccessible
{

void install()
{
    OV3PaintedListAccessible::install<SpaceFolderList, ListInterface>();
}

} // namespace SpaceFolderListAccessible
