#pragma once

#include <QEvent>
#include <QObject>

// Counts the layout passes asked of a widget it is installed on as an event filter.
struct LayoutRequests : QObject {
    int count = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        count += event->type() == QEvent::LayoutRequest;
        return QObject::eventFilter(watched, event);
    }
};
