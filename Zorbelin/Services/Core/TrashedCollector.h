#pragma once

#include <QByteArray>
#include <QList>

#include <mutex>

// The Trash moves of one cleanup run, gathered from the cleaners' callbacks on any thread
// and read whole by the code that records the run once it has finished.
class TrashedCollector
{
public:
    // Paths as the file system spells them.
    struct Pair {
        QByteArray original;
        QByteArray trashed;
        bool operator==(const Pair&) const = default;
    };

    void add(const QByteArray& original, const QByteArray& trashed);
    QList<Pair> pairs() const;

private:
    mutable std::mutex lock_;
    QList<Pair> pairs_;
};
