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

// The item itself as it was measured (a link as itself): a run removes only that very item,
// never one that has taken its name since.
struct ShredIdentity {
    bool known = false;
    quint64 device = 0;
    quint64 inode = 0;
    // The file type bits of its mode (a folder, a file, a link, …).
    quint32 type = 0;
    bool operator==(const ShredIdentity&) const = default;
};

// What a run needs of a queued item, copied so the run never reads the shared object.
struct ShredTarget {
    QByteArray nativePath;
    qint64 size = 0;
    ShredParent parent;
    ShredIdentity identity;
    bool operator==(const ShredTarget&) const = default;
};

// One location queued for permanent removal. The queue, its row and a run share the object.
// The path is kept as the file system spells it, so a name that is not valid UTF-8 is
// removed by its bytes; url() is only the text to show.
class ShredItem : public SelectableRecord
{
    Q_OBJECT
public:
    ShredItem(QByteArray nativePath, bool isDirectory, qint64 size, ShredParent parent = {},
        ShredIdentity identity = {}, bool holdsOtherVolume = false);

    QUuid id() const { return id_; }
    const QByteArray& nativePath() const { return nativePath_; }
    QString url() const;
    bool isDirectory() const { return isDirectory_; }
    // Measured once, when the item was made.
    qint64 size() const { return size_; }
    const ShredParent& parent() const { return parent_; }
    const ShredIdentity& identity() const { return identity_; }
    // A folder below it lies on another file system (a mounted volume): such an item is
    // never queued, since removing it whole is impossible and emptying the volume is not
    // what the user chose.
    bool holdsOtherVolume() const { return holdsOtherVolume_; }
    ShredTarget target() const { return { nativePath_, size_, parent_, identity_ }; }

private:
    QUuid id_;
    QByteArray nativePath_;
    bool isDirectory_;
    qint64 size_;
    ShredParent parent_;
    ShredIdentity identity_;
    bool holdsOtherVolume_;
};

using ShredItemPtr = std::shared_ptr<ShredItem>;
