/*
 * Gathers the widgets of a layout that accept Tab, depth first in layout order, and links a list
 * of widgets into a tab chain. The result of focusable() can be passed straight to order().
 */
#include "DesignSystem3/Focus/OV3TabChain.h"

#include <QLayout>
#include <QWidget>

namespace OV3TabChain
{

void order(const QList<QWidget*>& controls)
{
    // A, B, C are linked as A to B, then B to C; a list of fewer than two changes nothing.
    for (qsizetype i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1], controls[i]);
}

namespace
{

void collect(const QLayout* layout, QList<QWidget*>& into)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* widget = item->widget()) {
            if (widget->focusPolicy() & Qt::TabFocus)
                into.append(widget);
            // A container that takes Tab itself comes before its contents.
            if (widget->layout())
                collect(widget->layout(), into);
        } else if (const QLayout* inner = item->layout()) {
            collect(inner, into);
        }
    }
}

} // namespace

QList<QWidget*> focusable(const QLayout* layout)
{
    QList<QWidget*> found;
    collect(layout, found);
    return found;
}

} // namespace OV3TabChain
