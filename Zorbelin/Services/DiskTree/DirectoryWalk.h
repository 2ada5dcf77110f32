#pragma once

#include "Foundation/ProgressThrottle.h"
#include "Models/FileNode.h"
#include "Platform/FolderListing.h"
#include "Platform/Paths.h"
#include "Services/DiskTree/DirectoryScanner.h"
#include "Services/DiskTree/ScanDescriptors.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

// What one walk of the disk tree holds while it runs: the folders waiting to be listed, the
// workers' scratch, and the changes on their way to the owning thread. Only the scanner and
// its walk include this.
namespace DiskWalk
{

// The last folder a worker listed, kept open: the next folder it takes up is most often
// a child of it, or near it, so it is reached from here in a step or two, however deep.
// The path and depth mean something only while the folder is held.
struct Cursor {
    std::shared_ptr<ScanDescriptors::DirHandle> folder;
    std::string path;
    int depth = 0;
};

// Nodes made from one batch of a folder's listing, in listing order.
struct Batch {
    FileNode* nodes;
    quint32 count;
};

struct FolderTask;

// What the batches of one folder add up to so far.
struct FolderContents {
    std::vector<FolderTask*> folders;
    qint64 bytes = 0;
    int files = 0;
    quint32 count = 0;
    const FileNode* lastMeasured = nullptr;
};

// A folder is listed a batch at a time, each batch going into the tree before the next is
// read, so a wide folder's names stand once (in the tree), not twice while it is listed.
struct Scratch {
    Platform::FileSystem::FolderListing listing;
    std::vector<Batch> batches;
    // Children refused a status call, counted once the whole folder is read.
    std::vector<QByteArray> refused;
    Cursor cursor;
};

struct FolderTask {
    FileNode* node = nullptr;
    FolderTask* parent = nullptr;
    // The whole path, kept until the folder is listed (the root's for the whole walk): a
    // folder waiting for its subfolders keeps only the path's length, so a deep chain holds
    // one path, not one per level.
    std::string path;
    std::size_t pathLength = 0;
    bool pathEndsWithSlash = false;
    std::size_t nameOffset = 0;
    // 0 for the root.
    int depth = 0;
    // Read when the folder turns out to have subfolders, so that a way up to it through
    // ".." can be checked to have reached this very folder.
    bool identified = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::shared_ptr<ScanDescriptors::DirHandle> parentDir;
    // Set before the subfolders are queued when this folder's descriptor is kept for them;
    // a descendant beyond the descriptor budget starts its descent from it.
    std::weak_ptr<ScanDescriptors::DirHandle> ownHandle;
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

} // namespace DiskWalk

class DirectoryScanner::Walk : public std::enable_shared_from_this<Walk>
{
public:
    using Cursor = DiskWalk::Cursor;
    using Scratch = DiskWalk::Scratch;
    using FolderTask = DiskWalk::FolderTask;
    using Event = DiskWalk::Event;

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
    std::vector<DiskWalk::Event> takeBatch();
    void apply(std::vector<DiskWalk::Event>& events);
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
    void process(DiskWalk::FolderTask* task, DiskWalk::Scratch& scratch);
    // Makes nodes of the batch in scratch.listing; false when the walk stops.
    bool addBatch(DiskWalk::FolderTask* task, int fd, DiskWalk::Scratch& scratch,
        DiskWalk::FolderContents& contents);
    int openFolder(const DiskWalk::FolderTask& task, DiskWalk::Cursor& cursor);
    void finishTask(DiskWalk::FolderTask* task);
    void push(const DiskWalk::Event& event);
    void enqueue(std::vector<DiskWalk::FolderTask*>& tasks);
    void countDenial(const QByteArray& path);
    void logSkipped(const QByteArray& path, int error);
    bool shouldStop();
    QByteArray childPath(const DiskWalk::FolderTask& task, const char* name, quint16 length) const;

    mutable std::mutex queueMutex_;
    std::condition_variable queueReady_;
    std::vector<DiskWalk::FolderTask*> stack_;
    bool finished_ = false;

    std::mutex batchMutex_;
    std::condition_variable batchReady_;
    std::vector<DiskWalk::Event> batch_;

    std::atomic<bool> stopping_ { false };
    std::atomic<int> openHandles_ { 0 };
    int handleBudget_ = 0;
    std::optional<ScanDescriptors::Opener> opener_;
};
