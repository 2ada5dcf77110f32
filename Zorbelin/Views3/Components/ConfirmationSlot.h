#pragma once

#include "Foundation/OVConfirmCopy.h"

#include <QString>

#include <functional>
#include <optional>

class SheetHost3;

// A screen's removal confirmation in a slot of the window's sheet host, following the
// screen's own flag: asked for when the flag turns on, withdrawn when it turns off. The
// dialog is made when the host shows it, with the copy of that moment.
class ConfirmationSlot
{
public:
    explicit ConfirmationSlot(QString slot);

    // `copy` answers nothing once the screen is gone; `onClose` clears the screen's flag and
    // runs first when the user confirms, then `onConfirm`.
    void follow(SheetHost3* sheets, bool shown,
        std::function<std::optional<OVConfirmCopy::Copy>()> copy, std::function<void()> onConfirm,
        std::function<void()> onClose);
    // Takes the slot back from a host that outlives the screen.
    void withdraw(SheetHost3* sheets);

private:
    QString slot_;
    bool requested_ = false;
};
