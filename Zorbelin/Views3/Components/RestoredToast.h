#pragma once

#include "DesignSystem3/Overlays/OV3ToastItem.h"

#include <QString>

// The toast after an undo put a cleanup's items back, as every screen that offers the undo
// tells it: "Przywrócono 3 pliki." and where they went.
namespace RestoredToast
{

QString title(qint64 restored);
OV3ToastItem item(
    qint64 restored, const QString& message = QStringLiteral("Pliki wróciły na swoje miejsce."));
// After an undo that may have left something in the Trash: `problem` is why (the journal's
// word), empty when nothing stayed, which reads as item() does; with a problem, nothing
// back reads as a failure that says why.
OV3ToastItem afterUndo(qint64 restored, const QString& problem,
    const QString& message = QStringLiteral("Pliki wróciły na swoje miejsce."));

// The same counting items, where how many files they hold is not known: "Przywrócono 2
// elementy."
OV3ToastItem itemsOf(qint64 restored);

} // namespace RestoredToast
