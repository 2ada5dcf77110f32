#include "Models/DuplicateGroup.h"

DuplicateGroup::DuplicateGroup(QString hash, QList<DuplicateFilePtr> files)
    : id_(QUuid::createUuid())
    , hash_(std::move(hash))
    , size_(files.isEmpty() ? 0 : files.first()->size())
    , files_(std::move(files))
{
}

void DuplicateGroup::setFiles(QList<DuplicateFilePtr> files)
{
    files_ = std::move(files);
    Q_EMIT filesChanged();
}
