#include "support/UnwrittenFifo.h"

#include <QFile>

#include <chrono>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

UnwrittenFifo::UnwrittenFifo(const QString& path)
    : path_(path)
    , made_(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0)
{
    if (made_)
        watch_ = std::thread([this] { watch(); });
}

UnwrittenFifo::~UnwrittenFifo()
{
    wasWaitedOn();
    if (readEnd_ >= 0)
        ::close(readEnd_);
}

bool UnwrittenFifo::wasWaitedOn()
{
    {
        const std::lock_guard lock(mutex_);
        done_ = true;
    }
    doneChanged_.notify_all();
    if (watch_.joinable())
        watch_.join();
    return waitedOn_;
}

void UnwrittenFifo::watch()
{
    using namespace std::chrono_literals;
    std::unique_lock lock(mutex_);
    auto bound = 60s;
    const QByteArray path = QFile::encodeName(path_);
    while (!doneChanged_.wait_for(lock, bound, [this] { return done_; })) {
        waitedOn_ = true;
        // A read end, kept open, lets a writer go (and takes what it writes); a write end,
        // opened and closed, leaves a reader at the end of input. A reader or writer that
        // opens the FIFO again is let go again.
        if (readEnd_ < 0)
            readEnd_ = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (const int writer = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            writer >= 0)
            ::close(writer);
        bound = 1s;
    }
}
