/*
 * Runs the walk: workers take folders from a shared stack, list each into tree nodes and push its
 * subfolders back. Folders are opened relative to handles still open where possible, with the path
 * from the root as the last resort. Changes to the attached tree travel as Listed and Done events,
 * which apply carries out on the owner's thread in the order they were pushed. finishTask counts
 * down the open work of each folder and passes the end upwards; when the root reaches zero, the
 * walk is over.
 */
#include "Services/DiskTree/DirectoryWalk.h"

#include "Foundation/CancellationToken.h"
#include "Foundation/WayOut.h"
#include "Models/FileTree.h"
#include "Platform/ThreadPriority.h"
#include "Services/Core/ScanLogger.h"
#include "Services/Core/TCCPromptGuard.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>
#include <system_error>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

using ScanDescriptors::DirHandle;

namespace
{

// Counts the space taken on disk in 512-byte units, not the file's length: a sparse file with 8
// blocks counts 4096 bytes whatever its length.
qint64 allocatedBytes(const struct stat& status)
{
    return std::max<qint64>(0, status.st_blocks) * 512;
}

qint64 modificationNs(const struct stat& status)
{
    return qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
}

// The length and the final slash are kept apart from the path because process empties the path of
// a listed folder, while tasks below it still need both. They are read before the move leaves the
// argument without its text.
void setPath(DiskWalk::FolderTask& task, std::string path)
{
    task.pathLength = path.size();
    task.pathEndsWithSlash = !path.empty() && path.back() == '/';
    task.path = std::move(path);
}

bool isDenial(int error)
{
    return error == EACCES || error == EPERM;
}

} // namespace

void DirectoryScanner::Walk::start()
{
    handleBudget_ = ScanDescriptors::budget(workers);
    opener_.emplace(folderOpens);
    auto* root = new FolderTask;
    root->node = rootHolder.get();
    setPath(*root, rootHolder->pathBytes().toStdString());
    {
        std::lock_guard lock(queueMutex_);
        stack_.push_back(root);
    }
    // Each worker holds the walk through this pointer, so it lives until the last of them has
    // left.
    auto self = shared_from_this();
    for (int i = 0; i < workers; ++i)
        // Detached, so held for the way out, which waits for them to see the stop.
        std::thread([self, held = WayOut::hold()] { self->workerLoop(); }).detach();
}

// Takes the newest folder first, which keeps the walk close to handles still open. After a stop
// the loop goes on emptying the stack: process passes each remaining folder to finishTask, so its
// task is freed and the end is still reached.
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
    // One per thread, so workers share no write here; the initial 0 makes a thread's first call
    // look at the token.
    thread_local quint64 lastLook = 0;
    const quint64 now = ProgressThrottle::uptimeNs();
    if (now - lastLook < 1'000'000)
        return false;
    lastLook = now;
    // Cancel and abort are looked at on each turn, so a paused walk can still be ended, within
    // about 200 ms.
    while (token->isPaused() && !token->isCancelled() && !aborted)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (token->isCancelled()) {
        stopping_ = true;
        return true;
    }
    return false;
}

namespace
{

// The deepest folder above task that also holds the cursor's folder, or is it.
const DiskWalk::FolderTask* commonAncestor(
    const DiskWalk::FolderTask& task, const DiskWalk::Cursor& cursor)
{
    // Every folder above task has a path that begins task's; one that the cursor's path
    // also begins with, up to a whole name, holds both.
    const std::string& own = task.path;
    const std::string& other = cursor.path;
    const std::size_t shared = static_cast<std::size_t>(
        std::mismatch(own.begin(), own.begin() + std::min(own.size(), other.size()), other.begin())
            .first
        - own.begin());
    for (const DiskWalk::FolderTask* folder = task.parent; folder; folder = folder->parent) {
        // Uses the stored length, as the folder's own path may already be empty. For the task
        // /a/b/c and the cursor /a/bx the shared part is "/a/b", 4 bytes: /a/b is turned down
        // because "x" follows in the cursor's path, and /a, 2 bytes, is the answer.
        const std::size_t length = folder->pathLength;
        if (length < shared
            || (length == shared
                && (other.size() == length || other[length] == '/' || folder->pathEndsWithSlash)))
            return folder;
    }
    return nullptr;
}

// The rest may begin with a slash: /a/b/c below /a/b gives "/c", but /a below / gives "a".
std::string_view below(const DiskWalk::FolderTask& task, const DiskWalk::FolderTask& ancestor)
{
    return std::string_view(task.path).substr(ancestor.pathLength);
}

} // namespace

// Returns a descriptor the caller owns, or a negative value with the cause in errno. The cursor
// gives up its folder on each way through, so process must set it again after a successful
// listing.
int DirectoryScanner::Walk::openFolder(const FolderTask& task, Cursor& cursor)
{
    if (!task.parent) {
        cursor.folder.reset();
        return opener_->openRoot(task.path.c_str());
    }
    // The usual case: the parent is still open, and one open of the bare name is enough.
    if (task.parentDir) {
        cursor.folder.reset();
        return opener_->openAt(task.parentDir->fd, task.path.c_str() + task.nameOffset);
    }
    // Either way costs one open per folder on it: up from the cursor to the folder both lie
    // in, then down; or down from the nearest ancestor still open.
    const FolderTask* common = cursor.folder ? commonAncestor(task, cursor) : nullptr;
    // With the cursor at depth 9, the task at 10 and their common folder at 8, this is 1 up and 2
    // down, so 3 opens.
    const int viaCursor = common ? cursor.depth + task.depth - 2 * common->depth : INT_MAX;
    const FolderTask* anchor = task.parent;
    std::shared_ptr<DirHandle> base;
    // Looks upwards for an open ancestor only while starting there costs no more than the way
    // through the cursor. In the example of 3 opens, the ancestors at depths 9, 8 and 7 are tried,
    // and a tie goes to the ancestor.
    while (!(base = anchor->ownHandle.lock()) && anchor->parent
        && task.depth - anchor->parent->depth <= viaCursor)
        anchor = anchor->parent;
    if (!base && common) {
        std::shared_ptr<DirHandle> from = std::move(cursor.folder);
        const int levels = cursor.depth - common->depth;
        cursor.folder.reset();
        // The cursor already stands in the common folder, so there is nothing to climb.
        if (levels == 0)
            return opener_->openBelow(std::move(from), below(task, *common));
        // The device and inode noted when the common folder was listed go along, because a folder
        // moved during the walk can make ".." lead elsewhere. If the climb fails, the search below
        // goes on from the same anchor.
        const int fd = opener_->climb(
            std::move(from), levels, common->identified, common->device, common->inode);
        if (fd >= 0)
            return opener_->openBelow(
                std::make_shared<DirHandle>(fd, nullptr), below(task, *common));
    }
    cursor.folder.reset();
    while (!base && !(base = anchor->ownHandle.lock()) && anchor->parent)
        anchor = anchor->parent;
    // No ancestor is open, so anchor is now the root, the one listed task whose path is not
    // emptied.
    if (!base) {
        const int fd = opener_->openRoot(anchor->path.c_str());
        if (fd < 0)
            return -1;
        base = std::make_shared<DirHandle>(fd, nullptr);
    }
    return opener_->openBelow(std::move(base), below(task, *anchor));
}

// The test for a slash keeps children of the root folder right: "/" and "usr" give "/usr", not
// "//usr".
QByteArray DirectoryScanner::Walk::childPath(
    const FolderTask& task, const char* name, quint16 length) const
{
    QByteArray path(task.path.data(), static_cast<qsizetype>(task.path.size()));
    if (!path.endsWith('/'))
        path.append('/');
    path.append(name, length);
    return path;
}

// The kind is judged on the path without the system root, but the path is recorded in full.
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

// Returns false when the walk was stopped partway; the entries made so far stay in contents and
// scratch.batches and are still used. The new nodes are not attached yet, so no lock is needed to
// fill them.
bool DirectoryScanner::Walk::addBatch(
    FolderTask* task, int fd, Scratch& scratch, DiskWalk::FolderContents& contents)
{
    // Each entry goes from the listing straight into the tree: an unknown type is settled by
    // a status call that also measures it, a link is left out, a file is measured.
    const Platform::FileSystem::FolderListing& listing = scratch.listing;
    const std::vector<char>& names = listing.nameBuffer();
    // An upper bound: an entry of unknown type may turn out to be a link and leave its place
    // unused, which is why the batch records used and not room.
    quint32 room = 0;
    for (qsizetype i = 0; i < listing.size(); ++i)
        room += listing.type(i) == DT_LNK ? 0 : 1;
    if (room == 0)
        return true;
    FileTree::Entries made
        = rootHolder->tree().allocateNodes(room, static_cast<qsizetype>(names.size()));
    // The name buffer is copied whole, so the offsets of the listing hold for the copy as well,
    // and the nodes do not depend on a buffer that the next read fills again.
    std::memcpy(made.names, names.data(), names.size());
    quint32 used = 0;
    bool stopped = false;
    for (qsizetype i = 0; i < listing.size(); ++i) {
        const unsigned char type = listing.type(i);
        if (type == DT_LNK)
            continue;
        // Looks for a stop at every 64th entry made, counted over the whole folder and not per
        // batch, so small batches do not add checks.
        if ((contents.count & 63) == 0 && contents.count && shouldStop()) {
            stopped = true;
            break;
        }
        const char* listed = listing.cName(i);
        const auto length = static_cast<quint16>(listing.name(i).size());
        struct stat status;
        bool measured = false;
        bool isDirectory = type == DT_DIR;
        if (type != DT_DIR) {
            // Asks about the entry itself and does not follow a link, so an entry that became a
            // link after the listing is left out too. When the call fails the entry still gets a
            // node, just without a measurement.
            if (::fstatat(fd, listed, &status, AT_SYMLINK_NOFOLLOW) == 0) {
                if (S_ISLNK(status.st_mode))
                    continue;
                isDirectory = S_ISDIR(status.st_mode);
                measured = !isDirectory;
            } else if (isDenial(errno)) {
                scratch.refused.push_back(childPath(*task, listed, length));
            }
        }
        FileNode* node = made.nodes + used++;
        ++contents.count;
        const char* name = made.names + listing.nameOffset(i);
        FileTree::initEntry(node, task->node, name, length, isDirectory);
        if (isDirectory) {
            auto* child = new FolderTask;
            child->node = node;
            child->parent = task;
            setPath(*child, childPath(*task, name, length).toStdString());
            // For /a/bc the length is 5 and the name has 2 bytes, so the name starts at 3;
            // openFolder passes that part to openAt.
            child->nameOffset = child->pathLength - length;
            child->depth = task->depth + 1;
            contents.folders.push_back(child);
            continue;
        }
        if (!measured)
            continue;
        const qint64 size = allocatedBytes(status);
        FileTree::setMeasurement(node, size, modificationNs(status));
        contents.bytes += size;
        ++contents.files;
        contents.lastMeasured = node;
    }
    if (used)
        scratch.batches.push_back({ made.nodes, used });
    return !stopped;
}

// Takes over the task: each way out ends in finishTask, which may delete it, so nothing of it may
// be used afterwards. A folder turned away at the start keeps its node without children and is
// neither counted nor logged.
void DirectoryScanner::Walk::process(FolderTask* task, Scratch& scratch)
{
    // A view of the task's own bytes, not a copy; it holds only until the path is emptied or the
    // task deleted.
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
    // Read before parentDir is let go, as closing a descriptor may change errno.
    int error = fd < 0 ? errno : 0;
    task->parentDir.reset();
    DiskWalk::FolderContents contents;
    scratch.batches.clear();
    scratch.refused.clear();
    if (fd >= 0) {
        // Read to its end, or as far as the walk went before it was stopped.
        bool read = false;
        while (!read) {
            if (!scratch.listing.readBatch(fd)) {
                error = errno;
                break;
            }
            // An empty batch marks the end of the folder. A stop counts as read too, so what was
            // listed before a cancel is kept, unlike after a read error.
            read = scratch.listing.isEmpty() || !addBatch(task, fd, scratch, contents);
        }
        if (!read) {
            ::close(fd);
            fd = -1;
        }
    }
    semaphore->release();
    // The child tasks were not queued yet, so no other thread knows them and they can be deleted
    // here. The nodes made for them are simply never attached.
    if (fd < 0) {
        // A folder that could not be read whole counts for nothing, as one never opened.
        for (FolderTask* child : contents.folders)
            delete child;
        if (PermissionDenial::isPermissionError(DomainError::posix(error)))
            countDenial(path);
        else
            logSkipped(path, error);
        finishTask(task);
        return;
    }
    counter->addFolder();
    // Held back until the folder was read to its end, so a failed folder adds one denial at most
    // and not those of its entries as well.
    for (const QByteArray& refused : scratch.refused)
        countDenial(refused);
    task->listed = true;
    counter->addFiles(contents.files, contents.bytes);

    // Nodes are contiguous within a batch but not from one batch to the next; this list joins them
    // in listing order for attachChildren.
    FileNode** order = contents.count ? rootHolder->tree().allocateList(contents.count) : nullptr;
    FileNode** next = order;
    for (const DiskWalk::Batch& batch : scratch.batches) {
        for (quint32 i = 0; i < batch.count; ++i)
            *next++ = batch.nodes + i;
    }
    std::vector<FolderTask*>& folders = contents.folders;
    // Must come before enqueue: a child finished by another worker could otherwise bring the count
    // to zero and delete this task while it is still in use here.
    task->pending.fetch_add(static_cast<int>(folders.size()));
    // Pushed before the children are queued, so this folder's list is attached before any event
    // from below it is applied.
    push({ Event::Listed, contents.count, task->node, order, contents.bytes });
    struct stat own;
    // Noted for a later climb, which can then tell whether it arrived in this folder.
    if (!folders.empty() && ::fstat(fd, &own) == 0) {
        task->identified = true;
        task->device = own.st_dev;
        task->inode = own.st_ino;
    }
    // The count is raised first and compared by its old value, so two workers cannot both take the
    // last place; the one that finds the budget spent gives its place back below.
    if (!folders.empty() && openHandles_.fetch_add(1, std::memory_order_relaxed) < handleBudget_) {
        auto handle = std::make_shared<DirHandle>(fd, &openHandles_);
        // Only a weak reference stays in the task. The children and the cursor hold the handle, so
        // it is let go once the last child has been opened and the cursor has moved on.
        task->ownHandle = handle;
        for (FolderTask* child : folders)
            child->parentDir = handle;
        scratch.cursor.folder = std::move(handle);
    } else {
        if (!folders.empty())
            openHandles_.fetch_sub(1, std::memory_order_relaxed);
        // Past the budget, or with no subfolders, the descriptor belongs to this worker's cursor
        // alone and is not counted; the next folder may be reached from it.
        scratch.cursor.folder = std::make_shared<DirHandle>(fd, nullptr);
    }
    scratch.cursor.path.assign(task->path);
    scratch.cursor.depth = task->depth;
    enqueue(folders);

    if (const FileNode* last = contents.lastMeasured;
        last && onProgress && throttle->shouldReport()) {
        onProgress({ counter->files(), counter->bytes(),
            QString::fromUtf8(childPath(
                *task, last->nameBytes().data(), static_cast<quint16>(last->nameBytes().size()))),
            counter->folders() });
    }
    // Frees the text while the subtree is still being walked: those below need just the stored
    // length. The root keeps its path, as openFolder falls back on it.
    if (task->parent)
        std::string().swap(task->path);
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

// Takes away one unit of open work and climbs as long as a folder has none left. A folder with
// three subfolders needs four calls to reach zero: one for its own listing and one from each
// subfolder.
void DirectoryScanner::Walk::finishTask(FolderTask* task)
{
    while (task) {
        if (task->pending.fetch_sub(1, std::memory_order_acq_rel) != 1)
            return;
        FolderTask* parent = task->parent;
        // Nothing below this folder can push events any more, so its Done comes after theirs. A
        // folder never listed has no children to sort.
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
        // Empty on purpose: a waiter that has just found finished_ false holds this lock until it
        // sleeps. Taking it once makes sure that the notification comes after that and is not
        // missed.
        std::lock_guard lock(batchMutex_);
    }
    batchReady_.notify_all();
    // Runs once, on the worker that finished the last task, with no lock held, so it may call
    // takeBatch.
    if (onWalkDone)
        onWalkDone();
}

void DirectoryScanner::Walk::push(const Event& event)
{
    std::lock_guard lock(batchMutex_);
    batch_.push_back(event);
}

std::vector<DiskWalk::Event> DirectoryScanner::Walk::takeBatch()
{
    std::vector<Event> taken;
    std::lock_guard lock(batchMutex_);
    taken.swap(batch_);
    return taken;
}

// New events do not wake it: it returns true only when the walk has finished, and false after the
// timeout. queueMutex_ is taken inside batchMutex_ here, so code holding queueMutex_ must not ask
// for batchMutex_.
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
            // The events of the whole subtree were applied earlier, so the order made here is not
            // upset by later sizes.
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
    // Only the token counts as a cancel; a walk aborted by its scanner is not reported as one.
    result.cancelled = token && token->isCancelled();
    result.actionablePermissionDenials = denials.actionable;
    result.unknownPermissionDenials = denials.unknown;
    result.ignoredSystemDenials = denials.ignoredSystem;
    // Denials ignored as the system's own are left out: 3 actionable, 2 unknown and 5 ignored give
    // 5.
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
    // Goes past the throttle, so the closing totals are reported even right after another report,
    // with the root's path in place of a file's.
    if (onProgress)
        onProgress({ counter->files(), counter->bytes(), rootHolder->path(), counter->folders() });
}
