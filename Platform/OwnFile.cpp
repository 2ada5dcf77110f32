/*
 * Creates or replaces a file by filling a temporary one in the same folder and renaming it into
 * place. The calls go in the order open, write as often as needed, commit. Once open has the
 * folder's descriptor, each step works relative to it, so the path is not looked up again. A
 * failed step sets failed_ or discards the temporary file, and the destructor removes whatever was
 * not committed.
 */
#include "Platform/OwnFile.h"

#include "Platform/SystemErrorText.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::FileSystem
{

namespace
{

QString refusalText(const QString& path)
{
    return QStringLiteral("Nie zapisano pliku %1: pod tą nazwą jest już coś innego niż zwykły "
                          "plik tego użytkownika (na przykład dowiązanie), więc niczego nie "
                          "nadpisano.")
        .arg(path);
}

// Whether the name is free (nothing) or holds a regular file of this user (its mode); a
// refusal otherwise, with errno EEXIST.
bool acceptable(int folder, const QByteArray& name, std::optional<mode_t>& existing)
{
    struct stat facts {
    };
    // A link is examined itself, not its target, and so fails the regular file test below. For a
    // free name existing stays empty.
    if (::fstatat(folder, name.constData(), &facts, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISREG(facts.st_mode) || facts.st_uid != ::geteuid()) {
        errno = EEXIST;
        return false;
    }
    // Drops the file type and keeps the permission bits: 0100644 becomes 0644.
    existing = facts.st_mode & 07777;
    return true;
}

QString failureText(int error)
{
    return systemErrorText(error != 0 ? error : EIO);
}

} // namespace

OwnFile::OwnFile(QString path, mode_t mode)
    : path_(std::move(path))
    , mode_(mode)
{
}

OwnFile::~OwnFile()
{
    // Must come before the folder is closed, since unlinkat needs its descriptor.
    discard();
    if (folder_ >= 0)
        ::close(folder_);
}

void OwnFile::discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    // The name is set only between creating the temporary file and renaming it, so a committed
    // file is not removed here.
    if (!temporaryName_.isEmpty()) {
        ::unlinkat(folder_, temporaryName_.constData(), 0);
        temporaryName_.clear();
    }
}

std::optional<QString> OwnFile::open()
{
    const QFileInfo info(path_);
    name_ = QFile::encodeName(info.fileName());
    folder_ = ::open(
        QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A path ending in a slash has no file name and is reported as a folder.
    if (folder_ < 0 || name_.isEmpty()) {
        failed_ = true;
        return failureText(folder_ < 0 ? errno : EISDIR);
    }
    std::optional<mode_t> existing;
    if (!acceptable(folder_, name_, existing)) {
        failed_ = true;
        return errno == EEXIST ? refusalText(path_) : failureText(errno);
    }
    // A taken name leads to another random one, at most 100 times; any other error ends the loop
    // at once. O_EXCL makes sure the file opened is one created here.
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        const QByteArray candidate
            = '.' + name_ + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        fd_ = ::openat(folder_, candidate.constData(),
            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, existing.value_or(mode_));
        if (fd_ >= 0)
            temporaryName_ = candidate;
        else if (errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        failed_ = true;
        return failureText(errno);
    }
    // A file replaced keeps its mode, whatever the user's mask would take from it.
    if (existing)
        ::fchmod(fd_, *existing);
    return std::nullopt;
}

bool OwnFile::write(QByteArrayView bytes)
{
    if (fd_ < 0 || failed_)
        return false;
    buffer_.append(bytes);
    // True may mean only that the bytes are buffered. With a limit of 65536, a first 40000 bytes
    // stay in memory and a second 40000 send all 80000 to the file.
    return buffer_.size() < kBuffered || flush();
}

bool OwnFile::flush()
{
    const char* data = buffer_.constData();
    qsizetype left = buffer_.size();
    while (left > 0) {
        const ssize_t done = ::write(fd_, data, size_t(left));
        if (done < 0 && errno == EINTR)
            continue;
        // The kernel may take fewer bytes than offered, so the loop goes on with the rest. A write
        // of zero bytes counts as an I/O error, or the loop might never end.
        if (done <= 0) {
            if (done == 0)
                errno = EIO;
            failed_ = true;
            return false;
        }
        data += done;
        left -= done;
    }
    buffer_.clear();
    return true;
}

std::optional<QString> OwnFile::fail(int error, const QString& text)
{
    discard();
    // discard makes system calls that can change errno, so the caller's error is put back after
    // it.
    errno = error;
    return text;
}

std::optional<QString> OwnFile::commit()
{
    // The data must reach the disk before the rename, or a crash could leave the name on an
    // incomplete file.
    if (fd_ < 0 || failed_ || !flush() || ::fsync(fd_) != 0)
        return fail(errno, failureText(errno));
    // fd_ is cleared even when close fails, so discard does not close the same number twice.
    if (::close(std::exchange(fd_, -1)) != 0)
        return fail(errno, failureText(errno));
    // Asked again just before: the rename replaces the name itself, so whatever stands there
    // by now is never written through; only what is refused is kept.
    std::optional<mode_t> existing;
    if (!acceptable(folder_, name_, existing))
        return fail(errno, errno == EEXIST ? refusalText(path_) : failureText(errno));
    if (::renameat(folder_, temporaryName_.constData(), folder_, name_.constData()) != 0)
        return fail(errno, failureText(errno));
    temporaryName_.clear();
    ::fsync(folder_);
    return std::nullopt;
}

std::optional<QString> writeOwnFile(const QString& path, QByteArrayView contents, mode_t mode)
{
    OwnFile file(path, mode);
    if (auto failure = file.open())
        return failure;
    // The result can be passed over: a failed write sets failed_, and commit then refuses.
    file.write(contents);
    return file.commit();
}

} // namespace Platform::FileSystem
