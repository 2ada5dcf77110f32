/*
 * Computes row positions in one pure function, place, and answers every size question and the
 * final geometry from it. Because the height reported for a width and the positions set later come
 * from the same rule and the same size hints, they agree.
 */
#include "DesignSystem3/Surfaces/OV3FlowLayout.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

OV3FlowLayout::Placement OV3FlowLayout::place(
    const QList<QSizeF>& sizes, double availableWidth, double spacing)
{
    Placement placement;
    double x = 0, y = 0, rowHeight = 0, widest = 0;
    for (const QSizeF& size : sizes) {
        // With width 100, spacing 8 and items 60, 30 and 50 wide, the second starts at 68 and ends
        // at 98, so it fits; the third would start at 106 and opens a new row.
        if (x > 0 && x + size.width() > availableWidth) {
            y += rowHeight + spacing;
            x = 0;
            rowHeight = 0;
        }
        placement.positions.append(QPointF(x, y));
        rowHeight = std::max(rowHeight, size.height());
        // Measured before the spacing is added, so the gap after a row's last item doesn't widen
        // the result.
        widest = std::max(widest, x + size.width());
        x += size.width() + spacing;
    }
    placement.size = QSizeF(widest, y + rowHeight);
    return placement;
}

OV3FlowLayout::OV3FlowLayout(double spacing, QWidget* parent)
    : QLayout(parent)
    , spacing_(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

OV3FlowLayout::~OV3FlowLayout()
{
    // Deletes the items still held; one removed through takeAt belongs to the caller.
    qDeleteAll(items_);
}

void OV3FlowLayout::addItem(QLayoutItem* item)
{
    items_.append(item);
}

QLayoutItem* OV3FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* OV3FlowLayout::takeAt(int index)
{
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

QList<QSizeF> OV3FlowLayout::idealSizes() const
{
    QList<QSizeF> sizes;
    for (const QLayoutItem* item : items_)
        sizes.append(QSizeF(item->sizeHint()));
    return sizes;
}

int OV3FlowLayout::heightForWidth(int width) const
{
    // Rounded up, so a fractional row height isn't cut off.
    return int(std::ceil(place(idealSizes(), width, spacing_).size.height()));
}

QSize OV3FlowLayout::sizeHint() const
{
    return place(idealSizes(), std::numeric_limits<double>::infinity(), spacing_).size.toSize();
}

QSize OV3FlowLayout::minimumSize() const
{
    // Any width will do: an item wider than the row overflows instead of pushing back.
    double tallest = 0;
    for (const QSizeF& size : idealSizes())
        tallest = std::max(tallest, size.height());
    return { 0, int(std::ceil(tallest)) };
}

void OV3FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QList<QSizeF> sizes = idealSizes();
    const Placement placement = place(sizes, rect.width(), spacing_);
    // Positions and sizes were built from items_ in its order, so one index serves all three
    // lists.
    for (qsizetype i = 0; i < items_.size(); ++i) {
        const QPointF at = rect.topLeft() + placement.positions.at(i);
        items_.at(i)->setGeometry(QRect(at.toPoint(), sizes.at(i).toSize()));
    }
}
