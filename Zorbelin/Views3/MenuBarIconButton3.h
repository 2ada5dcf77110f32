#pragma once

#include "DesignSystem3/Motion/OV3Transition.h"

#include <QAbstractButton>

#include <functional>

class OV3CtaPressStyle;

// A square symbol button of the panel's footer, named for assistive technology by its label.
class MenuBarIconButton3 : public QAbstractButton
{
    Q_OBJECT
public:
    MenuBarIconButton3(const QString& systemImage, const QString& label,
        std::function<void()> action, QWidget* parent = nullptr);

    QString systemImage() const { return systemImage_; }
    QSize sizeHint() const override { return { 42, 42 }; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString systemImage_;
    OV3Transition hover_;
    OV3CtaPressStyle* press_;
};
