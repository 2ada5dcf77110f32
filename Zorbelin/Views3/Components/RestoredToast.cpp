/*
 * Words the toasts that follow an undo, with the count in its Polish plural form. afterUndo()
 * chooses between full success, partial success and failure from the problem text and the restored
 * count.
 */
#include "Views3/Components/RestoredToast.h"

#include "Foundation/OV3Plural.h"

QString RestoredToast::title(qint64 restored)
{
    return QStringLiteral("Przywrócono ") + ov3Plural(restored, OV3Nouns::files) + u'.';
}

OV3ToastItem RestoredToast::item(qint64 restored, const QString& message)
{
    return OV3ToastItem(title(restored), message);
}

OV3ToastItem RestoredToast::itemsOf(qint64 restored)
{
    return OV3ToastItem(QStringLiteral("Przywrócono ")
            + ov3Plural(restored, QStringLiteral("element"), QStringLiteral("elementy"),
                QStringLiteral("elementów"))
            + u'.',
        QStringLiteral("Pliki wróciły na swoje miejsce."));
}

OV3ToastItem RestoredToast::afterUndo(
    qint64 restored, const QString& problem, const QString& message)
{
    if (problem.isEmpty())
        return item(restored, message);
    // With a problem, 0 restored reads as a failure, while 2 restored keeps the success title for
    // those 2 and explains the rest in the message.
    if (restored < 1)
        return OV3ToastItem::failure(QStringLiteral("Nie udało się przywrócić."), problem);
    return item(restored,
        QStringLiteral("Reszta została w Koszu i można ją przywrócić później. ") + problem);
}
