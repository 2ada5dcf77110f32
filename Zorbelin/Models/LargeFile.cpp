/*
 * Builds a large-file record from either form of its path, deriving the other and giving it a
 * fresh id.
 */
#include "Models/LargeFile.h"

#include <QFile>

LargeFile::LargeFile(QString url, qint64 size, std::optional<QDateTime> modificationDate)
    : SelectableRecord(false)
    , id_(QUuid::createUuid())
    , url_(std::move(url))
    , nativePath_(QFile::encodeName(url_))
    , size_(size)
    , modificationDate_(std::move(modificationDate))
{
}

// url_ is declared before nativePath_, so the text is decoded before the bytes are moved away.
LargeFile::LargeFile(QByteArray nativePath, qint64 size, std::optional<QDateTime> modificationDate)
    : SelectableRecord(false)
    , id_(QUuid::createUuid())
    , url_(QString::fromUtf8(nativePath))
    , nativePath_(std::move(nativePath))
    , size_(size)
    , modificationDate_(std::move(modificationDate))
{
}
