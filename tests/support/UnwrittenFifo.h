#pragma once

#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// A FIFO that nobody writes to or reads from, placed where a file is expected. Code that
// opens it as a file waits for the other end for ever; so that such a fault fails the test
// instead of holding it, a watch stands in for the other end (for readers and writers alike)
// once a minute, far beyond any load, has passed without the test being done with it.
class UnwrittenFifo
{
public:
    explicit UnwrittenFifo(const QString& path);
    ~UnwrittenFifo();
    UnwrittenFifo(const UnwrittenFifo&) = delete;
    UnwrittenFifo& operator=(const UnwrittenFifo&) = delete;

    bool made() const { return made_; }
    // Ends the watch: whether the watch had to let anything go.
    bool wasWaitedOn();

private:
    void watch();

    QString path_;
    bool made_ = false;
    std::mutex mutex_;
    std::condition_variable doneChanged_;
    bool done_ = false;
    std::atomic<bool> waitedOn_ { false };
    int readEnd_ = -1;
    std::thread watch_;
};
