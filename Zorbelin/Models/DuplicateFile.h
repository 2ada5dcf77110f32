#pragma once

#include "Models/SelectableRecord.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

// One file of a duplicate group. Size and modification date are what the finder read
// right after the file's digest, so a later removal can tell whether the file changed.
// The path is kept as the file system spells it: a name that is not valid UTF-8 does not
// survive being decoded, so checks and moves go by the bytes and the text is for showing.
class DuplicateFile : public SelectableRecord
{
    Q_OBJECT
public:
    // A path that is text of our own.
    DuplicateFile(
        QString url, qint64 size, std::optional<QDateTime> modificationDate, bool selected = false);
    // A path as read from disk.
    DuplicateFile(QByteArray nativePath, qint64 size, std::optional<QDateTime> modificationDate,
        bool selected = false);

    QUuid id() const { return id_; }
    QString url() const { return url_; }
    const QByteArray& nativePath() const { return nativePath_; }
    qint64 size() const { return size_; }
    std::optional<QDateTime> modificationDate() const { return modificationDate_; }
    // The file's other names the scan reached (hard links of it), as the file system spells
    // them. They are one file with this one: never each other's copy, and moved with it.
    const QList<QByteArray>& otherNames() const { return otherNames_; }
    void setOtherNames(QList<QByteArray> names) { otherNames_ = std::move(names); }

private:
    QUuid id_;
    QString url_;
    QByteArray nativePath_;
    qint64 size_;
    std::optional<QDateTime> modificationDate_;
    QList<QByteArray> otherNames_;
};

using DuplicateFilePtr = std::shared_ptr<DuplicateFile>;
