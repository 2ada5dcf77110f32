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

// Compiled here rather than with the library's other meta-objects, so a program that uses
// only the finder and its records links none of the library's other classes.
#include "moc_DuplicateGroup.cpp"
