#pragma once

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <memory>

// A callback that, each time it is copied on the main thread, first waits until a pool has
// run everything given to it. Code that starts work on the pool and then copies the callback
// into what follows the work (a continuation, a closure) thereby finds the work already over
// when it attaches what follows: the order a real run reaches only now and then, when the
// work is small. Copies made on the pool's own threads never wait, so nothing deadlocks.
template <typename... Args> class DrainsPoolWhenCopied
{
public:
    explicit DrainsPoolWhenCopied(QThreadPool& pool)
        : pool_(&pool)
    {
    }
    DrainsPoolWhenCopied(const DrainsPoolWhenCopied& other)
        : pool_(other.pool_)
        , calls_(other.calls_)
    {
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            pool_->waitForDone();
    }
    DrainsPoolWhenCopied& operator=(const DrainsPoolWhenCopied&) = delete;

    void operator()(const Args&...) const { ++*calls_; }

    // How often this callback or any copy of it was called.
    int calls() const { return *calls_; }

private:
    QThreadPool* pool_;
    std::shared_ptr<int> calls_ = std::make_shared<int>(0);
};
