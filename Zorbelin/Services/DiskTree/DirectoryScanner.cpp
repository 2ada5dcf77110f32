#include "Services/DiskTree/DirectoryScanner.h"

#include "Foundation/CancellationToken.h"
#include "Models/FileTree.h"
#include "Platform/Paths.h"
#include "Platform/ThreadPriority.h"
#include "Platform/WholeDisk.h"
#include "Services/Core/ScanLogger.h"
#include "Services/Core/TCCPromptGuard.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{

// The kernel's record; glibc's getdents64() wrapper is too new to rely on.
struct LinuxDirent64 {
    ino64_t d_ino;
    off64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[1]; // NUL-terminated, as long as the record
};

struct Entry {
    quint32 nameOffset;
    quint16 nameLength;
    bool isDirectory;
    // Set when typing the entry already needed a status call, which is then reused.
    bool measured;
    bool statFailed;
    struct stat status;
};

// A folder's descriptor, closed with its last user. One kept for subfolders counts against
// the walk's budget; a worker's own (its cursor, a step on its way) does not.
struct DirHandle {
    DirHandle(int descriptor, std::atomic<int>* budgeted)
        : fd(descriptor)
        , openCount(budgeted)
    {
    }
    ~DirHandle()
    {
        ::close(fd);
        if (openCount)
            openCount->fetch_sub(1, std::memory_order_relaxed);
    }
    DirHandle(const DirHandle&) = delete;
    DirHandle& operator=(const DirHandle&) = delete;
    int fd;
    std::atomic<int>* openCount;
};

// The last folder a worker listed, kept open: the next folder it takes up is most often
// a child of it, or near it, so it is reached from here in a step or two, however deep.
// The path and depth mean something only while the folder is held.
struct Cursor {
    std::shared_ptr<DirHandle> folder;
    std::string path;
    int depth = 0;
};

struct Scratch {
    std::vector<char> buffer = std::vector<char>(64 * 1024);
    std::string names;
    std::vector<Entry> entries;
    Cursor cursor;
};

struct FolderTask {
    FileNode* node = nullptr;
    FolderTask* parent = nullptr;
    std::string path;
    std::size_t nameOffset = 0;
    // 0 for the root.
    int depth = 0;
    // Read when the folder turns out to have subfolders, so that a way up to it through
    // ".." can be checked to have reached this very folder.
    bool identified = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::shared_ptr<DirHandle> parentDir;
    // Set before the subfolders are queued when this folder's descriptor is kept for them;
    // a descendant beyond the descriptor budget starts its descent from it.
    std::weak_ptr<DirHandle> ownHandle;
    std::atomic<int> pending { 1 };
    bool listed = false;
};

// A change for the owning thread. Listed carries a folder's children in listing order,
// already measured, with the bytes to add to the folder and its ancestors.
struct Event {
    enum Kind : quint8 { Listed, Done } kind;
    quint32 count;
    FileNode* node;
    FileNode** order;
    qint64 bytes;
};

qint64 allocatedBytes(const struct stat& status)
{
    return std::max<qint64>(0, status.st_blocks) * 512;
}

qint64 modificationNs(const struct stat& status)
{
    return qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
}

bool isDenial(int error)
{
    return error == EACCES || error == EPERM;
}

int openDescriptors()
{
    int count = 0;
    if (DIR* fds = ::opendir("/proc/self/fd")) {
        while (::readdir(fds))
            ++count;
        ::closedir(fds);
    }
    return count;
}

// Running out of descriptors is someone's passing peak, not a reason to lose a subtree:
// wait for descriptors to come back, for up to about ten seconds.
template <typename Open> int retryingOpen(Open open)
{
    for (int attempt = 0;; ++attempt) {
        const int fd = open();
        if (fd >= 0 || (errno != EMFILE && errno != ENFILE) || attempt >= 5000)
            return fd;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW;

// Folder descriptors kept open for their subfolders, beyond those the process already
// holds and those the workers need for their own listings (two each: the one a worker
// keeps, and one more on its way to the next folder). A folder beyond the budget is reached
// again from its worker's last folder or from its nearest ancestor still open, whichever
// is nearer, else from the root.
int descriptorBudget(int workers)
{
    rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    const long available = limit.rlim_cur == RLIM_INFINITY ? 4096 : long(limit.rlim_cur);
    return static_cast<int>(
        std::clamp<long>((available - openDescriptors() - 2L * workers) / 2, 0, 1024));
}

// One core is left to the main thread: with every core walking, the window went without a
// frame for a quarter of a second at a time while a large disk was read.
int defaultWorkers()
{
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 2, 32);
}

} // namespace

class DirectoryScanner::Walk : public std::enable_shared_from_this<Walk>
{
public:
    std::shared_ptr<FileNode> rootHolder;
    std::shared_ptr<CancellationToken> token;
    std::shared_ptr<AsyncSemaphore> semaphore;
    std::shared_ptr<ScanCounter> counter;
    std::shared_ptr<ProgressThrottle> throttle;
    QSet<QByteArray> skip;
    ProgressCallback onProgress;
    std::shared_ptr<Platform::Paths> paths;
    QString home;
    int workers = 1;
    std::shared_ptr<std::atomic<quint64>> folderOpens;

    std::atomic<bool> aborted { false };
    std::function<void()> onWalkDone;

    void start();
    std::vector<Event> takeBatch();
    void apply(std::vector<Event>& events);
    bool isDone() const
    {
        std::lock_guard lock(queueMutex_);
        return finished_;
    }
    bool waitForBatch(std::chrono::milliseconds timeout);
    void reportFinal();
    ScanResult result() const;

private:
    void workerLoop();
    void process(FolderTask* task, Scratch& scratch);
    bool list(int fd, Scratch& scratch);
    void typeEntries(int fd, const FolderTask& task, Scratch& scratch);
    int openFolder(const FolderTask& task, Cursor& cursor);
    int openRoot(const std::string& path);
    int openAt(int folder, const char* name);
    int openBelow(std::shared_ptr<DirHandle> base, std::string_view relative);
    int climb(std::shared_ptr<DirHandle> from, int levels, const FolderTask& to);
    void finishTask(FolderTask* task);
    void push(const Event& event);
    void enqueue(std::vector<FolderTask*>& tasks);
    void countDenial(const QByteArray& path);
    void logSkipped(const QByteArray& path, int error);
    bool shouldStop();
    QByteArray childPath(const FolderTask& task, const char* name, quint16 length) const;

    mutable std::mutex queueMutex_;
    std::condition_variable queueReady_;
    std::vector<FolderTask*> stack_;
    bool finished_ = false;

    std::mutex batchMutex_;
    std::condition_variable batchReady_;
    std::vector<Event> batch_;

    std::atomic<bool> stopping_ { false };
    std::atomic<int> openHandles_ { 0 };
    int handleBudget_ = 0;
};

void DirectoryScanner::Walk::start()
{
    handleBudget_ = descriptorBudget(workers);
    auto* root = new FolderTask;
    root->node = rootHolder.get();
    root->path = rootHolder->pathBytes().toStdString();
    {
        std::lock_guard lock(queueMutex_);
        stack_.push_back(root);
    }
    auto self = shared_from_this();
    for (int i = 0; i < workers; ++i)
        std::thread([self] { self->workerLoop(); }).detach();
}

void DirectoryScanner::Walk::workerLoop()
{
    Platform::lowerCurrentThreadPriority();
    Scratch scratch;
    while (true) {
        FolderTask* task = nullptr;
        {
            std::unique_lock lock(queueMutex_);
            queueReady_.wait(lock, [this] { return finished_ || !stack_.empty(); });
            if (stack_.empty())
                return;
            task = stack_.back();
            stack_.pop_back();
        }
        process(task, scratch);
    }
}

// The token takes a lock on every read, so each worker looks at it about once a
// millisecond instead of once per entry; a cancel seen once stops every worker.
bool DirectoryScanner::Walk::shouldStop()
{
    if (stopping_.load(std::memory_order_relaxed) || aborted.load(std::memory_order_relaxed))
        return true;
    if (!token)
        return false;
    thread_local quint64 lastLook = 0;
    const quint64 now = ProgressThrottle::uptimeNs();
    if (now - lastLook < 1'000'000)
        return false;
    lastLook = now;
    while (token->isPaused() && !token->isCancelled() && !aborted)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (token->isCancelled()) {
        stopping_ = true;
        return true;
    }
    return false;
}

int DirectoryScanner::Walk::openRoot(const std::string& path)
{
    folderOpens->fetch_add(1, std::memory_order_relaxed);
    // The root may be a link the user chose; nothing below it is followed.
    return retryingOpen([&] { return ::open(path.c_str(), folderFlags & ~O_NOFOLLOW); });
}

int DirectoryScanner::Walk::openAt(int folder, const char* name)
{
    folderOpens->fetch_add(1, std::memory_order_relaxed);
    return retryingOpen([&] { return ::openat(folder, name, folderFlags); });
}

// Opens the folder at relative ("a/b/c", or "../.." to go up) below base one name at a
// time, never following a link and never handing the kernel more than one name, so depth
// alone never fails an open (a full path stops at PATH_MAX). The base is let go as soon as
// the next folder is open, so at most two descriptors are held at a time.
int DirectoryScanner::Walk::openBelow(std::shared_ptr<DirHandle> base, std::string_view relative)
{
    // Separated by NULs, so each name goes to openat in place.
    std::string names(relative);
    std::replace(names.begin(), names.end(), '/', '\0');
    int current = -1;
    for (std::size_t from = 0; from < names.size(); from += std::strlen(names.c_str() + from) + 1) {
        const char* name = names.c_str() + from;
        if (!*name)
            continue;
        const int next = openAt(current >= 0 ? current : base->fd, name);
        const int error = errno;
        if (current >= 0)
            ::close(current);
        else
            base.reset();
        if (next < 0) {
            errno = error;
            return -1;
        }
        current = next;
    }
    return current >= 0 ? current : ::fcntl(base->fd, F_DUPFD_CLOEXEC, 0);
}

// Goes `levels` folders up from `from` through "..", and gives the folder reached only when
// it is `to` (the same device and inode): a folder moved since it was listed leads
// elsewhere, and is then not used.
int DirectoryScanner::Walk::climb(std::shared_ptr<DirHandle> from, int levels, const FolderTask& to)
{
    std::string up;
    for (int level = 0; level < levels; ++level)
        up += "../";
    const int fd = openBelow(std::move(from), up);
    if (fd < 0)
        return -1;
    struct stat status;
    if (!to.identified || ::fstat(fd, &status) != 0 || status.st_dev != to.device
        || status.st_ino != to.inode) {
        ::close(fd);
        return -1;
    }
    return fd;
}

namespace
{

// The deepest folder above task that also holds the cursor's folder, or is it.
const FolderTask* commonAncestor(const FolderTask& task, const Cursor& cursor)
{
    // Every folder above task has a path that begins task's; one that the cursor's path
    // also begins with, up to a whole name, holds both.
    const std::string& own = task.path;
    const std::string& other = cursor.path;
    const std::size_t shared = static_cast<std::size_t>(
        std::mismatch(own.begin(), own.begin() + std::min(own.size(), other.size()), other.begin())
            .first
        - own.begin());
    for (const FolderTask* folder = task.parent; folder; folder = folder->parent) {
        const std::size_t length = folder->path.size();
        if (length < shared
            || (length == shared
                && (other.size() == length || other[length] == '/' || folder->path.back() == '/')))
            return folder;
    }
    return nullptr;
}

std::string_view below(const FolderTask& task, const FolderTask& ancestor)
{
    return std::string_view(task.path).substr(ancestor.path.size());
}

} // namespace

int DirectoryScanner::Walk::openFolder(const FolderTask& task, Cursor& cursor)
{
    if (!task.parent) {
        cursor.folder.reset();
        return openRoot(task.path);
    }
    if (task.parentDir) {
        cursor.folder.reset();
        return openAt(task.parentDir->fd, task.path.c_str() + task.nameOffset);
    }
    // Either way costs one open per folder on it: up from the cursor to the folder both lie
    // in, then down; or down from the nearest ancestor still open.
    const FolderTask* common = cursor.folder ? commonAncestor(task, cursor) : nullptr;
    const int viaCursor = common ? cursor.depth + task.depth - 2 * common->depth : INT_MAX;
    const FolderTask* anchor = task.parent;
    std::shared_ptr<DirHandle> base;
    while (!(base = anchor->ownHandle.lock()) && anchor->parent
        && task.depth - anchor->parent->depth <= viaCursor)
        anchor = anchor->parent;
    if (!base && common) {
        std::shared_ptr<DirHandle> from = std::move(cursor.folder);
        const int levels = cursor.depth - common->depth;
        cursor.folder.reset();
        if (levels == 0)
            return openBelow(std::move(from), below(task, *common));
        const int fd = climb(std::move(from), levels, *common);
        if (fd >= 0)
            return openBelow(std::make_shared<DirHandle>(fd, nullptr), below(task, *common));
    }
    cursor.folder.reset();
    while (!base && !(base = anchor->ownHandle.lock()) && anchor->parent)
        anchor = anchor->parent;
    if (!base) {
        const int fd = openRoot(anchor->path);
        if (fd < 0)
            return -1;
        base = std::make_shared<DirHandle>(fd, nullptr);
    }
    return openBelow(std::move(base), below(task, *anchor));
}

bool DirectoryScanner::Walk::list(int fd, Scratch& scratch)
{
    scratch.names.clear();
    scratch.entries.clear();
    while (true) {
        const long read
            = ::syscall(SYS_getdents64, fd, scratch.buffer.data(), scratch.buffer.size());
        if (read < 0)
            return false;
        if (read == 0)
            return true;
        for (long offset = 0; offset < read;) {
            const auto* record
                = reinterpret_cast<const LinuxDirent64*>(scratch.buffer.data() + offset);
            offset += record->d_reclen;
            const char* name = record->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            if (record->d_type == DT_LNK)
                continue;
            const std::size_t length = std::strlen(name);
            Entry entry {};
            entry.nameOffset = static_cast<quint32>(scratch.names.size());
            entry.nameLength = static_cast<quint16>(length);
            entry.isDirectory = record->d_type == DT_DIR;
            // An unknown type is settled later with a status call that is kept.
            entry.measured = record->d_type == DT_UNKNOWN;
            scratch.names.append(name, length + 1);
            scratch.entries.push_back(entry);
        }
    }
}

void DirectoryScanner::Walk::typeEntries(int fd, const FolderTask& task, Scratch& scratch)
{
    auto kept = scratch.entries.begin();
    for (Entry& entry : scratch.entries) {
        if (entry.measured) {
            const char* name = scratch.names.data() + entry.nameOffset;
            if (::fstatat(fd, name, &entry.status, AT_SYMLINK_NOFOLLOW) != 0) {
                entry.measured = false;
                entry.statFailed = true;
                if (isDenial(errno))
                    countDenial(childPath(task, name, entry.nameLength));
            } else if (S_ISLNK(entry.status.st_mode)) {
                continue;
            } else {
                entry.isDirectory = S_ISDIR(entry.status.st_mode);
                entry.measured = !entry.isDirectory;
            }
        }
        *kept++ = entry;
    }
    scratch.entries.erase(kept, scratch.entries.end());
}

QByteArray DirectoryScanner::Walk::childPath(
    const FolderTask& task, const char* name, quint16 length) const
{
    QByteArray path(task.path.data(), static_cast<qsizetype>(task.path.size()));
    if (!path.endsWith('/'))
        path.append('/');
    path.append(name, length);
    return path;
}

void DirectoryScanner::Walk::countDenial(const QByteArray& path)
{
    const QString text = QString::fromUtf8(path);
    counter->addDenial(PermissionDenial::kindFor(paths->withoutSystemRoot(text), home), text);
}

// A folder that exists but cannot be read for another reason than a refusal (a link put in
// its place, descriptors that never came back) is left out of the totals; the scan log
// says which one, so a short total can be explained.
void DirectoryScanner::Walk::logSkipped(const QByteArray& path, int error)
{
    ScanLogger::shared().log(QStringLiteral("scan skipped folder: ") + QString::fromUtf8(path)
        + QStringLiteral(" (") + QString::fromStdString(std::system_category().message(error))
        + u')');
}

void DirectoryScanner::Walk::process(FolderTask* task, Scratch& scratch)
{
    const QByteArray path
        = QByteArray::fromRawData(task->path.data(), qsizetype(task->path.size()));
    if (shouldStop() || skip.contains(path)
        || TCCPromptGuard::isProtected(QString::fromUtf8(path))) {
        task->parentDir.reset();
        finishTask(task);
        return;
    }

    semaphore->acquire();
    int fd = openFolder(*task, scratch.cursor);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0 && !list(fd, scratch)) {
        error = errno;
        ::close(fd);
        fd = -1;
    }
    semaphore->release();
    task->parentDir.reset();
    if (fd < 0) {
        if (PermissionDenial::isPermissionError(DomainError::posix(error)))
            countDenial(path);
        else
            logSkipped(path, error);
        finishTask(task);
        return;
    }
    counter->addFolder();
    task->listed = true;

    typeEntries(fd, *task, scratch);
    const auto& entries = scratch.entries;
    FileTree& tree = rootHolder->tree();
    FileTree::Entries made = tree.allocateEntries(
        static_cast<quint32>(entries.size()), static_cast<qsizetype>(scratch.names.size()));
    std::memcpy(made.names, scratch.names.data(), scratch.names.size());

    std::vector<FolderTask*> folders;
    qint64 bytes = 0;
    int files = 0;
    const Entry* lastMeasured = nullptr;
    quint32 count = 0;
    semaphore->acquire();
    for (const Entry& entry : entries) {
        if ((count & 63) == 0 && count && shouldStop())
            break;
        FileNode* node = made.nodes + count;
        const char* name = made.names + entry.nameOffset;
        FileTree::initEntry(node, task->node, name, entry.nameLength, entry.isDirectory);
        made.order[count++] = node;
        if (entry.isDirectory) {
            auto* child = new FolderTask;
            child->node = node;
            child->parent = task;
            child->path = childPath(*task, name, entry.nameLength).toStdString();
            child->nameOffset = child->path.size() - entry.nameLength;
            child->depth = task->depth + 1;
            folders.push_back(child);
            continue;
        }
        struct stat status;
        const struct stat* measured = entry.measured ? &entry.status : nullptr;
        if (!measured && !entry.statFailed) {
            if (::fstatat(fd, scratch.names.data() + entry.nameOffset, &status, AT_SYMLINK_NOFOLLOW)
                == 0)
                measured = &status;
            else if (isDenial(errno))
                countDenial(childPath(*task, name, entry.nameLength));
        }
        if (!measured)
            continue;
        const qint64 size = allocatedBytes(*measured);
        FileTree::setMeasurement(node, size, modificationNs(*measured));
        bytes += size;
        ++files;
        lastMeasured = &entry;
    }
    semaphore->release();
    counter->addFiles(files, bytes);

    task->pending.fetch_add(static_cast<int>(folders.size()));
    push({ Event::Listed, count, task->node, made.order, bytes });
    struct stat own;
    if (!folders.empty() && ::fstat(fd, &own) == 0) {
        task->identified = true;
        task->device = own.st_dev;
        task->inode = own.st_ino;
    }
    if (!folders.empty() && openHandles_.fetch_add(1, std::memory_order_relaxed) < handleBudget_) {
        auto handle = std::make_shared<DirHandle>(fd, &openHandles_);
        task->ownHandle = handle;
        for (FolderTask* child : folders)
            child->parentDir = handle;
        scratch.cursor.folder = std::move(handle);
    } else {
        if (!folders.empty())
            openHandles_.fetch_sub(1, std::memory_order_relaxed);
        scratch.cursor.folder = std::make_shared<DirHandle>(fd, nullptr);
    }
    scratch.cursor.path.assign(task->path);
    scratch.cursor.depth = task->depth;
    enqueue(folders);

    if (lastMeasured && onProgress && throttle->shouldReport()) {
        onProgress({ counter->files(), counter->bytes(),
            QString::fromUtf8(childPath(
                *task, scratch.names.data() + lastMeasured->nameOffset, lastMeasured->nameLength)),
            counter->folders() });
    }
    finishTask(task);
}

void DirectoryScanner::Walk::enqueue(std::vector<FolderTask*>& tasks)
{
    if (tasks.empty())
        return;
    {
        std::lock_guard lock(queueMutex_);
        // Reversed, so the first folder of the listing is taken up first.
        stack_.insert(stack_.end(), tasks.rbegin(), tasks.rend());
    }
    if (tasks.size() == 1)
        queueReady_.notify_one();
    else
        queueReady_.notify_all();
}

void DirectoryScanner::Walk::finishTask(FolderTask* task)
{
    while (task) {
        if (task->pending.fetch_sub(1, std::memory_order_acq_rel) != 1)
            return;
        FolderTask* parent = task->parent;
        if (task->listed)
            push({ Event::Done, 0, task->node, nullptr, 0 });
        delete task;
        task = parent;
    }
    {
        std::lock_guard lock(queueMutex_);
        finished_ = true;
    }
    queueReady_.notify_all();
    {
        std::lock_guard lock(batchMutex_);
    }
    batchReady_.notify_all();
    if (onWalkDone)
        onWalkDone();
}

void DirectoryScanner::Walk::push(const Event& event)
{
    std::lock_guard lock(batchMutex_);
    batch_.push_back(event);
}

std::vector<Event> DirectoryScanner::Walk::takeBatch()
{
    std::vector<Event> taken;
    std::lock_guard lock(batchMutex_);
    taken.swap(batch_);
    return taken;
}

bool DirectoryScanner::Walk::waitForBatch(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(batchMutex_);
    batchReady_.wait_for(lock, timeout, [this] {
        std::lock_guard queueLock(queueMutex_);
        return finished_;
    });
    std::lock_guard queueLock(queueMutex_);
    return finished_;
}

void DirectoryScanner::Walk::apply(std::vector<Event>& events)
{
    if (events.empty())
        return;
    for (const Event& event : events) {
        if (event.kind == Event::Listed) {
            // A root made for the walk gets its list only with its first child.
            if (event.count)
                FileTree::attachChildren(event.node, event.order, event.count);
            if (event.bytes)
                FileTree::addSize(event.node, event.bytes);
        } else {
            FileTree::sortChildren(event.node);
        }
    }
    rootHolder->tree().commit();
}

ScanResult DirectoryScanner::Walk::result() const
{
    const ScanCounter::Denials denials = counter->denials();
    ScanResult result;
    result.root = rootHolder;
    result.cancelled = token && token->isCancelled();
    result.actionablePermissionDenials = denials.actionable;
    result.unknownPermissionDenials = denials.unknown;
    result.ignoredSystemDenials = denials.ignoredSystem;
    result.permissionDenials = denials.actionable + denials.unknown;
    result.deniedPaths = denials.paths;
    return result;
}

void DirectoryScanner::Walk::reportFinal()
{
    const ScanResult done = result();
    ScanLogger::shared().log(
        QStringLiteral("scan end: files=%1 folders=%2 bytes=%3 denials=%4 "
                       "actionable=%5 unknown=%6 ignoredSystem=%7 cancelled=%8")
            .arg(counter->files())
            .arg(counter->folders())
            .arg(counter->bytes())
            .arg(done.permissionDenials)
            .arg(done.actionablePermissionDenials)
            .arg(done.unknownPermissionDenials)
            .arg(done.ignoredSystemDenials)
            .arg(done.cancelled ? QStringLiteral("true") : QStringLiteral("false")));
    if (onProgress)
        onProgress({ counter->files(), counter->bytes(), rootHolder->path(), counter->folders() });
}

DirectoryScanner::DirectoryScanner(std::shared_ptr<CancellationToken> token)
    : DirectoryScanner(std::move(token), Options {})
{
}

DirectoryScanner::DirectoryScanner(std::shared_ptr<CancellationToken> token, Options options)
    : token_(std::move(token))
    , options_(options)
    , semaphore_(std::make_shared<AsyncSemaphore>())
    , counter_(std::make_shared<ScanCounter>())
    , throttle_(std::make_shared<ProgressThrottle>())
    , folderOpens_(std::make_shared<std::atomic<quint64>>(0))
{
}

DirectoryScanner::~DirectoryScanner()
{
    if (walk_)
        walk_->aborted = true;
}

std::shared_ptr<DirectoryScanner::Walk> DirectoryScanner::prepare(
    std::shared_ptr<FileNode> rootNode, ProgressCallback onProgress)
{
    if (walk_)
        walk_->aborted = true;
    // Readers of a settled tree rely on it never changing again.
    Q_ASSERT(!rootNode->tree().isSettled());
    const QString rootPath = rootNode->path();
    ScanLogger::shared().log(QStringLiteral("scan start: ") + rootPath);
    counter_->reset();
    semaphore_->reset();
    throttle_->reset();
    hardSkipPaths_.clear();
    Platform::WholeDisk& wholeDisk = Platform::wholeDisk();
    if (rootPath == wholeDisk.rootPath()) {
        for (const QString& folder : wholeDisk.skippedFolders())
            hardSkipPaths_.insert(folder.toUtf8());
    }

    auto walk = std::make_shared<Walk>();
    walk->rootHolder = std::move(rootNode);
    walk->token = token_;
    walk->semaphore = semaphore_;
    walk->counter = counter_;
    walk->throttle = throttle_;
    walk->skip = hardSkipPaths_;
    walk->onProgress = std::move(onProgress);
    walk->paths = Platform::Seam<Platform::Paths>::current();
    walk->home = walk->paths->withoutSystemRoot(walk->paths->home());
    walk->workers = options_.workers > 0 ? options_.workers : defaultWorkers();
    // Its own, so a walk still winding down after a new one began counts only to itself.
    folderOpens_ = std::make_shared<std::atomic<quint64>>(0);
    walk->folderOpens = folderOpens_;
    walk_ = walk;
    return walk;
}

void DirectoryScanner::scan(
    std::shared_ptr<FileNode> rootNode, ProgressCallback onProgress, FinishedCallback onFinished)
{
    auto walk = prepare(std::move(rootNode), std::move(onProgress));
    // Lives on this thread; the walk's jobs go through it and it goes with the walk.
    auto* receiver = new QObject;
    auto* timer = new QTimer(receiver);
    QObject::connect(timer, &QTimer::timeout, receiver, [walk] {
        if (!walk->aborted) {
            auto events = walk->takeBatch();
            walk->apply(events);
        }
    });
    timer->start(options_.batchIntervalMs);
    walk->onWalkDone = [walk = std::weak_ptr<Walk>(walk), receiver, done = std::move(onFinished)] {
        auto self = walk.lock();
        if (!self)
            return;
        QMetaObject::invokeMethod(
            receiver,
            [self, receiver] {
                if (!self->aborted) {
                    auto events = self->takeBatch();
                    self->apply(events);
                }
                // Cancelled or abandoned, the walk writes nothing more into its tree either.
                self->rootHolder->tree().markSettled();
                delete receiver->findChild<QTimer*>();
            },
            Qt::QueuedConnection);
        self->reportFinal();
        QMetaObject::invokeMethod(
            receiver,
            [self, receiver, done] {
                receiver->deleteLater();
                if (!self->aborted && done)
                    done(self->result());
            },
            Qt::QueuedConnection);
    };
    walk->start();
}

void DirectoryScanner::scan(
    const QString& root, ProgressCallback onProgress, FinishedCallback onFinished)
{
    scan(FileTree::create(root), std::move(onProgress), std::move(onFinished));
}

ScanResult DirectoryScanner::scanBlocking(
    std::shared_ptr<FileNode> rootNode, ProgressCallback onProgress)
{
    auto walk = prepare(std::move(rootNode), std::move(onProgress));
    walk->start();
    const auto interval = std::chrono::milliseconds(options_.batchIntervalMs);
    while (!walk->waitForBatch(interval)) {
        auto events = walk->takeBatch();
        walk->apply(events);
    }
    auto events = walk->takeBatch();
    walk->apply(events);
    walk->rootHolder->tree().markSettled();
    walk->reportFinal();
    ScanResult result = walk->result();
    walk_.reset();
    return result;
}

ScanResult DirectoryScanner::scanBlocking(const QString& root, ProgressCallback onProgress)
{
    return scanBlocking(FileTree::create(root), std::move(onProgress));
}
