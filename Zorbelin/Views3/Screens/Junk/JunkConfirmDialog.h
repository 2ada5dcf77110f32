#pragma once

#include <QString>
#include <QWidget>

#include <functional>

// A confirmation of a destructive step: the title always shown, the message, a destructive
// confirm button and a cancel button. Either button, like Escape, closes it through
// `onClose`; the confirm button first runs `onConfirm`.
class JunkConfirmDialog : public QWidget
{
    Q_OBJECT
public:
    JunkConfirmDialog(const QString& title, const QString& message, const QString& confirmLabel,
        const QString& cancelLabel, std::function<void()> onConfirm, std::function<void()> onClose,
        QWidget* parent = nullptr);

    QString title() const { return title_; }
    QString message() const { return message_; }
    void confirm();
    void cancel();

    QSize sizeHint() const override { return { 420, QWidget::sizeHint().height() }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
    QString message_;
    std::function<void()> onConfirm_;
    std::function<void()> onClose_;
};
