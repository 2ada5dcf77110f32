#pragma once

#include "DesignSystem3/Theme/OV3Styles.h"

#include <QWidget>

class OV3Overflow;

// One module of the application on a soft glass capsule: its icon tile and its name. Not
// interactive.
class OBModulePill : public QWidget
{
    Q_OBJECT
public:
    OBModulePill(OV3::IconStyle style, const QString& systemImage, const QString& label,
        QWidget* parent = nullptr);

    QString label() const { return label_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintCapsule(QPainter& painter, const QRectF& body) const;

    QString label_;
    OV3Overflow* overflow_;
};
