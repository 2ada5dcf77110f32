#pragma once

#include <QList>
#include <QString>

#include <mutex>

// The Trash moves of one cleanup run, gathered from the cleaners' callbacks on any thread
// and read whole by the code that records the run once it has finished.
class TrashedCollector
{
public:
    struct Pair {
        QString original;
        QString trashed;
        bool operator==(const Pair&) const = default;
    };

    void add(const QString& original, const QString& trashed);
    QList<Pair> pairs() const;

private:
    mutable std::mutex lock_;
    QList<Pair> pairs_;
};
