#pragma once

#include <QString>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// Paths from a producer thread to one consumer, in order and without loss. A full buffer
// makes the producer wait; cancel() (or destroying the stream) makes it stop at the next
// entry it visits, so a listing nobody reads does not walk on.
class SafeTrashPathStream
{
public:
    // The producer gets a yield function, which returns false once the consumer has gone.
    using Producer = std::function<void(const std::function<bool(const QString&)>& yield)>;

    explicit SafeTrashPathStream(Producer producer, std::size_t capacity = 4096);
    ~SafeTrashPathStream();
    SafeTrashPathStream(const SafeTrashPathStream&) = delete;
    SafeTrashPathStream& operator=(const SafeTrashPathStream&) = delete;

    // Waits for the next path; nothing once the producer has finished and all was taken.
    std::optional<QString> next();
    // Waits for at least one path, then takes up to max of those buffered; empty at the end.
    QStringList nextBatch(std::size_t max);
    void cancel();

private:
    struct Channel {
        std::mutex mutex;
        std::condition_variable changed;
        std::deque<QString> buffer;
        std::size_t capacity = 0;
        bool finished = false;
        bool cancelled = false;
    };
    std::shared_ptr<Channel> channel_;
    std::thread producer_;
};
