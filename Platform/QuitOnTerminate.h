#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Ends the event loop on SIGTERM as the program's own Quit does, so everything that
// closes on the way out (the settings' writer among it) still runs: by default SIGTERM
// ends the process on the spot. The handler only writes a byte to a pipe; the quit itself
// happens on the thread of this object's event loop. One per process, made after the
// application object. Work that must not be cut off (a run moving things to the Trash) may
// be wound down first: `windDown` gets the quit and calls it once that work has ended, while
// the event loop, and with it everything the process holds, still runs.
class QuitOnTerminate : public QObject
{
    Q_OBJECT
public:
    using WindDown = std::function<void(std::function<void()> quit)>;

    explicit QuitOnTerminate(WindDown windDown = {}, QObject* parent = nullptr);
    ~QuitOnTerminate() override;

private:
    QSocketNotifier* notifier_ = nullptr;
    WindDown windDown_;
    bool terminating_ = false;
};
