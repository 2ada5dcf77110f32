#include "Models/DuplicateFile.h"

#include <QFile>

DuplicateFile::DuplicateFile(
    QString url, qint64 size, std::optional<QDateTime> modificationDate, bool selected)
    : SelectableRecord(selected)
    , id_(QUuid::createUuid())
    , url_(std::move(url))
    , nativePath_(QFile::encodeName(url_))
    , size_(size)
    , modificationDate_(std::move(modificationDate))
{
}

DuplicateFile::DuplicateFile(
    QByteArray nativePath, qint64 size, std::optional<QDateTime> modificationDate, bool selected)
    : SelectableRecord(selected)
    , id_(QUuid::createUuid())
    , url_(QString::fromUtf8(nativePath))
    , nativePath_(std::move(nativePath))
    , size_(size)
    , modificationDate_(std::move(modificationDate))
{
}

// Compiled here rather than with the library's other meta-objects, so a program that uses
// only the finder and its records links none of the library's other classes.
#include "moc_DuplicateFile.cpp"
