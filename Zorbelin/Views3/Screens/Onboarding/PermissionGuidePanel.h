#pragma once

#include <QWidget>

#include <functional>

// The guide's own window: a borderless strip that floats above other windows and takes
// the keyboard only for Escape. The controller sets its frame; its content never does.
class PermissionGuidePanel : public QWidget
{
    Q_OBJECT
public:
    explicit PermissionGuidePanel(QWidget* content);

    std::function<void()> onCancel;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* content_;
};
