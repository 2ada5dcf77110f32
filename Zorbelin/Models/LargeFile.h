#pragma once

#include "Models/SelectableRecord.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

// One file of at least the large-file threshold, as the finder met it. The store and the
// screens share the same object and refer to it by id. The path is kept as the file system
// spells it, so the move to the Trash goes by the bytes even for a name that is not valid
// UTF-8; url() is the text to show.
class LargeFile : public SelectableRecord
{
    Q_OBJECT
public:
    // A path that is text of our own.
    LargeFile(QString url, qint64 size, std::optional<QDateTime> modificationDate);
    // A path as read from disk.
    LargeFile(QByteArray nativePath, qint64 size, std::optional<QDateTime> modificationDate);

    QUuid id() const { return id_; }
    QString url() const { return url_; }
    const QByteArray& nativePath() const { return nativePath_; }
    // The space it occupies on disk, which is what put it on the list.
    qint64 size() const { return size_; }
    std::optional<QDateTime> modificationDate() const { return modificationDate_; }

private:
    QUuid id_;
    QString url_;
    QByteArray nativePath_;
    qint64 size_;
    std::optional<QDateTime> modificationDate_;
};

using LargeFilePtr = std::shared_ptr<LargeFile>;
