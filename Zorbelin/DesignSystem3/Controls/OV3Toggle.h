#pragma once

#include "DesignSystem3/Controls/OV3Binding.h"
#include "DesignSystem3/Motion/OV3Transition.h"

#include <QAbstractButton>

// An on/off switch without a visible label, in the system's accent when on; a click asks
// the binding for the opposite value. Its label is its accessible name.
class OV3Toggle : public QAbstractButton
{
    Q_OBJECT
public:
    OV3Toggle(OV3Binding<bool> isOn, const QString& label, QWidget* parent = nullptr);

    bool isOn() const { return isOn_.get(); }
    QSize sizeHint() const override { return { 38, 22 }; }
    QSize minimumSizeHint() const override { return sizeHint(); }
    OV3Transition& knobTransition() { return knob_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override;

private:
    OV3Binding<bool> isOn_;
    OV3Transition knob_;
};
