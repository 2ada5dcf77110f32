#pragma once

#include <QScrollBar>

class QAbstractScrollArea;

// A thin vertical bar laid over a scroll area in place of the area's own bar, which would
// take its width from what the area shows: content beside the area (a footer below it, the
// header above) then keeps the same edges whether or not the content fits. It follows the
// area's range and position both ways, is dragged like a bar, and shows only while there is
// something to scroll.
class OV3ScrollIndicator : public QScrollBar
{
    Q_OBJECT
public:
    static constexpr int width = 4;

    // `fromRightEdge` is where the bar's left side lies from the area's right edge: negative
    // inside the area, over its content's margin, positive beside it. The bar is a child of
    // `parent`, which must hold the area.
    OV3ScrollIndicator(QAbstractScrollArea* area, int fromRightEdge, QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QAbstractScrollArea* area_;
    int fromRightEdge_;
};
