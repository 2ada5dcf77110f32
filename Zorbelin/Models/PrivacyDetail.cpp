#include "Models/PrivacyDetail.h"

PrivacyDetail::PrivacyDetail(
    QString name, QByteArray path, qint64 sizeBytes, bool blocked, bool selected)
    : id_(QUuid::createUuid())
    , name_(std::move(name))
    , rawPath_(std::move(path))
    , sizeBytes_(sizeBytes)
    , blocked_(blocked)
    , selected_(selected)
{
}

QString PrivacyDetail::path() const
{
    return QString::fromUtf8(rawPath_);
}

void PrivacyDetail::setSelected(bool selected)
{
    if (selected_ == selected)
        return;
    selected_ = selected;
    Q_EMIT selectedChanged(selected_);
}
