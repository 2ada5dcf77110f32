#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

#include <sys/types.h>

// CI runs as root, which reads every folder; refusals can only be seen by a process that
// gave root up. runAsNobody forks, drops to the unprivileged user 65534 in the child, runs
// body there and hands back what it returned; nothing is shared but that text.
namespace AsNobody
{

// Empty when the child could not be made or did not end normally.
std::optional<QByteArray> run(const std::function<QByteArray()>& body);

// While it lives, the thread that made it reaches files as the unprivileged user (its file
// system identity only, which is the thread's own on Linux), and threads it starts
// meanwhile keep that identity for good. Everything else stays root: other threads, the
// process, what is already open. So a root test can walk as nobody on worker threads made
// for that walk, while its logs and its event loop carry on as before. Start no thread here
// that outlives the walk (a shared pool's, a log's).
class FileAccess
{
public:
    FileAccess();
    ~FileAccess();
    FileAccess(const FileAccess&) = delete;
    FileAccess& operator=(const FileAccess&) = delete;

    // False when the identity could not be changed (the test does not run as root).
    bool active() const { return active_; }

private:
    uid_t previousUser_ = 0;
    gid_t previousGroup_ = 0;
    bool active_ = false;
};

// Lets others enter every folder from path up to (not including) stopAt.
void openPathForOthers(const QString& path, const QString& stopAt = QStringLiteral("/"));

} // namespace AsNobody
