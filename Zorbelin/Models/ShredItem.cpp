#include "Models/ShredItem.h"

ShredItem::ShredItem(QByteArray nativePath, bool isDirectory, qint64 size, ShredParent parent)
    : SelectableRecord(true)
    , id_(QUuid::createUuid())
    , nativePath_(std::move(nativePath))
    , isDirectory_(isDirectory)
    , size_(size)
    , parent_(parent)
{
}

QString ShredItem::url() const
{
    return QString::fromUtf8(nativePath_);
}
