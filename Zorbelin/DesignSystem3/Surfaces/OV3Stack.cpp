/*
 * Builds small widget stacks from a list, with one template serving both columns and rows, and
 * empties layouts for refilling.
 */
#include "DesignSystem3/Surfaces/OV3Stack.h"

#include "DesignSystem3/Surfaces/OV3TextBlock.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace
{

template <typename Layout>
QWidget* stack(
    std::initializer_list<QWidget*> items, int spacing, Qt::Alignment alignment, QWidget* parent)
{
    auto* host = new QWidget(parent);
    auto* layout = new Layout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    // Adding an item also makes it a child of the host, which then owns it.
    for (QWidget* item : items)
        layout->addWidget(item, 0, alignment);
    return host;
}

} // namespace

namespace OV3Stack
{

OV3TextBlock* text(const QString& value, const OV3Font& font, const QColor& color, QWidget* parent)
{
    return new OV3TextBlock(value, font, color, parent);
}

QWidget* column(std::initializer_list<QWidget*> items, int spacing, QWidget* parent)
{
    return stack<QVBoxLayout>(items, spacing, {}, parent);
}

QWidget* row(std::initializer_list<QWidget*> items, int spacing, QWidget* parent)
{
    return stack<QHBoxLayout>(items, spacing, Qt::AlignVCenter, parent);
}

void clear(QLayout* layout)
{
    // Taking item 0 moves the rest down; an empty layout returns null, which ends the loop.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        // takeAt() hands the item over to the caller; deleting it does not delete its widget.
        delete item;
    }
}

} // namespace OV3Stack
