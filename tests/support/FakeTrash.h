#pragma once

#include "Platform/Trash.h"

#include <QSet>
#include <QStringList>

#include <mutex>

// Records every request; refuses the paths a test lists (or every path) with an error, and
// moves the others with the real Trash, so a test sees real files land in the fake home.
class FakeTrash : public Platform::Trash
{
public:
    bool refuseAll = false;
    QSet<QString> refused;
    QString refusal = QStringLiteral("Operation not permitted");

    Platform::TrashResult moveToTrash(const QString& path) override
    {
        {
            std::lock_guard lock(mutex_);
            requests_.append(path);
            if (refuseAll || refused.contains(path))
                return { std::nullopt, refusal };
        }
        return real_.moveToTrash(path);
    }

    QStringList requests() const
    {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    mutable std::mutex mutex_;
    QStringList requests_;
    Platform::LinuxTrash real_;
};
