#pragma once

#include "DesignSystem3/Overlays/OV3ToastCenter.h"
#include "support/ManualScheduler.h"

#include <QList>

// The toasts a centre has to show, the one on screen first, then the queue in order; the
// centre is left empty. Its scheduler is the test's own, so the hand-overs run at once.
inline QList<OV3ToastItem> drainToasts(OV3ToastCenter& toasts, ManualScheduler& scheduler)
{
    QList<OV3ToastItem> items;
    while (toasts.current()) {
        items << *toasts.current();
        toasts.dismiss();
        scheduler.advance(OV3ToastCenter::kHandOverSeconds);
    }
    return items;
}
