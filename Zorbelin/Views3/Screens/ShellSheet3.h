#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QVBoxLayout;

// The frame of the shell's sheets: a glass card of a fixed width with a title, the body the
// sheet adds, and the close control. Closing always goes through `onClose`.
class ShellSheet3 : public QWidget
{
    Q_OBJECT
public:
    ShellSheet3(
        const QString& title, int width, std::function<void()> onClose, QWidget* parent = nullptr);

    QVBoxLayout* body() const { return body_; }
    void close() const { onClose_(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* body_ = nullptr;
    std::function<void()> onClose_;
};
