#pragma once

#include "DesignSystem3/Controls/OV3Binding.h"

#include <QAbstractButton>

// A selection checkbox centred in a 44 × 36 pt hit area; a click anywhere in the area asks
// the binding for the opposite value. Its label is its accessible name, never shown.
class OV3Check : public QAbstractButton
{
    Q_OBJECT
public:
    OV3Check(OV3Binding<bool> isOn, const QString& label, QWidget* parent = nullptr);

    bool isOn() const { return isOn_.get(); }
    // The whole check drawn at this opacity, 1 by default; a row that offers a check it
    // cannot use dims it. Disabling alone does not change the look.
    void setOpacity(qreal opacity);
    qreal opacity() const { return opacity_; }
    QSize sizeHint() const override { return { 44, 36 }; }
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The box drawn at the centre of the area.
    static QRectF boxIn(const QRectF& area);
    // The box alone, ticked or not, at the centre of area: for lists that paint their rows.
    static void paintBox(QPainter& painter, const QRectF& area, bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override;

private:
    void paintCheck(QPainter& painter) const;

    OV3Binding<bool> isOn_;
    qreal opacity_ = 1;
};
