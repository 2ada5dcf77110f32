#include "Views3/Components/NotRecordedToast.h"

OV3ToastItem NotRecordedToast::item(const QString& reason, std::function<void()> undo)
{
    // Decided before the action is handed on: moved out, it reads as no undo at all.
    const bool undoable = bool(undo);
    QString message = reason + QStringLiteral(" Sprzątanie zatrzymano");
    if (undoable)
        message += QStringLiteral("; to, co już trafiło do Kosza, przywrócisz przyciskiem Cofnij "
                                  "albo z Kosza.");
    else
        message += QStringLiteral("; to, co już trafiło do Kosza, przywrócisz z Kosza.");
    return OV3ToastItem::failure(QStringLiteral("Nie udało się zapisać sprzątania do cofnięcia."),
        message, undoable ? std::optional(QStringLiteral("Cofnij")) : std::nullopt,
        std::move(undo));
}
