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
