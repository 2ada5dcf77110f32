#pragma once

#include "DesignSystem3/Motion/OV3Transition.h"
#include "DesignSystem3/Theme/OV3Fonts.h"

#include <QAbstractButton>

#include <functional>

// A capsule filter button, active or not; the caller's action changes its filter, and the
// caller then builds or sets the chip anew.
class OV3Chip : public QAbstractButton
{
    Q_OBJECT
public:
    OV3Chip(const QString& title, bool isActive, std::function<void()> action,
        QWidget* parent = nullptr);

    bool isActive() const { return active_; }
    void setActive(bool active);
    bool isHovered() const { return hovered_; }
    OV3Transition& hoverTransition() { return hover_; }
    OV3Font font() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovered(bool hovered);

    bool active_;
    bool hovered_ = false;
    OV3Transition hover_;
};
