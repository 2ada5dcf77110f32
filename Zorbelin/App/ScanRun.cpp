#include "App/ScanRun.h"

#include "Foundation/CancellationToken.h"
#include "Foundation/WorkerPool.h"
#include "Platform/Bookmarks.h"

ScanRun::ScanRun(Options options)
    : options_(std::move(options))
    , token_(std::make_shared<CancellationToken>())
{
}

ScanRun::~ScanRun()
{
    // A scan still running when its store goes stops at its next look, instead of reading on
    // into a process that is ending.
    token_->cancel();
}

bool ScanRun::begin()
{
    if (scanning_)
        return false;
    scanning_ = true;
    token_->reset();
    return true;
}

void ScanRun::cancel()
{
    token_->cancel();
}

QThreadPool* ScanRun::pool()
{
    if (!options_.pool)
        options_.pool
            = &WorkerPool::named(options_.poolName, { .maxThreads = options_.maxThreads });
    return options_.pool;
}

std::function<void()> ScanRun::accessFolders(const QStringList& folders)
{
    Platform::Bookmarks& bookmarks = Platform::bookmarks();
    QStringList accessed;
    for (const QString& folder : folders)
        if (bookmarks.startAccessing(folder))
            accessed << folder;
    return [accessed] {
        for (const QString& folder : accessed)
            Platform::bookmarks().stopAccessing(folder);
    };
}
