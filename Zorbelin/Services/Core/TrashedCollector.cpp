/*
 * Adds and copies under one lock, so pairs() returns a whole list while others add.
 */
#include "Services/Core/TrashedCollector.h"

void TrashedCollector::add(const QByteArray& original, const QByteArray& trashed)
{
    std::lock_guard guard(lock_);
    pairs_.append({ original, trashed });
}

QList<TrashedCollector::Pair> TrashedCollector::pairs() const
{
    std::lock_guard guard(lock_);
    return pairs_;
}
