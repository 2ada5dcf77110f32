#pragma once

#include <QPushButton>

// The installer's one button: white semibold text on a rounded blue fill, gray while it is
// disabled, and a ring around it while it has the keyboard focus.
class MainButton : public QPushButton
{
    Q_OBJECT
public:
    explicit MainButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
