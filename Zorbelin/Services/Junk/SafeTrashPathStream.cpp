/*
 * Runs the producer on its own thread and hands its paths over through a bounded buffer, with one
 * mutex and one condition variable serving both sides.
 */
#include "Services/Junk/SafeTrashPathStream.h"

SafeTrashPathStream::SafeTrashPathStream(Producer producer, std::size_t capacity)
    : channel_(std::make_shared<Channel>())
{
    // At least 1, because with 0 the producer would wait for room that never comes.
    channel_->capacity = std::max<std::size_t>(capacity, 1);
    producer_ = std::thread([channel = channel_, producer = std::move(producer)] {
        producer([&channel](const QString& path) {
            std::unique_lock lock(channel->mutex);
            channel->changed.wait(lock,
                [&] { return channel->cancelled || channel->buffer.size() < channel->capacity; });
            if (channel->cancelled)
                return false;
            channel->buffer.push_back(path);
            channel->changed.notify_all();
            return true;
        });
        // Reached after a cancel too, once the producer returns.
        std::lock_guard lock(channel->mutex);
        channel->finished = true;
        channel->changed.notify_all();
    });
}

SafeTrashPathStream::~SafeTrashPathStream()
{
    // Must come before the join: a producer waiting on a full buffer would otherwise never end.
    cancel();
    if (producer_.joinable())
        producer_.join();
}

std::optional<QString> SafeTrashPathStream::next()
{
    const QStringList batch = nextBatch(1);
    if (batch.isEmpty())
        return std::nullopt;
    return batch.first();
}

QStringList SafeTrashPathStream::nextBatch(std::size_t max)
{
    std::unique_lock lock(channel_->mutex);
    channel_->changed.wait(lock,
        [&] { return channel_->cancelled || channel_->finished || !channel_->buffer.empty(); });
    QStringList batch;
    while (!channel_->buffer.empty() && std::size_t(batch.size()) < max) {
        batch.append(std::move(channel_->buffer.front()));
        channel_->buffer.pop_front();
    }
    // Wakes a producer waiting for room.
    channel_->changed.notify_all();
    return batch;
}

void SafeTrashPathStream::cancel()
{
    std::lock_guard lock(channel_->mutex);
    channel_->cancelled = true;
    // Drops paths not yet taken, so later reads come back empty.
    channel_->buffer.clear();
    channel_->changed.notify_all();
}
