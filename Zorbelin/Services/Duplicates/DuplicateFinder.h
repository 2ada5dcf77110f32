#pragma once

#include "Models/DuplicateGroup.h"
#include "Models/DuplicateProgress.h"
#include "Models/ScanReadIssues.h"
#include "Services/Core/ContentReader.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <memory>
#include <mutex>

class CancellationToken;
class QThread;
class QThreadPool;

// Finds byte-identical files of at least 1 MiB under an ordered list of folders. A walk of
// each folder buckets the files by exact size, taking a file reached twice (a hard link, a
// folder given twice) once; then every file sharing its size with another is read whole, once:
// the files of a bucket are compared side by side, and each set still alike at its end is a
// group, with the SHA-1 digest taken along as its files were read. Nothing on disk changes.
//
// One run at a time: find() holds the finder for its whole run, and readIssues() waits for
// it. Callbacks are called on the thread that runs find(), which waits for each.
class DuplicateFinder
{
public:
    static constexpr qint64 smallestFile = 1'048'576;
    // What a file is read in at a time: small enough for the kernel's copy to land in the
    // core's cache, which costs a quarter of what a copy into a larger buffer does.
    static constexpr qint64 readChunk = 65'536;

    using ProgressCallback = std::function<void(const DuplicateProgress&)>;
    using GroupsCallback = std::function<void(const QList<DuplicateGroupPtr>&)>;
    using ReadChunk = ContentReader::ReadChunk;

    struct Options {
        // Where buckets are compared, several at once, taken up in order, where the folders
        // are walked side by side (one thread fewer besides the one that runs find()) and a
        // large pair's files are read in several ranges at once; without a pool everything
        // runs in turn on the thread that runs find().
        QThreadPool* hashPool = nullptr;
        int hashesAtOnce = 1;
        // read(2) when empty.
        ReadChunk read;
        // Sleeps while the token is paused and not cancelled, then answers whether it is
        // cancelled; the token's own wait when empty.
        std::function<bool(const CancellationToken&)> waitWhilePaused;
        // The thread the groups and files are handed to; they stay where they are made when
        // none is given.
        QThread* ownerThread = nullptr;

        // Hashing on a pool of its own; groups for the application's main thread.
        static Options standard();
    };

    explicit DuplicateFinder(std::shared_ptr<CancellationToken> token);
    DuplicateFinder(std::shared_ptr<CancellationToken> token, Options options);

    // Blocking. The groups, largest reclaimable first (size × (files − 1)); empty when the
    // token was cancelled during the walk. Never fails: what could not be read is counted in
    // readIssues().
    QList<DuplicateGroupPtr> find(const QList<QByteArray>& roots,
        const ProgressCallback& onProgress, const GroupsCallback& onGroups = {});

    // The unreadable places of the last run.
    ScanReadIssues readIssues() const;

private:
    struct Walk;
    struct Hashing;

    void collect(const QByteArray& root, std::size_t rootIndex, Walk& walk,
        const ProgressCallback& onProgress);
    bool pauseCheck() const;

    std::shared_ptr<CancellationToken> token_;
    Options options_;
    mutable std::mutex run_;
    ScanReadIssues readIssues_;
};
