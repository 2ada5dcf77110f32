#pragma once

#include <QString>

// The wording of every delete confirmation: title, explanation and confirm-button label,
// the same on every screen that removes what the user selected.
namespace OVConfirmCopy
{

struct Copy {
    QString title;
    QString message;
    QString confirmLabel;
    // A confirm button that removes or ends something for good looks dangerous; one whose
    // step the user can still answer (an application asking to save) does not.
    bool destructive = true;
    bool operator==(const Copy&) const = default;
};

// hardDelete: everything selected is deleted permanently; hasMixedHardDelete: part of it
// is, the rest goes to the Trash. hardDelete wins when both are set.
Copy make(qint64 count, qint64 bytes, bool hardDelete, bool hasMixedHardDelete);

} // namespace OVConfirmCopy
