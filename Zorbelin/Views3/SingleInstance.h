#pragma once

#include <QLockFile>
#include <QObject>

#include <functional>
#include <memory>

class QLocalServer;

// One running copy per user: the first start holds a lock file in the user's runtime
// folder and listens beside it; a second start asks it to show its window and ends. The
// lock, not a bus name, decides, so a desktop session without a message bus still gets one
// copy, and a copy that was killed leaves a stale lock that the next start takes over. A
// copy on its way out stops listening, so a start meanwhile waits for it rather than handing
// itself to a copy that is going.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(std::function<void()> onShow, QObject* parent = nullptr);
    ~SingleInstance() override;

    // How long a start waits for a copy that holds the lock but listens no more (one on its
    // way out) to end; past it the start gives up, as beside a copy that does not answer.
    static constexpr int quittingCopyWaitMs = 60000;

    // False when another copy runs; it has been asked to show its window. While the copy that
    // runs is quitting, waits for it to end and then claims.
    bool claim();

private:
    // Whether the running copy took the request (or never let go of the lock); false once it
    // has ended.
    static bool askRunningCopy();

    std::function<void()> onShow_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};
