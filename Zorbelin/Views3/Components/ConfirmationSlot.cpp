#include "Views3/Components/ConfirmationSlot.h"

#include "Views3/Components/JunkConfirmDialog.h"
#include "Views3/SheetHost3.h"

ConfirmationSlot::ConfirmationSlot(QString slot)
    : slot_(std::move(slot))
{
}

void ConfirmationSlot::follow(SheetHost3* sheets, bool shown,
    std::function<std::optional<OVConfirmCopy::Copy>()> copy, std::function<void()> onConfirm,
    std::function<void()> onClose)
{
    if (!sheets || shown == requested_)
        return;
    requested_ = shown;
    if (!shown) {
        sheets->withdraw(slot_);
        return;
    }
    sheets->request(
        slot_,
        [copy, onConfirm, onClose]() -> QWidget* {
            const auto words = copy();
            if (!words)
                return nullptr;
            return new JunkConfirmDialog(words->title, words->message, words->confirmLabel,
                QStringLiteral("Anuluj"), onConfirm, onClose);
        },
        onClose);
}

void ConfirmationSlot::withdraw(SheetHost3* sheets)
{
    if (sheets)
        sheets->withdraw(slot_);
}
