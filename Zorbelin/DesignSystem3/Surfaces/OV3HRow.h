#pragma once

#include "DesignSystem3/Surfaces/OV3ValueStatus.h"

#include <QWidget>

class OV3TextBlock;

// A parameter row of the battery card: a label in a fixed column, the value, and an
// assessment coloured by its grade; odd rows carry a faint rounded band.
class OV3HRow : public QWidget
{
    Q_OBJECT
public:
    OV3HRow(const QString& label, const QString& value, const QString& assessment,
        OV3ValueStatus status, bool isOdd, QWidget* parent = nullptr);

    static QColor statusColor(OV3ValueStatus status);
    static QColor shading();
    static constexpr int kLabelWidth = 176;

    OV3TextBlock* labelText() const { return label_; }
    OV3TextBlock* valueText() const { return value_; }
    OV3TextBlock* assessmentText() const { return assessment_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool isOdd_;
    OV3TextBlock* label_;
    OV3TextBlock* value_;
    OV3TextBlock* assessment_;
};
