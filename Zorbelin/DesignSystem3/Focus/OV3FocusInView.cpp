#include "DesignSystem3/Focus/OV3FocusInView.h"

#include <QApplication>
#include <QScrollArea>

OV3FocusInView::OV3FocusInView(QWidget* window)
    : QObject(window)
{
    connect(qApp, &QApplication::focusChanged, this, [window](QWidget*, QWidget* now) {
        if (!now || !window->isAncestorOf(now))
            return;
        // The innermost area first, so each outer one shows the control where it now lies.
        for (QWidget* up = now->parentWidget(); up && up != window; up = up->parentWidget()) {
            auto* area = qobject_cast<QScrollArea*>(up);
            if (area && area->widget() && area->widget()->isAncestorOf(now))
                area->ensureWidgetVisible(now);
        }
    });
}
