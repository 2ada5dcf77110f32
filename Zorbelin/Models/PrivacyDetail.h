#pragma once

#include "Models/SelectableRecord.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <memory>

// One measured location of a privacy source, or the marker of one that could not be read
// completely. Everything but the selection is fixed when it is made.
class PrivacyDetail : public SelectableRecord
{
    Q_OBJECT
public:
    PrivacyDetail(QString name, QByteArray path, qint64 sizeBytes, bool blocked, bool selected);

    QUuid id() const { return id_; }
    QString name() const { return name_; }
    // The path to show; rawPath() is the one to act on.
    QString path() const;
    QByteArray rawPath() const { return rawPath_; }
    qint64 sizeBytes() const { return sizeBytes_; }
    bool blocked() const { return blocked_; }

private:
    QUuid id_;
    QString name_;
    QByteArray rawPath_;
    qint64 sizeBytes_;
    bool blocked_;
};

using PrivacyDetailPtr = std::shared_ptr<PrivacyDetail>;
