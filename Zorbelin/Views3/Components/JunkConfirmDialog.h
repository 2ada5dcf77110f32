#pragma once

#include "DesignSystem3/Surfaces/OV3SheetPanel.h"

#include <QString>

#include <functional>

// A confirmation of a destructive step: the title always shown, the message, a confirm
// button (destructive unless told otherwise) and a cancel button. Either button, like Escape,
// closes it through `onClose`; the confirm button first runs `onConfirm`.
class JunkConfirmDialog : public OV3SheetPanel
{
    Q_OBJECT
public:
    JunkConfirmDialog(const QString& title, const QString& message, const QString& confirmLabel,
        const QString& cancelLabel, std::function<void()> onConfirm, std::function<void()> onClose,
        QWidget* parent = nullptr, bool destructive = true);

    QString title() const { return title_; }
    QString message() const { return message_; }
    void confirm();
    void cancel();
    // For a confirmation whose step cannot be undone (files past the Trash): Return on its
    // confirm button presses nothing, only a click or Space does.
    JunkConfirmDialog* keepConfirmFromReturn();

    // The texts wrap, so the height is the one they need at the dialog's fixed width.
    QSize sizeHint() const override { return { 420, heightForWidth(420) }; }

private:
    QString title_;
    QString message_;
    std::function<void()> onConfirm_;
    std::function<void()> onClose_;
};
