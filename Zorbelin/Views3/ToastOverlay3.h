#pragma once

#include <QWidget>

class OV3ToastCenter;

// Draws the toast centre's current card at the bottom of the window, with its action.
class ToastOverlay3 : public QWidget
{
    Q_OBJECT
public:
    ToastOverlay3(OV3ToastCenter& toasts, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    OV3ToastCenter& toasts_;
    class QLabel* title_ = nullptr;
    class QLabel* message_ = nullptr;
    class QPushButton* action_ = nullptr;
};
