#pragma once

#include <QLockFile>
#include <QObject>

#include <functional>
#include <memory>

class QLocalServer;

// One running copy per user: the first start holds a lock file in the user's runtime
// folder and listens beside it; a second start asks it to show its window and ends. The
// lock, not a bus name, decides, so a desktop session without a message bus still gets one
// copy, and a copy that was killed leaves a stale lock that the next start takes over.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(std::function<void()> onShow, QObject* parent = nullptr);
    ~SingleInstance() override;

    // False when another copy runs; it has been asked to show its window.
    bool claim();

private:
    static bool askRunningCopy();

    std::function<void()> onShow_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};
