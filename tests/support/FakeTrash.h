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

    Platform::TrashResult moveItemToTrash(const QByteArray& nativePath) override
    {
        {
            std::lock_guard lock(mutex_);
            requests_.append(QFile::decodeName(nativePath));
            nativeRequests_.append(nativePath);
            if (refuseAll || refused.contains(QFile::decodeName(nativePath)))
                return { std::nullopt, refusal };
        }
        return real_.moveItemToTrash(nativePath);
    }

    // The requested paths as text, and as the bytes that were asked for.
    QStringList requests() const
    {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    QList<QByteArray> nativeRequests() const
    {
        std::lock_guard lock(mutex_);
        return nativeRequests_;
    }

private:
    mutable std::mutex mutex_;
    QStringList requests_;
    QList<QByteArray> nativeRequests_;
    Platform::LinuxTrash real_;
};
