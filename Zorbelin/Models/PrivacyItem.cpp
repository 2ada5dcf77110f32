/*
 * Wraps the measured fields of one source under a fresh random id, decodes its paths for display
 * and announces changes of the selection.
 */
#include "Models/PrivacyItem.h"

PrivacyItem::PrivacyItem(Fields fields)
    : id_(QUuid::createUuid())
    , fields_(std::move(fields))
{
}

QStringList PrivacyItem::paths() const
{
    QStringList shown;
    shown.reserve(fields_.paths.size());
    for (const QByteArray& path : fields_.paths)
        shown << QString::fromUtf8(path);
    return shown;
}

void PrivacyItem::setSelected(bool selected)
{
    // An unchanged value emits nothing, so two views that set each other's state through this
    // signal do not loop.
    if (fields_.selected == selected)
        return;
    fields_.selected = selected;
    Q_EMIT selectedChanged(fields_.selected);
}
