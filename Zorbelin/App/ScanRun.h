#pragma once

#include "Foundation/MainThread.h"
#include "Foundation/OV3ProgressThrottle.h"
#include "Foundation/ThenOnMainThread.h"
#include "Platform/HandedOver.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <memory>

class CancellationToken;
class QThreadPool;

// What every scan that outlives its screen needs, whatever it looks for: the token that stops
// it, the pool it runs on, whether it runs, its progress thinned on the way to the main thread
// and access to the folders the person chose. A store keeps one, configured with what is its
// own (its pool, its throttle), and keeps its findings itself. Main thread only, unless said.
class ScanRun
{
public:
    struct Options {
        // Where the scans run; when none, the pool of this name, made with this many threads.
        QThreadPool* pool = nullptr;
        QString poolName;
        int maxThreads = 1;
        // The least time between two progress reports that reach the main thread.
        double progressInterval = 0.1;
        OV3ProgressThrottle::Clock clock = &std::chrono::steady_clock::now;
    };

    explicit ScanRun(Options options);
    ~ScanRun();
    ScanRun(const ScanRun&) = delete;
    ScanRun& operator=(const ScanRun&) = delete;

    bool scanning() const { return scanning_; }
    // One token for every scan of the store, cleared as each starts.
    const std::shared_ptr<CancellationToken>& token() const { return token_; }

    // A scan is under way from now on, with a cleared token; false, and nothing changed, while
    // one runs.
    bool begin();
    // The scan ended, or never got under way.
    void end() { scanning_ = false; }
    // Asks the running scan to stop; it ends as any scan does.
    void cancel();

    // An engine's progress callback, for any thread. A report passes when the throttle lets
    // it and is applied on the main thread while the receiver lives; each report the
    // throttle refuses is dropped, the last one too.
    template <typename Progress, typename Receiver, typename Apply>
    std::function<void(const Progress&)> progressReporter(Receiver* receiver, Apply apply) const
    {
        auto throttle
            = std::make_shared<OV3ProgressThrottle>(options_.progressInterval, options_.clock);
        QPointer<Receiver> target(receiver);
        return [throttle, target, apply = std::move(apply)](const Progress& progress) {
            if (!throttle->shouldEmit())
                return;
            onMainThread([target, apply, progress] {
                if (target)
                    apply(*target, progress);
            });
        };
    }

    // Starts access to each folder that grants it; the call returned ends that access, and
    // runs once, on the main thread, when the scan is over.
    static std::function<void()> accessFolders(const QStringList& folders);

    // Runs the work on the scan's pool and hands what it returns to done on the main thread,
    // after everything the work posted there itself.
    template <typename Work, typename Done> void run(Work work, Done done)
    {
        thenOnMainThread(QtConcurrent::run(pool(), HandedOver(std::move(work))), std::move(done));
    }

private:
    QThreadPool* pool();

    Options options_;
    std::shared_ptr<CancellationToken> token_;
    bool scanning_ = false;
};
