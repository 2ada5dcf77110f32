#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

#include <sys/types.h>

namespace Platform::FileSystem
{

// A file the program writes where others can place entries (the Desktop, the autostart
// folder, its own folders): written beside its name and renamed over it, never opened
// through the name, so a link there is never followed and nothing outside is touched. What
// stands at the name already must be a regular file of this user; anything else (a link, a
// FIFO, a folder, another user's file) is refused and left as it is.
class OwnFile
{
public:
    // A new file gets `mode` less the user's mask; one that replaces an earlier file keeps
    // that file's mode.
    explicit OwnFile(QString path, mode_t mode = 0666);
    ~OwnFile();
    OwnFile(const OwnFile&) = delete;
    OwnFile& operator=(const OwnFile&) = delete;

    // Nothing when writing may begin; else why not, in Polish. errno tells a system failure
    // and is EEXIST for a refusal.
    std::optional<QString> open();
    bool write(QByteArrayView bytes);
    // Puts the written file in place; likewise nothing or why not. A file not committed is
    // removed.
    std::optional<QString> commit();

    const QString& path() const { return path_; }

private:
    static constexpr qsizetype kBuffered = 64 * 1024;

    void discard();
    bool flush();
    std::optional<QString> fail(int error, const QString& text);

    QString path_;
    mode_t mode_;
    int folder_ = -1;
    int fd_ = -1;
    QByteArray name_;
    QByteArray temporaryName_;
    QByteArray buffer_;
    bool failed_ = false;
};

// The whole file at once, as above.
std::optional<QString> writeOwnFile(
    const QString& path, QByteArrayView contents, mode_t mode = 0666);

} // namespace Platform::FileSystem
