#pragma once

#include "Platform/DiskTools.h"

#include <QList>
#include <QMap>
#include <QThread>

#include <mutex>

// Disk tools answering from a table keyed by tool and arguments joined with spaces
// ("/usr/sbin/diskutil info -plist disk0"); an unlisted question gets none, as a failed
// tool would. Records each question and the thread that asked it.
class FakeDiskTools : public Platform::DiskTools
{
public:
    struct Question {
        QString line;
        QThread* thread = nullptr;
    };

    void answer(const QString& line, const QByteArray& output)
    {
        std::lock_guard lock(mutex_);
        answers_.insert(line, output);
    }

    std::optional<QByteArray> run(const QString& tool, const QStringList& arguments) const override
    {
        std::lock_guard lock(mutex_);
        const QString line = (QStringList { tool } + arguments).join(u' ');
        questions_.append({ line, QThread::currentThread() });
        if (!answers_.contains(line))
            return std::nullopt;
        return answers_.value(line);
    }

    QList<Question> questions() const
    {
        std::lock_guard lock(mutex_);
        return questions_;
    }

private:
    mutable std::mutex mutex_;
    QMap<QString, QByteArray> answers_;
    mutable QList<Question> questions_;
};
