#include "Views3/Components/RestoredToast.h"

#include "Foundation/OV3Plural.h"

QString RestoredToast::title(qint64 restored)
{
    return QStringLiteral("Przywrócono ")
        + ov3Plural(
            restored, QStringLiteral("plik"), QStringLiteral("pliki"), QStringLiteral("plików"))
        + u'.';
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
