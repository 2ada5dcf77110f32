#include "Views3/Components/NotRecordedToast.h"

OV3ToastItem NotRecordedToast::item(const QString& reason, std::function<void()> undo)
{
    QString message = reason + QStringLiteral(" Sprzątanie zatrzymano");
    if (undo)
        message += QStringLiteral("; to, co już trafiło do Kosza, przywrócisz przyciskiem Cofnij "
                                  "albo z Kosza.");
    else
        message += QStringLiteral("; to, co już trafiło do Kosza, przywrócisz z Kosza.");
    return OV3ToastItem::failure(QStringLiteral("Nie udało się zapisać sprzątania do cofnięcia."),
        message, undo ? std::optional(QStringLiteral("Cofnij")) : std::nullopt, std::move(undo));
}
