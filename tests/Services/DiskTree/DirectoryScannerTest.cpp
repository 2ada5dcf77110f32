/*
 * Runs the directory scanner on folders built for each test and compares its tree, counters and
 * reports with figures read independently through system calls. A scan is started either with
 * callbacks, which needs an event loop, or as a call that blocks until the tree is done. A shared
 * token pauses or cancels it. Tests that lower the descriptor limit, measure memory or drop
 * privileges walk in a forked child and send their findings back as text, so the test process
 * stays unchanged. Helper classes build very deep or very wide folders and remove them again
 * through descriptors.
 */
#include "Services/DiskTree/DirectoryScanner.h"
#include "Foundation/CancellationToken.h"
#include "Models/FileTree.h"
#include "Services/Core/ScanLogger.h"
#include "support/AsNobody.h"
#include "support/FakeWholeDisk.h"
#include "support/ForkedChild.h"
#include "support/MacHomeBuilder.h"
#include "support/Sanitizers.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Disk space taken, not the file's length. st_blocks counts units of 512 bytes whatever the file
// system's own block is, so a one-byte file in a 4096-byte block has 8 of them and gives 4096.
// lstat measures a link itself and not its target.
qint64 allocated(const QString& path)
{
    struct stat status {
    };
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return qint64(status.st_blocks) * 512;
}

// Turns the callback scan into a plain call by running an event loop until the result arrives.
// This relies on the answer being delivered from within the loop: a quit() before exec() would
// have no effect, and the loop would never end.
ScanResult runScan(DirectoryScanner& scanner, std::shared_ptr<FileNode> root,
    DirectoryScanner::ProgressCallback onProgress = {})
{
    ScanResult result;
    QEventLoop loop;
    scanner.scan(std::move(root), std::move(onProgress), [&](ScanResult done) {
        result = std::move(done);
        loop.quit();
    });
    loop.exec();
    return result;
}

// Looks among direct children only and returns null when there is none. Bytes are compared, so
// names that are not UTF-8 can be found as well.
const FileNode* child(const FileNode* folder, const char* name)
{
    for (const FileNode* node : folder->children()) {
        if (node->nameBytes() == QByteArrayView(name))
            return node;
    }
    return nullptr;
}

// Every folder's size is the sum of its children's and its children are largest first.
void expectConsistent(const FileNode* folder, bool sorted)
{
    // Pass false for `sorted` while a walk is still running: sums must hold at that point, but the
    // order of the children is not checked.
    qint64 sum = 0;
    // Starts at the largest value so that the first child always passes.
    qint64 previous = std::numeric_limits<qint64>::max();
    for (const FileNode* node : folder->children()) {
        EXPECT_EQ(node->parent(), folder);
        sum += node->sizeBytes();
        if (sorted) {
            EXPECT_LE(node->sizeBytes(), previous) << node->path().toStdString();
        }
        previous = node->sizeBytes();
        if (node->isDirectory())
            expectConsistent(node, sorted);
    }
    EXPECT_EQ(folder->sizeBytes(), sum) << folder->path().toStdString();
}

// A chain of folders far deeper than the longest path the kernel takes whole. Each level
// holds a file and a side folder with a file, so a level's descriptor is still wanted while
// the chain below it is walked. Made, measured and removed through descriptors, one name at
// a time, as no path call reaches its bottom.
class DeepChain
{
public:
    // Level 2, for example, gets a 201-byte file "f2xx…", a side folder "s2xx…" with a file of
    // 5002 bytes, and the folder "l2xx…" that holds level 3. Sizes differ by level, so a subtree
    // that is missed or counted twice is likely to change the total.
    DeepChain(const QString& top, int levels, int nameLength)
        : top_(QFile::encodeName(top))
    {
        int folder = ::open(top_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int level = 0; level < levels && folder >= 0; ++level) {
            writeFile(folder, padded("f", level, nameLength), 100 * level + 1);
            const std::string side = padded("s", level, nameLength);
            EXPECT_EQ(::mkdirat(folder, side.c_str(), 0755), 0) << std::strerror(errno);
            const int sideFd = ::openat(folder, side.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            writeFile(sideFd, padded("f", level, nameLength), 5000 + level);
            ::close(sideFd);
            const std::string next = padded("l", level, nameLength);
            EXPECT_EQ(::mkdirat(folder, next.c_str(), 0755), 0) << std::strerror(errno);
            // The next level is opened relative to this one before this one is closed, so the
            // descriptors in use stay few however deep the chain gets.
            const int nextFd = ::openat(folder, next.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(folder);
            folder = nextFd;
        }
        // A failed open leaves -1 here and stops the loop, so a chain that came out too short is
        // noticed.
        EXPECT_GE(folder, 0);
        ::close(folder);
    }
    // Empties the top folder but leaves the folder itself, which the chain did not make.
    ~DeepChain()
    {
        const int fd = ::open(top_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        removeBelow(fd);
        ::close(fd);
    }
    DeepChain(const DeepChain&) = delete;
    DeepChain& operator=(const DeepChain&) = delete;

    // The figures two walks are compared by. The starting folder counts as a folder, and a file
    // directly in it lies at depth 1.
    struct Tally {
        qint64 bytes = 0;
        int files = 0;
        int folders = 0;
        int deepestFile = 0;
        // The order is files, folders, bytes, deepest file. Tests split this text at the spaces
        // and use the positions, so a new figure would shift those after it.
        QByteArray text() const
        {
            return QByteArray::number(files) + ' ' + QByteArray::number(folders) + ' '
                + QByteArray::number(bytes) + ' ' + QByteArray::number(deepestFile);
        }
    };

    // What a walk must find, read here without the scanner.
    Tally reference() const
    {
        Tally tally;
        const int fd = ::open(top_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // Holds a descriptor for each level it is in, so a chain of 300 levels needs about 300.
        // Call it before the descriptor limit is lowered.
        measure(fd, 1, tally);
        ::close(fd);
        return tally;
    }

    // Takes the same figures from the scanner's tree, with depth counted as in measure(), so the
    // two texts can be compared directly. For 40 levels that is 80 files, 81 folders, and a
    // deepest file at 41, in the last level's side folder.
    static Tally tallyOf(const FileNode* folder, int depth = 1)
    {
        Tally tally;
        tally.folders = 1;
        for (const FileNode* node : folder->children()) {
            if (node->isDirectory()) {
                const Tally below = tallyOf(node, depth + 1);
                tally.bytes += below.bytes;
                tally.files += below.files;
                tally.folders += below.folders;
                tally.deepestFile = std::max(tally.deepestFile, below.deepestFile);
            } else {
                tally.bytes += node->sizeBytes();
                ++tally.files;
                tally.deepestFile = std::max(tally.deepestFile, depth);
            }
        }
        return tally;
    }

private:
    static std::string padded(const char* kind, int level, int length)
    {
        // Appended rather than `kind + std::to_string(level)`, which GCC 12 warns about
        // wrongly (-Wrestrict) when optimising.
        std::string name(kind);
        // Padding with a letter keeps the level readable and distinct: level 1 gives "f1xx…" and
        // level 10 "f10x…". The length must leave room for the number, as resize() would otherwise
        // cut it off.
        name += std::to_string(level);
        name.resize(std::size_t(length), 'x');
        return name;
    }

    // Returns nothing because ASSERT macros need a void function. O_EXCL turns a name that is
    // already taken into a failure instead of overwriting it.
    static void writeFile(int folder, const std::string& name, int size)
    {
        const int fd
            = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        const std::string bytes(std::size_t(size), 'z');
        EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        ::close(fd);
    }

    template <typename Visit> static void forEachEntry(int folder, Visit visit)
    {
        // Listed through a duplicate, because closedir() closes the descriptor it was given and
        // the caller still needs this one. The duplicate shares the read position, so a descriptor
        // that was listed once is at its end afterwards.
        DIR* listing = ::fdopendir(::dup(folder));
        ASSERT_NE(listing, nullptr);
        // Names are gathered and the listing is closed before any visit. A recursive visit then
        // holds one descriptor a level instead of two, and a visit that deletes entries cannot
        // disturb the listing.
        std::vector<std::string> names;
        while (const dirent* entry = ::readdir(listing)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.emplace_back(entry->d_name);
        }
        ::closedir(listing);
        for (const std::string& name : names) {
            struct stat status {
            };
            ASSERT_EQ(::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW), 0);
            visit(name, status);
        }
    }

    // Adds to the one tally passed down the recursion. Only files contribute bytes; the blocks a
    // folder takes for itself are left out, as in the scanner's sizes.
    static void measure(int folder, int depth, Tally& tally)
    {
        ++tally.folders;
        forEachEntry(folder, [&](const std::string& name, const struct stat& status) {
            if (S_ISDIR(status.st_mode)) {
                const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                measure(fd, depth + 1, tally);
                ::close(fd);
            } else {
                tally.bytes += qint64(status.st_blocks) * 512;
                ++tally.files;
                tally.deepestFile = std::max(tally.deepestFile, depth);
            }
        });
    }

    // Goes depth first, since a folder can only be removed once it is empty. A failed removal is
    // not reported.
    static void removeBelow(int folder)
    {
        forEachEntry(folder, [&](const std::string& name, const struct stat& status) {
            if (S_ISDIR(status.st_mode)) {
                const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                removeBelow(fd);
                ::close(fd);
            }
            ::unlinkat(folder, name.c_str(), S_ISDIR(status.st_mode) ? AT_REMOVEDIR : 0);
        });
    }

    QByteArray top_;
};

int openDescriptorCount()
{
    // Opening the listing takes a descriptor that then shows up in it. With 0, 1 and 2 open it
    // finds four numbers, and -1 + 4 gives 3. Names that start with a dot are not descriptors.
    // Without /proc the result is -1.
    int count = -1; // the listing's own
    if (DIR* fds = ::opendir("/proc/self/fd")) {
        while (const dirent* entry = ::readdir(fds))
            count += entry->d_name[0] != '.';
        ::closedir(fds);
    }
    return count;
}

class DirectoryScannerTest : public ::testing::Test
{
protected:
    MacHomeBuilder mac;
    // Built from the home above, so it has to be declared after it.
    Platform::ScopedSeam<Platform::Paths> paths { mac.paths() };
    // Shared with the scanner under test, so a test can pause or cancel a walk from outside.
    std::shared_ptr<CancellationToken> token = std::make_shared<CancellationToken>();
};

// One folder of so many entries with long names that it is read in many batches: files of
// several sizes, a name in three with bytes that are not UTF-8, subfolders each holding a
// file, and links, which a walk leaves out. Made and removed through its descriptor, as a
// name that is not UTF-8 has no QString.
class WideFolder
{
public:
    // Compared whole by the defaulted operator: name, size and kind.
    struct Entry {
        QByteArray name;
        qint64 bytes = 0;
        bool folder = false;
        bool operator==(const Entry&) const = default;
    };

    // Without data, every file is empty.
    WideFolder(const QString& path, int entries, std::size_t nameLength, bool withData = true)
        : path_(QFile::encodeName(path))
    {
        const int folder = ::open(path_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        EXPECT_GE(folder, 0) << std::strerror(errno);
        for (int i = 0; i < entries; ++i) {
            // The number comes first and is followed by a byte that is not a digit, so names stay
            // unique after padding as long as they are longer than the number.
            std::string name = std::to_string(i);
            if (i % 3 == 0)
                name += "\xff\xfe";
            name.resize(nameLength, 'n');
            // The kinds are tried in this order and the first match wins: 57 fits both the link
            // rule and the folder rule and becomes a link. The link's target does not exist, which
            // symlinkat does not mind. Of the remaining files only multiples of 7 hold data, 14
            // for example 561 bytes, so very many sizes tie at zero.
            if (i % 13 == 5) {
                EXPECT_EQ(::symlinkat("elsewhere", folder, name.c_str()), 0);
            } else if (i % 50 == 7) {
                EXPECT_EQ(::mkdirat(folder, name.c_str(), 0755), 0);
                const int below = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY);
                write(below, "f", withData ? 100 * i + 1 : 0);
                ::close(below);
            } else {
                write(folder, name.c_str(), withData && i % 7 == 0 ? 40 * i + 1 : 0);
            }
        }
        ::close(folder);
    }
    ~WideFolder()
    {
        const int folder = ::open(path_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // Works from a new listing that is complete before the first removal. A subfolder loses
        // its "f" first, as it could not be removed otherwise.
        for (const auto& [entry, link] : read()) {
            if (entry.folder) {
                const int below = ::openat(folder, entry.name.constData(), O_RDONLY | O_DIRECTORY);
                ::unlinkat(below, "f", 0);
                ::close(below);
            }
            ::unlinkat(folder, entry.name.constData(), entry.folder ? AT_REMOVEDIR : 0);
        }
        ::close(folder);
    }
    WideFolder(const WideFolder&) = delete;
    WideFolder& operator=(const WideFolder&) = delete;

    // Every entry but the links in the order the folder lists them, each folder measured by
    // its one file; read without the scanner.
    std::vector<Entry> entries() const
    {
        // Links are dropped because the scanner leaves them out as well, which lets the result be
        // compared with its tree entry by entry.
        std::vector<Entry> kept;
        for (const auto& [entry, link] : read()) {
            if (!link)
                kept.push_back(entry);
        }
        return kept;
    }

private:
    static void write(int folder, const char* name, int size)
    {
        const int fd = ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        const std::string bytes(std::size_t(size), 'w');
        // An empty file needs no write; creating it is enough.
        if (size) {
            EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        }
        ::close(fd);
    }

    // Each entry, and whether it is a link.
    std::vector<std::pair<Entry, bool>> read() const
    {
        std::vector<std::pair<Entry, bool>> all;
        // Opened anew for each call, so the listing starts at the beginning whenever it is asked
        // for.
        const int folder = ::open(path_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* listing = ::fdopendir(::dup(folder));
        // If the folder could not be listed the loop is skipped and the result is empty.
        while (const dirent* found = listing ? ::readdir(listing) : nullptr) {
            if (std::strcmp(found->d_name, ".") == 0 || std::strcmp(found->d_name, "..") == 0)
                continue;
            struct stat status {
            };
            EXPECT_EQ(::fstatat(folder, found->d_name, &status, AT_SYMLINK_NOFOLLOW), 0);
            // The size set here is replaced for a folder by that of its "f", because a folder's
            // own blocks are not part of its size in the tree.
            Entry entry { found->d_name, qint64(status.st_blocks) * 512, S_ISDIR(status.st_mode) };
            if (entry.folder) {
                const int below = ::openat(folder, found->d_name, O_RDONLY | O_DIRECTORY);
                EXPECT_EQ(::fstatat(below, "f", &status, AT_SYMLINK_NOFOLLOW), 0);
                entry.bytes = qint64(status.st_blocks) * 512;
                ::close(below);
            }
            // For a folder, `status` now describes its "f". The answer is still right, as that is
            // a regular file and the folder is not a link either.
            all.emplace_back(entry, S_ISLNK(status.st_mode));
        }
        if (listing)
            ::closedir(listing);
        ::close(folder);
        return all;
    }

    QByteArray path_;
};

} // namespace

TEST_F(DirectoryScannerTest, MeasuresAllocatedSizesRollsThemUpAndSkipsLinks)
{
    const QString top = mac.folder(QStringLiteral("/scan"));
    const QString small = mac.fileOfSize(QStringLiteral("/scan/a/small.txt"), 1);
    const QString middle = mac.fileOfSize(QStringLiteral("/scan/a/middle.bin"), 20000);
    mac.file(QStringLiteral("/scan/a/empty"));
    const QString big = mac.fileOfSize(QStringLiteral("/scan/b/c/big.bin"), 300000);
    mac.fileOfSize(QStringLiteral("/scan/.hidden/app.app/Contents/x"), 5000);
    mac.symlink(QStringLiteral("/scan/link-to-b"), mac.system(QStringLiteral("/scan/b")));
    mac.symlink(QStringLiteral("/scan/a/link-to-big"), big);
    // A second name for the same data, in another folder. The walk counts it in both places, as
    // the sums below show.
    ASSERT_EQ(::link(QFile::encodeName(big).constData(),
                  QFile::encodeName(top + "/a/hard.bin").constData()),
        0);

    DirectoryScanner scanner(token);
    std::vector<ScanProgressInfo> reports;
    // Guards the list in case reports arrive from worker threads.
    std::mutex reportsMutex;
    const ScanResult result
        = runScan(scanner, FileTree::create(top), [&](const ScanProgressInfo& info) {
              std::lock_guard lock(reportsMutex);
              reports.push_back(info);
          });

    const qint64 hidden = allocated(mac.system(QStringLiteral("/scan/.hidden/app.app/Contents/x")));
    // The big file appears twice in the total: once under "a" through its hard link, and once
    // under "b/c".
    const qint64 expectedA = allocated(small) + allocated(middle) + allocated(big);
    const qint64 expected = expectedA + allocated(big) + hidden;
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.root->sizeBytes(), expected);
    // The six files are small.txt, middle.bin, empty, hard.bin, big.bin and x. The seven folders
    // are the root, a, b, c, .hidden, app.app and Contents. Neither link is counted.
    EXPECT_EQ(scanner.counter().files(), 6);
    EXPECT_EQ(scanner.counter().folders(), 7);
    EXPECT_EQ(scanner.counter().bytes(), expected);
    EXPECT_EQ(result.permissionDenials, 0);

    const FileNode* a = child(result.root.get(), "a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->sizeBytes(), expectedA);
    EXPECT_EQ(child(a, "link-to-big"), nullptr);
    EXPECT_EQ(child(result.root.get(), "link-to-b"), nullptr);
    ASSERT_NE(child(a, "small.txt"), nullptr);
    EXPECT_TRUE(child(a, "small.txt")->modificationDate().has_value());
    EXPECT_EQ(child(a, "empty")->sizeBytes(), 0);
    EXPECT_EQ(child(result.root.get(), "b")->sizeBytes(), allocated(big));
    expectConsistent(result.root.get(), true);

    ASSERT_FALSE(reports.empty());
    // The last report must carry the final totals, in the order files, bytes, path, folders, with
    // the root as its path.
    const ScanProgressInfo expectedFinal { 6, expected, top, 7 };
    EXPECT_EQ(reports.back(), expectedFinal);
}

TEST_F(DirectoryScannerTest, EqualSizesKeepTheListingOrder)
{
    // Files and folders here all have size zero, so sorting by size meets nothing but ties and
    // must leave them as the folder listed them. The expected order is read with QDir unsorted,
    // since it depends on the file system.
    const QString top = mac.folder(QStringLiteral("/ties"));
    for (const char* name : { "m", "c", "x", "a", "q", "b" })
        mac.file(QStringLiteral("/ties/") + QLatin1String(name));
    mac.folder(QStringLiteral("/ties/d1"));
    mac.folder(QStringLiteral("/ties/d0"));
    const QStringList listing
        = QDir(top).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Unsorted);

    DirectoryScanner scanner(token);
    const ScanResult result = runScan(scanner, FileTree::create(top));
    QStringList order;
    for (const FileNode* node : result.root->children())
        order << node->name();
    EXPECT_EQ(order, listing);
}

TEST_F(DirectoryScannerTest, AFolderReadInManyBatchesKeepsEveryEntryItsSizeAndTheListingOrder)
{
    // About 600 KB of names: some twenty reads of the folder.
    const QString top = mac.folder(QStringLiteral("/wide"));
    const WideFolder wide(top, 3000, 200);
    std::vector<WideFolder::Entry> expected = wide.entries();
    // Stable, so that entries of equal size keep the listing order, which is what the tree
    // promises. Most entries here are empty and would otherwise be free to move.
    std::stable_sort(expected.begin(), expected.end(),
        [](const auto& a, const auto& b) { return a.bytes > b.bytes; });
    qint64 total = 0;
    // Starts at one for the top folder; each subfolder then adds one.
    int folders = 1;
    for (const WideFolder::Entry& entry : expected) {
        total += entry.bytes;
        folders += entry.folder;
    }

    // Three workers, so subfolders can be walked while the long listing is still being read.
    DirectoryScanner scanner(token, { 3, 16 });
    const ScanResult result = runScan(scanner, FileTree::create(top));
    std::vector<WideFolder::Entry> walked;
    for (const FileNode* node : result.root->children())
        walked.push_back(
            { node->nameBytes().toByteArray(), node->sizeBytes(), node->isDirectory() });

    ASSERT_EQ(walked.size(), expected.size());
    // One comparison covers names, sizes, kinds and order.
    EXPECT_TRUE(walked == expected);
    EXPECT_EQ(result.root->sizeBytes(), total);
    // Each subfolder holds one file.
    EXPECT_EQ(scanner.counter().files(), qint64(expected.size()));
    EXPECT_EQ(scanner.counter().bytes(), total);
    EXPECT_EQ(scanner.counter().folders(), folders);
    expectConsistent(result.root.get(), true);
}

TEST_F(DirectoryScannerTest, UnreadableOrUnlistableRootsGiveAnEmptyTree)
{
    mac.folder(QStringLiteral("/empty"));
    mac.fileOfSize(QStringLiteral("/plain.txt"), 100);
    mac.fileOfSize(QStringLiteral("/Pictures/Photos Library.photoslibrary/db/x"), 100);
    // An empty folder is read and counts as one. A plain file or a missing path cannot be listed,
    // counts as none and is logged. The photo library is protected, so it also counts as none, but
    // nothing is logged for it.
    const struct {
        const char* path;
        int folders;
        // A root that could not be read for another reason than a refusal.
        bool logged;
    } cases[] = {
        { "/empty", 1, false },
        { "/plain.txt", 0, true },
        { "/missing", 0, true },
        { "/Pictures/Photos Library.photoslibrary", 0, false },
    };
    // The logger drops messages outside a session, so the lines looked for below need one.
    ScanLogger::shared().startSession();
    for (const auto& c : cases) {
        DirectoryScanner scanner(token);
        std::vector<ScanProgressInfo> reports;
        const QString path = mac.system(QString::fromUtf8(c.path));
        const ScanResult result = scanner.scanBlocking(
            path, [&](const ScanProgressInfo& info) { reports.push_back(info); });
        EXPECT_EQ(scanner.counter().folders(), c.folders) << c.path;
        EXPECT_EQ(scanner.counter().files(), 0) << c.path;
        // None of these roots is a permission denial, neither the failed reads nor the one left
        // out on purpose.
        EXPECT_EQ(result.permissionDenials + result.ignoredSystemDenials, 0) << c.path;
        EXPECT_FALSE(result.root->hasChildrenList()) << c.path;
        EXPECT_EQ(result.root->sizeBytes(), 0);
        // Exactly one report is sent even when nothing was walked, so a caller waiting for
        // progress gets its final figures.
        ASSERT_EQ(reports.size(), 1u) << c.path;
        EXPECT_EQ(reports[0], (ScanProgressInfo { 0, 0, path, c.folders }));
        ScanLogger::shared().flush();
        QFile log(ScanLogger::shared().logPath());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        // The " (" after the path ends the match there, so a longer path that starts the same way
        // is not counted.
        const QString skipped
            = QStringLiteral("] scan skipped folder: ") + path + QStringLiteral(" (");
        EXPECT_EQ(QString::fromUtf8(log.readAll()).count(skipped), c.logged ? 1 : 0) << c.path;
    }
    ScanLogger::shared().endSession();
}

TEST_F(DirectoryScannerTest, WholeDiskSkipsOtherDevicesButAFolderScanDoesNot)
{
    const QString disk = mac.folder(QStringLiteral("/disk"));
    mac.fileOfSize(QStringLiteral("/disk/mnt/usb/photo.jpg"), 10000);
    mac.fileOfSize(QStringLiteral("/disk/home/a.txt"), 10000);
    // Replaces the real list of other devices, so the test needs no second disk. The skips apply
    // because the scan's root equals the fake's root.
    auto wholeDisk = std::make_shared<FakeWholeDisk>();
    wholeDisk->root = disk;
    wholeDisk->skipped = { disk + QStringLiteral("/mnt") };
    Platform::ScopedSeam<Platform::WholeDisk> seam(wholeDisk);

    DirectoryScanner scanner(token);
    const ScanResult whole = runScan(scanner, FileTree::create(disk));
    const FileNode* mnt = child(whole.root.get(), "mnt");
    ASSERT_NE(mnt, nullptr);
    EXPECT_TRUE(mnt->children().empty());
    EXPECT_EQ(mnt->sizeBytes(), 0);
    // The disk and its home folder. The skipped "mnt" is still shown in the tree, as an empty
    // folder of size zero, but it was not read and is not counted.
    EXPECT_EQ(scanner.counter().folders(), 2);
    EXPECT_EQ(scanner.counter().files(), 1);
    EXPECT_TRUE(scanner.hardSkipPaths().contains((disk + QStringLiteral("/mnt")).toUtf8()));

    // The same scanner again, now on the folder it has just skipped. As this root is not the whole
    // disk, the skip list is emptied, and the counter starts over: one file, not two.
    const ScanResult folder = runScan(scanner, FileTree::create(disk + QStringLiteral("/mnt")));
    EXPECT_TRUE(scanner.hardSkipPaths().isEmpty());
    EXPECT_EQ(scanner.counter().files(), 1);
    EXPECT_GT(folder.root->sizeBytes(), 0);
}

TEST_F(DirectoryScannerTest, CancelFromAReportLeavesAPartialButConsistentTree)
{
    const QString top = mac.folder(QStringLiteral("/many"));
    // 40 folders of 30 files make 1200, enough for the cancellation to arrive before the walk is
    // through.
    for (int d = 0; d < 40; ++d) {
        for (int f = 0; f < 30; ++f)
            mac.fileOfSize(QStringLiteral("/many/d%1/sub/f%2").arg(d).arg(f), 1 + f * 100);
    }
    // Every report cancels, and the throttle lets the first one through at once.
    DirectoryScanner scanner(token, { 1, 16 });
    const ScanResult result = runScan(
        scanner, FileTree::create(top), [this](const ScanProgressInfo&) { token->cancel(); });
    EXPECT_TRUE(result.cancelled);
    EXPECT_LT(scanner.counter().files(), 1200);
    // Whatever was counted before the stop is also in the tree, so the partial totals agree.
    EXPECT_EQ(result.root->sizeBytes(), scanner.counter().bytes());
    expectConsistent(result.root.get(), true);
}

TEST_F(DirectoryScannerTest, PausedWalkReadsNothingUntilResumedAndCancelEndsIt)
{
    const QString top = mac.folder(QStringLiteral("/paused"));
    mac.fileOfSize(QStringLiteral("/paused/d/f"), 10);
    for (bool cancelInstead : { false, true }) {
        // Both rounds use the same token, so its state is cleared first and the pause set after
        // that.
        token->reset();
        // Paused before the scan starts, so the walk has no chance to read anything first.
        token->setPaused(true);
        DirectoryScanner scanner(token);
        std::optional<ScanResult> result;
        auto root = FileTree::create(top);
        scanner.scan(root, {}, [&](ScanResult done) { result = std::move(done); });
        QEventLoop loop;
        // Keeps the event loop running for 450 ms, so that an answer sent despite the pause would
        // be delivered and noticed.
        QTimer::singleShot(450, &loop, &QEventLoop::quit);
        loop.exec();
        EXPECT_FALSE(result.has_value());
        EXPECT_TRUE(root->children().empty());
        EXPECT_FALSE(root->tree().isSettled()) << "the walk may still write into it";
        if (cancelInstead)
            token->cancel();
        else
            token->setPaused(false);
        // Waits at most 50 ms at a time and checks again, as the callback only stores the result
        // and does not end a loop.
        while (!result)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        EXPECT_EQ(result->cancelled, cancelInstead);
        EXPECT_EQ(scanner.counter().files(), cancelInstead ? 0 : 1);
        // Finished or cancelled, nothing writes into the tree once its walk has answered.
        EXPECT_TRUE(root->tree().isSettled());
    }
}

TEST_F(DirectoryScannerTest, EveryAppliedBatchLeavesSizesRolledUp)
{
    const QString top = mac.folder(QStringLiteral("/batches"));
    for (int d = 0; d < 30; ++d) {
        for (int f = 0; f < 20; ++f)
            mac.fileOfSize(
                QStringLiteral("/batches/d%1/e%2/f%3").arg(d).arg(d % 3).arg(f), 100 * f + 1);
    }
    DirectoryScanner scanner(token, { 4, 1 });
    auto root = FileTree::create(top);
    int checks = 0;
    // Runs on each change the walk announces, while the tree is still being filled. Sizes must add
    // up at each of these moments; the order of the children is only checked once the walk has
    // ended.
    QObject::connect(&root->tree(), &FileTree::changed, [&] {
        ++checks;
        EXPECT_FALSE(root->tree().isSettled()) << "a settled tree changed";
        expectConsistent(root.get(), false);
    });
    runScan(scanner, root);
    // Without this the test would pass if the signal never came and nothing had been checked.
    EXPECT_GE(checks, 1);
    EXPECT_TRUE(root->tree().isSettled());
    // A walk that blocks its caller settles its tree as well.
    auto again = FileTree::create(top);
    scanner.scanBlocking(again);
    EXPECT_TRUE(again->tree().isSettled());
    EXPECT_EQ(again->fileCount(), 600);
    expectConsistent(root.get(), true);
    EXPECT_EQ(root->fileCount(), 600);
}

TEST_F(DirectoryScannerTest, FewDescriptorsStillWalkEverySubtree)
{
    if constexpr (!Sanitizers::threadsInAForkedChild)
        GTEST_SKIP()
            << "its forked child starts threads, which ThreadSanitizer cannot follow there";
    const QString top = mac.folder(QStringLiteral("/deep"));
    QString path = QStringLiteral("/deep");
    for (int level = 0; level < 40; ++level) {
        path += QStringLiteral("/l%1").arg(level);
        mac.fileOfSize(path + QStringLiteral("/side/f"), 1);
        mac.fileOfSize(path + QStringLiteral("/f"), 1);
    }
    AsNobody::openPathForOthers(top);
    // In a child, so the lowered limit stays there.
    const auto output = AsNobody::run([&] {
        // Fewer descriptors than the chain has levels, so the walk cannot keep an open folder for
        // each of them. Eight workers share these 24 with whatever the child has open already.
        rlimit limit { 24, 24 };
        ::setrlimit(RLIMIT_NOFILE, &limit);
        auto childToken = std::make_shared<CancellationToken>();
        DirectoryScanner scanner(childToken, { 8, 16 });
        scanner.scanBlocking(top);
        return QByteArray::number(scanner.counter().files()) + ' '
            + QByteArray::number(scanner.counter().folders());
    });
    ASSERT_TRUE(output.has_value());
    // Each of the 40 levels brings two files and two folders, itself and its "side", and the top
    // folder is counted too: 80 files and 40 × 2 + 1 = 81 folders.
    EXPECT_EQ(*output, QByteArray("80 81"));
}

TEST_F(DirectoryScannerTest, PathsBeyondTheLongestPathAreWalkedWithFewDescriptors)
{
    if constexpr (!Sanitizers::threadsInAForkedChild)
        GTEST_SKIP()
            << "its forked child starts threads, which ThreadSanitizer cannot follow there";
    // 40 levels of 200-byte names: the bottom lies about 16,000 bytes down, four times the
    // longest path an open takes.
    const QString top = mac.folder(QStringLiteral("/deep-names"));
    const DeepChain chain(top, 40, 200);
    // Measured before any child lowers its limit, as this keeps a descriptor open for each level.
    const DeepChain::Tally expected = chain.reference();
    ASSERT_EQ(expected.files, 80);
    AsNobody::openPathForOthers(top);
    const struct {
        int workers;
        // Descriptors the walk may keep open for subfolders once the workers have theirs.
        int spare;
    } cases[] = { { 1, 0 }, { 4, 0 }, { 1, 3 }, { 3, 3 } };
    for (const auto& c : cases) {
        // In a child, so the lowered limit stays there.
        const auto output = AsNobody::run([&] {
            // Counted in the child, on top of what is open there already: two for each worker, two
            // for each spare folder, and one more. One worker without a spare gets 3 and three
            // workers with three spares get 13. Adding a descriptor to the walk can break the
            // tight cases first.
            const rlim_t allowed = rlim_t(openDescriptorCount() + 2 * c.workers + 2 * c.spare + 1);
            rlimit limit { allowed, allowed };
            ::setrlimit(RLIMIT_NOFILE, &limit);
            DirectoryScanner scanner(std::make_shared<CancellationToken>(), { c.workers, 16 });
            const ScanResult result = scanner.scanBlocking(top);
            // The figures are taken twice, from the finished tree and from the scanner's counter,
            // so the two cannot drift apart unnoticed. The last number is the denials: running out
            // of descriptors must not be mistaken for a refusal.
            return DeepChain::tallyOf(result.root.get()).text() + ' '
                + QByteArray::number(scanner.counter().files()) + ' '
                + QByteArray::number(scanner.counter().bytes()) + ' '
                + QByteArray::number(result.permissionDenials + result.ignoredSystemDenials);
        });
        ASSERT_TRUE(output.has_value()) << c.workers << ' ' << c.spare;
        EXPECT_EQ(*output,
            expected.text() + ' ' + QByteArray::number(expected.files) + ' '
                + QByteArray::number(expected.bytes) + " 0")
            << c.workers << ' ' << c.spare;
    }
}

// Every node as "depth name size", children in the tree's order, so two walks of the same
// folder can be compared whole.
void describeTree(const FileNode* folder, int depth, QByteArray& text)
{
    for (const FileNode* node : folder->children()) {
        // A node's line comes before those of its children, and the depth in front keeps apart
        // trees that hold the same names but nest them differently.
        text += QByteArray::number(depth) + ' ' + node->nameBytes().toByteArray() + ' '
            + QByteArray::number(node->sizeBytes()) + '\n';
        if (node->isDirectory())
            describeTree(node, depth + 1, text);
    }
}

TEST_F(DirectoryScannerTest, ADeepTreeCostsOpensInProportionToItsFoldersWithFewDescriptors)
{
    if constexpr (!Sanitizers::threadsInAForkedChild)
        GTEST_SKIP()
            << "its forked child starts threads, which ThreadSanitizer cannot follow there";
    // 300 levels, each with a side folder, so every level is still wanted while the chain
    // below it is walked: with no descriptor to spare, each folder is reached again from
    // somewhere, and from the root that would be 300 opens for the deepest one.
    const int levels = 300;
    const QString top = mac.folder(QStringLiteral("/deep-comb"));
    const DeepChain chain(top, levels, 20);
    const DeepChain::Tally expected = chain.reference();
    // 300 chain folders, 300 side folders and the top make 601.
    ASSERT_EQ(expected.folders, 2 * levels + 1);

    // Returns one line of seven figures and then the whole tree, or nothing if the child failed.
    // `free` leaves the descriptor limit as it is.
    const auto walk = [&](int workers, bool free) -> QByteArray {
        // In a child, so the lowered limit stays there.
        const auto output = ForkedChild::run(
            [&] {
                // The limit is set in the child's preparation step, whose false result says that
                // the limit could not be applied.
                if (free)
                    return true;
                // No spares here: one worker gets 3 descriptors beyond those already open, four
                // workers get 9.
                const rlim_t allowed = rlim_t(openDescriptorCount() + 2 * workers + 1);
                const rlimit limit { allowed, allowed };
                return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
            },
            [&] {
                DirectoryScanner scanner(std::make_shared<CancellationToken>(), { workers, 16 });
                const ScanResult result = scanner.scanBlocking(top);
                QByteArray text = DeepChain::tallyOf(result.root.get()).text() + ' '
                    + QByteArray::number(scanner.counter().bytes()) + ' '
                    + QByteArray::number(result.permissionDenials + result.ignoredSystemDenials)
                    + ' ' + QByteArray::number(scanner.folderOpens()) + '\n';
                describeTree(result.root.get(), 1, text);
                return text;
            });
        return output.value_or(QByteArray());
    };
    // The reference walk, with the limit untouched. Its tree must come out the same under the
    // tight limits.
    const QByteArray unlimited = walk(1, true);
    ASSERT_FALSE(unlimited.isEmpty());
    // Cuts off the first line, because the number of opens in it may differ from walk to walk,
    // while the tree may not.
    const QByteArray tree = unlimited.mid(unlimited.indexOf('\n'));
    const struct {
        int workers;
        // Opens per folder at most. One worker takes up next a child of the folder it has
        // just listed, or a side folder two levels up; several take up each other's, a
        // few levels away. From the root every time it would be about 150 per folder.
        int opensPerFolder;
    } cases[] = { { 1, 3 }, { 4, 16 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.workers);
        const QByteArray output = walk(c.workers, false);
        ASSERT_FALSE(output.isEmpty());
        const QList<QByteArray> figures = output.left(output.indexOf('\n')).split(' ');
        ASSERT_EQ(figures.size(), 7);
        EXPECT_EQ(figures.mid(0, 4).join(' '), expected.text());
        EXPECT_EQ(figures[4], QByteArray::number(expected.bytes));
        EXPECT_EQ(figures[5], "0");
        // With 601 folders that allows 1803 opens for one worker and 9616 for four. The bound
        // grows with the number of folders, not with their depth.
        EXPECT_LE(figures[6].toLongLong(), c.opensPerFolder * expected.folders);
        EXPECT_EQ(output.mid(output.indexOf('\n')), tree);
    }
}

// A chain of folders named "d", each holding a one-byte file "f": thousands of levels made
// in a second, and removed from the top, the level below taking each removed one's place.
class BareChain
{
public:
    // Each pass makes a folder, fills it and steps into it, closing the one above, so a chain of
    // any length needs only a few descriptors.
    BareChain(const QString& top, int levels)
        : top_(QFile::encodeName(top))
    {
        int folder = ::open(top_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int level = 0; level < levels && folder >= 0; ++level) {
            EXPECT_EQ(::mkdirat(folder, "d", 0755), 0) << std::strerror(errno);
            const int next = ::openat(folder, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            const int file = ::openat(next, "f", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            EXPECT_EQ(::write(file, "z", 1), 1);
            ::close(file);
            ::close(folder);
            folder = next;
        }
        EXPECT_GE(folder, 0);
        ::close(folder);
    }
    ~BareChain()
    {
        const int top = ::open(top_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // Each pass takes out one level without going deeper, so neither recursion nor long paths
        // are needed. It ends at the last level, which has no "d" to move up.
        for (;;) {
            const int first = ::openat(top, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (first < 0)
                break;
            ::unlinkat(first, "f", 0);
            // Moved to "n" first because "d" is still taken by the parent. Only with its file and
            // its subfolder gone is the parent empty and can be removed, which frees the name for
            // the rename below.
            const bool deeper = ::renameat(first, "d", top, "n") == 0;
            ::close(first);
            ::unlinkat(top, "d", AT_REMOVEDIR);
            if (!deeper || ::renameat(top, "n", top, "d") != 0)
                break;
        }
        ::close(top);
    }
    BareChain(const BareChain&) = delete;
    BareChain& operator=(const BareChain&) = delete;

private:
    QByteArray top_;
};

// The peak of this process's resident memory, in KiB, from /proc/self/status.
qint64 residentPeakKiB()
{
    // Gives -1 when the file or the line is missing. A line such as "VmHWM:   123456 kB" loses its
    // label and the spaces, and the first word left is 123456.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Sets the peak back to what the process holds now, so that from here on it counts only what
// the walk adds.
bool resetResidentPeak()
{
    // Acts on the process that opens the file, so it must run in the child whose memory is
    // measured. False means that the peak could not be reset and the figures would be useless.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

TEST_F(DirectoryScannerTest, AChainThousandsOfLevelsDeepHoldsOnePathNotOneALevel)
{
    if constexpr (Sanitizers::shadowMemory)
        GTEST_SKIP() << "a sanitizer's shadow memory and quarantine outweigh what is measured";
    // Every level is waiting for the one below it until the bottom is walked; a whole path
    // kept at each of them would add up to about 180 MB here.
    const int levels = 12000;
    const QString top = mac.folder(QStringLiteral("/very-deep"));
    const BareChain chain(top, levels);

    const auto output = ForkedChild::run(resetResidentPeak, [&] {
        const qint64 before = residentPeakKiB();
        DirectoryScanner scanner(std::make_shared<CancellationToken>(), { 2, 16 });
        const ScanResult result = scanner.scanBlocking(top);
        // Taken right after the walk, before the recursive tally below, whose stack would
        // otherwise count as the walk's memory.
        const qint64 grown = residentPeakKiB() - before;
        int depth = 0;
        const FileNode* deepest = result.root.get();
        // Follows the chain in a loop, so its depth is counted independently of the tally.
        while (const FileNode* below = child(deepest, "d")) {
            deepest = below;
            ++depth;
        }
        return DeepChain::tallyOf(result.root.get()).text() + ' ' + QByteArray::number(depth) + ' '
            + QByteArray::number(qsizetype(deepest->children().size())) + ' '
            + QByteArray::number(grown);
    });
    ASSERT_TRUE(output.has_value());
    const QList<QByteArray> figures = output->split(' ');
    ASSERT_EQ(figures.size(), 7);
    // Files, folders, bytes and the deepest file's level, then the chain's depth and what
    // its bottom holds.
    EXPECT_EQ(figures[0], QByteArray::number(levels));
    EXPECT_EQ(figures[1], QByteArray::number(levels + 1));
    // The files are alike, one byte each, so the total is one file's allocated size times the
    // number of levels.
    EXPECT_EQ(figures[2], QByteArray::number(qint64(levels) * allocated(top + "/d/f")));
    // The top folder is depth 1, so a file in the n-th folder below it lies at depth n + 1.
    EXPECT_EQ(figures[3], QByteArray::number(levels + 1));
    EXPECT_EQ(figures[4], QByteArray::number(levels));
    // The bottom folder holds only its "f".
    EXPECT_EQ(figures[5], "1");
    // 64 MiB leaves room for the tree itself and for the threads, yet stays far below what a
    // stored path at each level would take.
    EXPECT_LT(figures[6].toLongLong(), 64 * 1024) << "KiB of resident memory the walk added";
}

TEST_F(DirectoryScannerTest, AWideFolderHoldsItsNamesOnceWhileItIsRead)
{
    if constexpr (Sanitizers::shadowMemory)
        GTEST_SKIP() << "a sanitizer's shadow memory and quarantine outweigh what is measured";
    // 5 MB of names: held a second time beside the tree while the folder is read, they
    // would show in the peak.
    const int entries = 20000;
    // The longest name common file systems accept, so the names outweigh everything else the walk
    // stores: 20,000 × 255 is 5.1 million bytes.
    const std::size_t nameLength = 255;
    const QString top = mac.folder(QStringLiteral("/very-wide"));
    const WideFolder wide(top, entries, nameLength, false);
    // Counted without the links, as the walk leaves them out.
    const std::size_t expected = wide.entries().size();

    const auto output = ForkedChild::run(resetResidentPeak, [&] {
        const qint64 before = residentPeakKiB();
        DirectoryScanner scanner(std::make_shared<CancellationToken>(), { 1, 16 });
        const ScanResult result = scanner.scanBlocking(top);
        // Read while the result is still alive, so the growth includes the tree, whose own size is
        // sent along to be subtracted.
        const qint64 grown = residentPeakKiB() - before;
        return QByteArray::number(qsizetype(result.root->children().size())) + ' '
            + QByteArray::number(grown) + ' '
            + QByteArray::number(result.root->tree().arenaBytes() / 1024);
    });
    ASSERT_TRUE(output.has_value());
    const QList<QByteArray> figures = output->split(' ');
    ASSERT_EQ(figures.size(), 3);
    EXPECT_EQ(figures[0], QByteArray::number(qsizetype(expected)));
    // What the peak grew by, less what the tree holds, both in KiB. The limit is half the names,
    // 20,000 × 255 / 2 / 1024 = 2490 KiB: a second copy of them would take about twice that.
    const qint64 beyondTree = figures[1].toLongLong() - figures[2].toLongLong();
    EXPECT_LT(beyondTree, qint64(entries * nameLength / 2 / 1024))
        << "KiB the walk held beyond its tree, which holds " << figures[2].toStdString() << " KiB";
}

TEST_F(DirectoryScannerTest, CountsRefusalsByKindForAnUnprivilegedUser)
{
    if constexpr (!Sanitizers::threadsInAForkedChild)
        GTEST_SKIP()
            << "its forked child starts threads, which ThreadSanitizer cannot follow there";
    const QString home = mac.home();
    QStringList documents;
    for (const char* name : { "Taxes", "k1", "k2", "k3", "k4", "k5" })
        documents << mac.folder(QStringLiteral("Documents/") + QLatin1String(name));
    const QString secret = mac.folder(QStringLiteral("Projects/secret"));
    const QString trash = mac.folder(QStringLiteral(".Trash/old"));
    mac.fileOfSize(QStringLiteral("Projects/noexec/inside.txt"), 10);
    mac.fileOfSize(QStringLiteral("Projects/open.txt"), 10);
    AsNobody::openPathForOthers(mac.inHome(QStringLiteral("Projects/noexec/inside.txt")));
    // The test's account owns these folders, so mode 0700 shuts out the unprivileged user that the
    // child runs as.
    for (const QString& folder : documents + QStringList { secret, trash })
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    // Listable but not searchable: the file inside is seen but cannot be measured.
    ::chmod(QFile::encodeName(mac.inHome(QStringLiteral("Projects/noexec"))).constData(), 0744);

    const auto output = AsNobody::run([&] {
        DirectoryScanner scanner(token, { 1, 16 });
        const ScanResult result = scanner.scanBlocking(home);
        // Numbers travel on the first line and the denied paths after it, one a line, since the
        // child can only hand back bytes.
        QByteArray text = QByteArray::number(result.actionablePermissionDenials) + ' '
            + QByteArray::number(result.unknownPermissionDenials) + ' '
            + QByteArray::number(result.ignoredSystemDenials) + ' '
            + QByteArray::number(result.permissionDenials) + ' '
            + QByteArray::number(scanner.counter().files()) + '\n';
        return text + result.deniedPaths.join(QLatin1Char('\n')).toUtf8();
    });
    ASSERT_TRUE(output.has_value());
    const QList<QByteArray> lines = output->split('\n');
    // One line of figures and five paths, although six Documents folders were refused: the list of
    // paths stops at five while the count goes on.
    ASSERT_EQ(lines.size(), 6);
    // Six actionable denials are the Documents folders. The two unknown ones are Projects/secret
    // and the case of the unsearchable folder, and the ignored one is in the trash. The fourth
    // figure is 6 + 2, without the ignored one, and the single file measured is open.txt.
    EXPECT_EQ(lines[0], QByteArray("6 2 1 8 1"));
    // Only membership is checked, because which five of the six are kept depends on the order of
    // the walk.
    for (int i = 1; i < 6; ++i)
        EXPECT_TRUE(documents.contains(QString::fromUtf8(lines[i]))) << lines[i].toStdString();
}
