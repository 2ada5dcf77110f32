#pragma once

#include "DesignSystem3/Motion/OV3Transition.h"

#include <QAbstractButton>

#include <functional>

class OV3CtaPressStyle;

// A glass card of the menu-bar panel. With an action the whole card is one button that
// lifts a point under the pointer; without one it is a bare surface that ignores the
// pointer and the keyboard.
class MenuBarCard3 : public QAbstractButton
{
    Q_OBJECT
public:
    MenuBarCard3(QWidget* content, std::function<void()> action, QWidget* parent = nullptr);

    bool hasAction() const { return static_cast<bool>(action_); }
    bool isHovered() const { return hovered_; }
    // The content's, so that a detail that wraps makes the card taller.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    QWidget* content_;
    std::function<void()> action_;
    bool hovered_ = false;
    OV3Transition hover_;
    OV3CtaPressStyle* press_ = nullptr;
};
