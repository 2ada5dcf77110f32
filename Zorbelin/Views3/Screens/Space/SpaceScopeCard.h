#pragma once

#include "DesignSystem3/Theme/OV3Styles.h"

#include <QWidget>

#include <functional>

class QAbstractButton;

// One of the two choices shown before the first scan: an orb, a title, what the choice
// means, and the button that starts it.
class SpaceScopeCard : public QWidget
{
    Q_OBJECT
public:
    SpaceScopeCard(OV3::OrbStyle style, const QString& symbol, const QString& title,
        const QString& detail, const QString& action, std::function<void()> perform,
        QWidget* parent = nullptr);

    QAbstractButton* button() const { return button_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QAbstractButton* button_;
};
