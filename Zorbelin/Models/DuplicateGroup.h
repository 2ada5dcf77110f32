#pragma once

#include "Models/DuplicateFile.h"

#include <QList>

// One group of byte-identical files, in the order the walk met them.
class DuplicateGroup : public QObject
{
    Q_OBJECT
public:
    DuplicateGroup(QString hash, QList<DuplicateFilePtr> files);

    QUuid id() const { return id_; }
    QString hash() const { return hash_; }
    // The size of one copy: the recorded size of the first file.
    qint64 size() const { return size_; }

    QList<DuplicateFilePtr> files() const { return files_; }
    void setFiles(QList<DuplicateFilePtr> files);

Q_SIGNALS:
    void filesChanged();

private:
    QUuid id_;
    QString hash_;
    qint64 size_;
    QList<DuplicateFilePtr> files_;
};

using DuplicateGroupPtr = std::shared_ptr<DuplicateGroup>;
