#pragma once

#include "DesignSystem3/Overlays/OV3ToastItem.h"

#include <QString>

#include <functional>

// The toast after a removal that stopped because its moves could not be written down for
// an undo (a full disk): why, and that what moved until then is in the Trash, with the undo
// of what was written down when there is one.
namespace NotRecordedToast
{

OV3ToastItem item(const QString& reason, std::function<void()> undo = {});

} // namespace NotRecordedToast
