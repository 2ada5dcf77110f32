#pragma once

#include <QList>
#include <QTest>
#include <QWidget>

// The controls Tab stops on, pressed in from's window, from from until it reaches until
// (which ends the list) or has gone limit stops without.
inline QList<QWidget*> tabStopsUntil(QWidget* from, const QWidget* until, int limit = 20)
{
    QWidget* window = from->window();
    from->setFocus(Qt::TabFocusReason);
    QList<QWidget*> stops;
    for (int i = 0; i < limit && window->focusWidget() != until; ++i) {
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        stops << window->focusWidget();
    }
    return stops;
}
