/*
 * Makes a queued item, ticked from the start and with a fresh id, from facts its caller measured.
 */
#include "Models/ShredItem.h"

ShredItem::ShredItem(QByteArray nativePath, bool isDirectory, qint64 size, ShredParent parent,
    ShredIdentity identity, bool holdsOtherVolume)
    : SelectableRecord(true)
    , id_(QUuid::createUuid())
    , nativePath_(std::move(nativePath))
    , isDirectory_(isDirectory)
    , size_(size)
    , parent_(parent)
    , identity_(identity)
    , holdsOtherVolume_(holdsOtherVolume)
{
}

QString ShredItem::url() const
{
    // Bytes that are not valid UTF-8 turn into replacement characters here.
    return QString::fromUtf8(nativePath_);
}
