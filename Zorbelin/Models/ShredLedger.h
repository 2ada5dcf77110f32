#pragma once

#include <QHash>
#include <QtGlobal>

// What measuring a folder learnt of each folder in it, so that removing the files needs no
// second look at each: what its files give back (a file counts in the folder where the
// last of its names was met), how many entries that are no folder it held and when its
// entries last changed. A removal that finds a folder as it was measured takes its figure;
// one changed since looks at each entry again. Made once, then only read.
class ShredLedger
{
public:
    struct Folder {
        qint64 bytes = 0;
        qint64 entries = 0;
        qint64 modifiedMs = 0;
    };

    Folder& folder(quint64 inode) { return folders_[inode]; }
    // None for a folder the measure did not meet.
    const Folder* find(quint64 inode) const
    {
        const auto at = folders_.constFind(inode);
        return at == folders_.cend() ? nullptr : &*at;
    }

private:
    QHash<quint64, Folder> folders_;
};
