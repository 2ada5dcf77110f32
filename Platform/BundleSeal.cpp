/*
 * Turns a bundle's folder tree into sorted text, which is then either stored in the bundle or
 * compared with the stored copy. sealFolder walks the tree through open folder descriptors and
 * adds one line per entry, with fileDigest and linkTarget supplying the end of a file's or a
 * link's line. Writing and checking both go through currentBundleSeal, so a change to the line
 * format makes seals written earlier fail. A single entry that cannot be read fails the whole
 * seal.
 */
#include "Platform/BundleSeal.h"

#include "Platform/Descriptor.h"
#include "Platform/FolderListing.h"
#include "Platform/OwnFile.h"
#include "Platform/RegularFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QList>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{

namespace
{

constexpr qint64 kChunk = 1 << 16;

// Hashes in pieces of 64 KiB, so a large file need not fit in memory. An interrupted read is
// repeated; an empty file yields the digest of no bytes.
std::optional<QByteArray> fileDigest(int folder, const char* name)
{
    const Descriptor file = FileSystem::openRegularFile(folder, name, false);
    if (!file)
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray buffer(kChunk, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer.data(), std::size_t(buffer.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        hash.addData(QByteArrayView(buffer.constData(), got));
    }
    return hash.result().toHex();
}

std::optional<QByteArray> linkTarget(int folder, const char* name, off_t size)
{
    // readlinkat cuts a long target without saying so, and the extra byte makes that visible: a
    // size of 5 gives a buffer of 6, where a length of 5 passes and 6 is refused.
    QByteArray target(qsizetype(size) + 1, Qt::Uninitialized);
    const ssize_t length = ::readlinkat(folder, name, target.data(), std::size_t(target.size()));
    // A target that grew since the stat would fill the buffer: read it as changed.
    if (length < 0 || length >= target.size())
        return std::nullopt;
    target.truncate(length);
    return target;
}

// Appends the lines of everything below the open folder, `prefix` being its relative path
// with a trailing slash (empty for the bundle itself).
bool sealFolder(int folder, const QByteArray& prefix, QList<QByteArray>& lines)
{
    FileSystem::FolderListing listing;
    if (!listing.read(folder))
        return false;
    for (qsizetype i = 0; i < listing.size(); ++i) {
        const char* name = listing.cName(i);
        const QByteArray relative = prefix + listing.name(i).toByteArray();
        // The seal cannot hold its own digest, since writing it would change the file. The folder
        // around it still gets a line.
        if (relative == kBundleSealPath)
            continue;
        struct stat facts {
        };
        if (::fstatat(folder, name, &facts, AT_SYMLINK_NOFOLLOW) != 0)
            return false;
        // Encoding keeps a space or line break in a name from breaking the format: "Contents/My
        // File" with mode 0644 starts its line as "Contents/My%20File f 644".
        QByteArray line = relative.toPercentEncoding("/") + ' ';
        const QByteArray mode = QByteArray::number(facts.st_mode & 07777, 8);
        if (S_ISDIR(facts.st_mode)) {
            // The folder has a line of its own, so an empty folder counts too, and so does a
            // change of its mode.
            lines.append(line + "d " + mode);
            const Descriptor child = FileSystem::openChild(folder, name);
            if (!child || !sealFolder(child.get(), relative + '/', lines))
                return false;
        } else if (S_ISREG(facts.st_mode)) {
            const auto digest = fileDigest(folder, name);
            if (!digest)
                return false;
            lines.append(line + "f " + mode + ' ' + *digest);
        } else if (S_ISLNK(facts.st_mode)) {
            const auto target = linkTarget(folder, name, facts.st_size);
            if (!target)
                return false;
            lines.append(line + "l " + mode + ' ' + target->toPercentEncoding());
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<QByteArray> currentBundleSeal(const QByteArray& bundlePath)
{
    const Descriptor bundle = FileSystem::openFolder(bundlePath, FileSystem::RootLink::refuse);
    if (!bundle)
        return std::nullopt;
    QList<QByteArray> lines;
    if (!sealFolder(bundle.get(), {}, lines))
        return std::nullopt;
    // The order of a folder listing is not fixed, and the seals are compared byte for byte. The
    // space after a path sorts below any character of an encoded path, so "a" comes before "a/b".
    std::sort(lines.begin(), lines.end());
    QByteArray seal;
    for (const QByteArray& line : lines)
        seal += line + '\n';
    return seal;
}

bool writeBundleSeal(const QByteArray& bundlePath)
{
    const QByteArray sealPath = bundlePath + '/' + kBundleSealPath;
    const QByteArray folder = sealPath.left(sealPath.lastIndexOf('/'));
    // This must come before the seal is computed: the folder is itself an entry, and a seal taken
    // without its line would not match the tree afterwards. Only the last folder is made, so
    // Contents must already exist.
    if (::mkdir(folder.constData(), 0755) != 0 && errno != EEXIST)
        return false;
    const auto seal = currentBundleSeal(bundlePath);
    if (!seal) {
        errno = errno ? errno : EIO;
        return false;
    }
    // Cleared so that a value left by an earlier call, such as EEXIST from mkdir, is not reported
    // as the write's error. A true result from writeOwnFile means failure.
    errno = 0;
    if (FileSystem::writeOwnFile(QFile::decodeName(sealPath), *seal)) {
        errno = errno ? errno : EIO;
        return false;
    }
    return true;
}

bool bundleSealHolds(const QByteArray& bundlePath)
{
    const QByteArray sealPath = bundlePath + '/' + kBundleSealPath;
    // The seal file is read without following a link, as every other entry is.
    constexpr qint64 largestSeal = 64 * 1024 * 1024;
    const std::optional<QByteArray> recorded
        = FileSystem::readRegularFile(sealPath, largestSeal, false);
    // Refused before the walk, which reads every file of the bundle.
    if (!recorded || recorded->isEmpty())
        return false;
    const auto current = currentBundleSeal(bundlePath);
    return current && *current == *recorded;
}

} // namespace Platform
