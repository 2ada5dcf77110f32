/*
 * Shows progress through the steps and lets the user ask for another one. A click or an arrow key
 * ends in choose(), which only reports the wish through onSelect_. The row moves when setCurrent()
 * is called, which updates the checked dash, the Tab stop and the animated fill. Each change of
 * the fill repaints the dashes, and every dash reads its share back through fillOf().
 */
#include "Views3/Screens/Onboarding/OBStepIndicator.h"

#include "DesignSystem3/Focus/OV3FocusRing.h"
#include "DesignSystem3/Motion/OV3Animation.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

// One step's button. It keeps no progress of its own: the current step and its fill come from the
// row, which is also its parent.
class OBStepIndicator::Dash : public QAbstractButton
{
public:
    Dash(OBStepIndicator& row, int index)
        : QAbstractButton(&row)
        , row_(row)
        , index_(index)
    {
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        // A click moves the step, not the focus: Space must not press the dash clicked last.
        // Only the current step's dash is a Tab stop; the row gives it that.
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    // A click never unticks the current step's dash; the row decides what is checked.
    void nextCheckState() override { }

    // The arrows move the step as a click on the dash beside the current one would.
    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            // Counts from the row's current step, not from this dash's index. On the first step
            // this asks for -1, which choose() ignores, so the arrows stop at the ends.
            row_.choose(row_.current() - 1);
            break;
        case Qt::Key_Right:
        case Qt::Key_Down:
            row_.choose(row_.current() + 1);
            break;
        case Qt::Key_Home:
            row_.choose(0);
            break;
        case Qt::Key_End:
            row_.choose(int(row_.dashes_.size()) - 1);
            break;
        default:
            QAbstractButton::keyPressEvent(event);
        }
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Takes the click margin off again: from a dash 24 high, a bar 4 high remains.
        const QRectF bar = QRectF(rect()).adjusted(hitMargin, hitMargin, -hitMargin, -hitMargin);
        const double fill = row_.fillOf(index_);
        const QColor faint = OV3::rgb(255, 255, 255, 0.182);
        const QColor full = OV3::Palette::ink();
        // Mixes each channel, alpha included, by the fill. At 0.5 and an ink of alpha 1, alpha is
        // 0.182 + 0.818 * 0.5 = 0.591.
        const QColor colour
            = QColor::fromRgbF(float(faint.redF() + (full.redF() - faint.redF()) * fill),
                float(faint.greenF() + (full.greenF() - faint.greenF()) * fill),
                float(faint.blueF() + (full.blueF() - faint.blueF()) * fill),
                float(faint.alphaF() + (full.alphaF() - faint.alphaF()) * fill));
        painter.fillPath(OV3Shapes::continuousRect(bar, 2), colour);
        const qreal gap = OV3FocusRing::kGap + 1;
        OV3FocusRing::paint(
            painter, *this, OV3Shapes::continuousRect(bar.adjusted(-gap, -gap, gap, gap), 2 + gap));
    }

private:
    OBStepIndicator& row_;
    int index_;
};

OBStepIndicator::OBStepIndicator(int steps, std::function<void(int)> onSelect, QWidget* parent)
    : QWidget(parent)
    , onSelect_(std::move(onSelect))
    , fill_(1)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(barHeight + 2 * hitMargin);
    for (int i = 0; i < steps; ++i) {
        auto* dash = new Dash(*this, i);
        dash->setAccessibleName(QStringLiteral("Krok %1 z %2").arg(i + 1).arg(steps));
        connect(dash, &QAbstractButton::clicked, this, [this, i] { choose(i); });
        dashes_.append(dash);
    }
    // The first step is current from the start, matching current_ = 0 and a fill of 1. first()
    // needs a non-empty list, so steps must be at least 1.
    dashes_.first()->setChecked(true);
    dashes_.first()->setFocusPolicy(Qt::TabFocus);
    connect(&fill_, &OV3Transition::changed, this, [this] {
        for (QAbstractButton* dash : std::as_const(dashes_))
            dash->update();
    });
}

// Does not call onSelect_, so the owner can call it from that callback without a loop. The range
// is not checked here, unlike in choose(): step must be a valid index.
void OBStepIndicator::setCurrent(int step)
{
    if (step == current_)
        return;
    current_ = step;
    // The keyboard on the row goes with the step, so its ring is where the page now is.
    const bool focused = std::any_of(dashes_.begin(), dashes_.end(),
        [](const QAbstractButton* dash) { return dash->hasFocus(); });
    for (qsizetype i = 0; i < dashes_.size(); ++i) {
        dashes_.at(i)->setChecked(i == step);
        dashes_.at(i)->setFocusPolicy(i == step ? Qt::TabFocus : Qt::NoFocus);
    }
    if (focused)
        dashes_.at(step)->setFocus(Qt::TabFocusReason);
    fill_.change(step + 1, OV3Animation::easeOut(200));
}

void OBStepIndicator::choose(int step)
{
    if (step >= 0 && step < dashes_.size() && step != current_ && onSelect_)
        onSelect_(step);
}

double OBStepIndicator::fillOf(int index) const
{
    // While the fill runs from 1 to 3 and stands at 1.5, dash 0 gives 1, dash 1 gives 0.5 and dash
    // 2 gives 0.
    return std::clamp(fill_.value() - index, 0.0, 1.0);
}

void OBStepIndicator::resizeEvent(QResizeEvent*)
{
    const int count = int(dashes_.size());
    // For width 400 and three steps a bar is (400 - 20 - 20) / 3 = 120 wide, starting at 10, 140
    // and 270. With their margins, neighbouring dashes overlap by 10, and there the later one,
    // stacked on top, takes the click.
    const double bar = (width() - 2.0 * hitMargin - barSpacing * (count - 1)) / count;
    for (int i = 0; i < count; ++i) {
        const double left = hitMargin + i * (bar + barSpacing);
        dashes_.at(i)->setGeometry(
            QRectF(left - hitMargin, 0, bar + 2 * hitMargin, barHeight + 2 * hitMargin).toRect());
    }
}
