#include "Models/DuplicateFile.h"

DuplicateFile::DuplicateFile(
    QString url, qint64 size, std::optional<QDateTime> modificationDate, bool selected)
    : id_(QUuid::createUuid())
    , url_(std::move(url))
    , size_(size)
    , modificationDate_(std::move(modificationDate))
    , selected_(selected)
{
}

void DuplicateFile::setSelected(bool selected)
{
    if (selected_ == selected)
        return;
    selected_ = selected;
    Q_EMIT selectedChanged(selected_);
}
