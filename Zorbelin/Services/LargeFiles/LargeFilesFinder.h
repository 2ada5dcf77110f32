#pragma once

#include "Models/LargeFile.h"
#include "Models/LargeFileProgress.h"
#include "Models/ScanReadIssues.h"
#include "Services/FileWalk/EntryFacts.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <memory>
#include <mutex>

class CancellationToken;
class QThread;
class QThreadPool;

// Finds the regular files that occupy at least 500 MiB under an ordered list of folders,
// largest first. It reads folder listings and each entry's metadata only: no file is
// opened and nothing on disk changes. Links are never followed, package contents and the
// Trash folders are left out, and a file reached twice (a hard link, overlapping roots) is
// listed once, as found first.
//
// One run at a time: find() holds the finder for its whole run, and readIssues() waits for
// it. The progress callback is called on the walk's threads, one call at a time.
class LargeFilesFinder
{
public:
    // Inclusive: a file that occupies exactly this much is listed.
    static constexpr qint64 threshold = 524'288'000;
    // Counted files between two progress reports (the first file is reported too).
    static constexpr qint64 reportEvery = 500;
    // Counted files between two looks at the pause flag (before the first file too).
    static constexpr qint64 pauseEvery = 200;

    using ProgressCallback = std::function<void(const LargeFileProgress&)>;
    // What the entry `name` of an open folder is, its link not followed.
    using ReadFacts = std::function<FileWalk::EntryFacts(int folder, const char* name)>;

    struct Options {
        // Where the folders below each root are walked, several at once besides the calling
        // thread; without a pool the walk runs on the calling thread alone.
        QThreadPool* walkPool = nullptr;
        int helpers = 0;
        // fstatat(2) without following links when empty. Called from every walking thread
        // at once.
        ReadFacts readFacts;
        // Sleeps while the token is paused and not cancelled, then answers whether it is
        // cancelled; the token's own wait when empty.
        std::function<bool(const CancellationToken&)> waitWhilePaused;
        // The thread the files are handed to; they stay where they are made when none is
        // given.
        QThread* ownerThread = nullptr;

        // Walking on a pool of its own; files for the application's main thread.
        static Options standard();
    };

    explicit LargeFilesFinder(std::shared_ptr<CancellationToken> token);
    LargeFilesFinder(std::shared_ptr<CancellationToken> token, Options options);

    // The size that puts a file on the list, or nothing for an entry that is not listed
    // (not a regular file, or below the threshold). What a file occupies is its allocated
    // blocks, so a sparse file counts what it really takes.
    static std::optional<qint64> listedSize(const FileWalk::EntryFacts& facts);

    // Blocking. The files found, largest first, equal sizes in the order they were found;
    // after a cancellation, what was found until then. Never fails: what could not be read
    // is counted in readIssues().
    QList<LargeFilePtr> find(const QList<QByteArray>& roots, const ProgressCallback& onProgress);

    // The unreadable places of the last run.
    ScanReadIssues readIssues() const;

    const std::shared_ptr<CancellationToken>& token() const { return token_; }

private:
    struct Run;

    bool pauseCheck() const;

    std::shared_ptr<CancellationToken> token_;
    Options options_;
    mutable std::mutex run_;
    ScanReadIssues readIssues_;
};
