#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

// One file of a duplicate group. Size and modification date are what the finder read
// right after the file's digest, so a later removal can tell whether the file changed.
class DuplicateFile : public QObject
{
    Q_OBJECT
public:
    DuplicateFile(
        QString url, qint64 size, std::optional<QDateTime> modificationDate, bool selected = false);

    QUuid id() const { return id_; }
    QString url() const { return url_; }
    qint64 size() const { return size_; }
    std::optional<QDateTime> modificationDate() const { return modificationDate_; }

    bool selected() const { return selected_; }
    void setSelected(bool selected);

Q_SIGNALS:
    void selectedChanged(bool selected);

private:
    QUuid id_;
    QString url_;
    qint64 size_;
    std::optional<QDateTime> modificationDate_;
    bool selected_;
};

using DuplicateFilePtr = std::shared_ptr<DuplicateFile>;
