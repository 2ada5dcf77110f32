#pragma once

#include "Foundation/OVConfirmCopy.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// A screen's removal confirmation in a slot of the window's sheet host, following the
// screen's own flag: asked for when the flag turns on, withdrawn when it turns off. The
// dialog is made when the host shows it, with the copy of that moment. The host is the
// shell's, handed in by the screen; this piece only needs its request and withdraw.
class ConfirmationSlot
{
public:
    using Copy = std::function<std::optional<OVConfirmCopy::Copy>()>;

    explicit ConfirmationSlot(QString slot, QString cancelLabel = QStringLiteral("Anuluj"))
        : slot_(std::move(slot))
        , cancelLabel_(std::move(cancelLabel))
    {
    }

    // `copy` answers nothing once the screen is gone; `onClose` clears the screen's flag and
    // runs first when the user confirms, then `onConfirm`.
    template <typename Host>
    void follow(Host* sheets, bool shown, Copy copy, std::function<void()> onConfirm,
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
            [copy, onConfirm, onClose, cancel = cancelLabel_] {
                return makeDialog(copy, cancel, onConfirm, onClose);
            },
            onClose);
    }
    // A new question while one may be open: asked again, so an open dialog is built anew
    // with the copy of now.
    template <typename Host>
    void ask(
        Host* sheets, Copy copy, std::function<void()> onConfirm, std::function<void()> onClose)
    {
        requested_ = false;
        follow(sheets, true, std::move(copy), std::move(onConfirm), std::move(onClose));
    }
    // Takes the slot back from a host that outlives the screen.
    template <typename Host> void withdraw(Host* sheets)
    {
        if (sheets)
            sheets->withdraw(slot_);
    }

private:
    static QWidget* makeDialog(const Copy& copy, const QString& cancelLabel,
        const std::function<void()>& onConfirm, const std::function<void()>& onClose);

    QString slot_;
    QString cancelLabel_;
    bool requested_ = false;
};
