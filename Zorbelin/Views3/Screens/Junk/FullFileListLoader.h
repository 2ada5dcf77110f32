#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class SafeTrashPathStream;

// Reads a path listing on a thread of its own and hands it to the main thread in batches of
// 5,000 (the last one smaller), then says it has finished. Stopping, or destroying the
// loader, ends the hand-over at once: no batch arrives after that, and the listing is told
// to stop walking.
class FullFileListLoader
{
public:
    static constexpr int batchSize = 5000;

    struct Handlers {
        std::function<void(const QStringList& batch)> batch;
        std::function<void()> finished;
    };

    // Main thread; the handlers run there, and only while `receiver` exists.
    FullFileListLoader(
        std::unique_ptr<SafeTrashPathStream> stream, QObject* receiver, Handlers handlers);
    ~FullFileListLoader();
    FullFileListLoader(const FullFileListLoader&) = delete;
    FullFileListLoader& operator=(const FullFileListLoader&) = delete;

    void stop();

private:
    struct Control;
    std::shared_ptr<Control> control_;
};
