/*
 * Keeps one measured location under a fresh random id, with its path as raw bytes that are decoded
 * only on request.
 */
#include "Models/PrivacyDetail.h"

PrivacyDetail::PrivacyDetail(
    QString name, QByteArray path, qint64 sizeBytes, bool blocked, bool selected)
    : SelectableRecord(selected)
    , id_(QUuid::createUuid())
    , name_(std::move(name))
    , rawPath_(std::move(path))
    , sizeBytes_(sizeBytes)
    , blocked_(blocked)
{
}

QString PrivacyDetail::path() const
{
    // Bytes that are not valid UTF-8 turn into replacement characters, so this text may not lead
    // back to the file.
    return QString::fromUtf8(rawPath_);
}
