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

    explicit ConfirmationSlot(QString slot)
        : slot_(std::move(slot))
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
            slot_, [copy, onConfirm, onClose] { return makeDialog(copy, onConfirm, onClose); },
            onClose);
    }
    // Takes the slot back from a host that outlives the screen.
    template <typename Host> void withdraw(Host* sheets)
    {
        if (sheets)
            sheets->withdraw(slot_);
    }

private:
    static QWidget* makeDialog(const Copy& copy, const std::function<void()>& onConfirm,
        const std::function<void()>& onClose);

    QString slot_;
    bool requested_ = false;
};
