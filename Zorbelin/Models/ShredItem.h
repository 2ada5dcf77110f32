#pragma once

#include "Models/SelectableRecord.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <memory>

// The folder an item lay in when it was measured: a run removes the item only from that
// same folder, never from whatever has taken its place since.
struct ShredParent {
    bool known = false;
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const ShredParent&) const = default;
};

// What a run needs of a queued item, copied so the run never reads the shared object.
struct ShredTarget {
    QByteArray nativePath;
    qint64 size = 0;
    ShredParent parent;
    bool operator==(const ShredTarget&) const = default;
};

// One location queued for permanent removal. The queue, its row and a run share the object.
// The path is kept as the file system spells it, so a name that is not valid UTF-8 is
// removed by its bytes; url() is only the text to show.
class ShredItem : public SelectableRecord
{
    Q_OBJECT
public:
    ShredItem(QByteArray nativePath, bool isDirectory, qint64 size, ShredParent parent = {});

    QUuid id() const { return id_; }
    const QByteArray& nativePath() const { return nativePath_; }
    QString url() const;
    bool isDirectory() const { return isDirectory_; }
    // Measured once, when the item was made.
    qint64 size() const { return size_; }
    const ShredParent& parent() const { return parent_; }
    ShredTarget target() const { return { nativePath_, size_, parent_ }; }

private:
    QUuid id_;
    QByteArray nativePath_;
    bool isDirectory_;
    qint64 size_;
    ShredParent parent_;
};

using ShredItemPtr = std::shared_ptr<ShredItem>;
