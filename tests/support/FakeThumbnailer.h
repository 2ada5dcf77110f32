#pragma once

#include "Platform/Thumbnailer.h"

#include <QSet>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

// Answers with a small picture, or nothing for the paths in failing; optionally slow, so
// requests overlap. Records how many ran at once.
class FakeThumbnailer : public Platform::Thumbnailer
{
public:
    QSet<QString> failing;
    std::chrono::milliseconds delay { 0 };
    std::atomic<int> calls { 0 };
    std::atomic<int> peak { 0 };

    std::optional<QImage> thumbnail(const QString& path, QSizeF size, qreal scale) override
    {
        ++calls;
        const int now = ++running_;
        int seen = peak.load();
        while (now > seen && !peak.compare_exchange_weak(seen, now)) { }
        if (delay.count())
            std::this_thread::sleep_for(delay);
        --running_;
        if (failing.contains(path))
            return std::nullopt;
        QImage image((size * scale).toSize(), QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        return image;
    }

private:
    std::atomic<int> running_ { 0 };
};
