#pragma once

#include "DesignSystem3/Motion/OV3Transition.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include <functional>

// A row of dashes, one per step, filled up to the current step; a click on a dash goes to
// that step. Each dash answers clicks a little beyond its thin bar, so the widget is
// taller than the bars by `hitMargin` above and below. The row is one Tab stop, the current
// step's dash, on which the arrows go to the step before or after.
class OBStepIndicator : public QWidget
{
    Q_OBJECT
public:
    static constexpr int hitMargin = 10;
    static constexpr int barHeight = 4;
    static constexpr int barSpacing = 10;

    OBStepIndicator(int steps, std::function<void(int)> onSelect, QWidget* parent = nullptr);

    void setCurrent(int step);
    int current() const { return current_; }
    // Asks for another step, as a click on its dash does; the current one or none is ignored.
    void choose(int step);
    QAbstractButton* dash(int index) const { return dashes_.at(index); }
    // The fill of a dash as drawn now, 0 (faint) to 1 (full).
    double fillOf(int index) const;
    OV3Transition& transition() { return fill_; }

    QSize sizeHint() const override { return { 200, barHeight + 2 * hitMargin }; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Dash;

    std::function<void(int)> onSelect_;
    QList<QAbstractButton*> dashes_;
    int current_ = 0;
    // The filled length of the row in dashes: index + 1 of the last full dash.
    OV3Transition fill_;
};
