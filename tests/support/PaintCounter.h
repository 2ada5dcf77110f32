#pragma once

#include "support/ManualMsClock.h"

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <QWidget>

#include <initializer_list>
#include <vector>

// Counts the paintings of every widget it watches.
class PaintCounter : public QObject
{
public:
    // Watches the widget and every widget inside it now.
    void watch(QWidget* root)
    {
        root->installEventFilter(this);
        for (QWidget* child : root->findChildren<QWidget*>())
            child->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

// The region of each painting of one widget, in order.
class PaintedRegions : public QObject
{
public:
    explicit PaintedRegions(QWidget* widget) { widget->installEventFilter(this); }
    QList<QRegion> regions;
    QRegion united() const
    {
        QRegion all;
        for (const QRegion& each : regions)
            all += each;
        return all;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            regions.append(static_cast<QPaintEvent*>(event)->region());
        return QObject::eventFilter(watched, event);
    }
};

// How often a shown widget is painted after each move of its clock in turn, each counted over
// a quarter of a second: long enough for a frame timer's slowest tick.
inline std::vector<int> paintsAfterEach(
    QWidget& widget, ManualMsClock& time, std::initializer_list<qint64> moves)
{
    PaintCounter paints;
    paints.watch(&widget);
    std::vector<int> counts;
    for (const qint64 ms : moves) {
        paints.count = 0;
        time.advance(ms);
        QTest::qWait(250);
        counts.push_back(paints.count);
    }
    return counts;
}
