#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class ToggleDemoAnimation;

// The content of the access guide: the switch demonstration, one sentence of instruction,
// the way back to the application and a close button. Always dark. It holds nothing of
// the guide itself and reports both buttons through its actions.
class FullDiskAccessGuideView : public QWidget
{
    Q_OBJECT
public:
    FullDiskAccessGuideView(std::optional<QString> applicationPath, std::function<void()> onClose,
        std::function<void()> onReturn, QWidget* parent = nullptr);

    ToggleDemoAnimation* demo() const { return demo_; }
    QWidget* instruction() const { return instruction_; }
    QAbstractButton* returnButton() const { return return_; }
    QAbstractButton* closeButton() const { return close_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ToggleDemoAnimation* demo_;
    QWidget* instruction_;
    QAbstractButton* return_;
    QAbstractButton* close_;
};
