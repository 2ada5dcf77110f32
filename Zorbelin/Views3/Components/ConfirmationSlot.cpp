/*
 * Builds the dialog from the copy read at the moment of the call, or returns null when the copy
 * callback has no answer.
 */
#include "Views3/Components/ConfirmationSlot.h"

#include "Views3/Components/JunkConfirmDialog.h"

QWidget* ConfirmationSlot::makeDialog(const Copy& copy, const QString& cancelLabel,
    const std::function<void()>& onConfirm, const std::function<void()>& onClose)
{
    const auto words = copy();
    if (!words)
        return nullptr;
    return new JunkConfirmDialog(words->title, words->message, words->confirmLabel, cancelLabel,
        onConfirm, onClose, nullptr, words->destructive);
}
