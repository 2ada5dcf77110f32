#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

class QSocketNotifier;

// Ends the event loop on SIGTERM as the program's own Quit does, so everything that
// closes on the way out (the settings' writer among it) still runs: by default SIGTERM
// ends the process on the spot. The handler only writes a byte to a pipe; the quit itself
// happens on the thread of this object's event loop. One per process, made after the
// application object.
//
// A main thread busy elsewhere would leave the signal unheard for as long as it is busy, so
// a watchdog thread waits with it: when the event loop has not taken a signal up within
// `grace` of the main thread's own time, the process ends as SIGTERM ends it by default.
// The time the main thread spends waiting for a processor on a loaded machine is not
// counted: a starved thread takes the signal up as soon as it runs, and ends cleanly. The cleanup
// journal, written before each change, lets the next start pick up what such an end leaves.
// SIGHUP is taken as SIGTERM.
//
// Work that must not be cut off (a run moving things to the Trash) may be wound down first:
// `windDown` gets the quit and calls it once that work has ended, while the event loop, and
// with it everything the process holds, still runs; the signal counts as taken up at once.
class QuitOnTerminate : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds grace { 1500 };

    using WindDown = std::function<void(std::function<void()> quit)>;

    explicit QuitOnTerminate(WindDown windDown = {}, QObject* parent = nullptr);
    ~QuitOnTerminate() override;

private:
    struct Watchdog;

    QSocketNotifier* notifier_ = nullptr;
    std::unique_ptr<Watchdog> watchdog_;
    WindDown windDown_;
    bool terminating_ = false;
};
