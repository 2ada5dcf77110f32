#pragma once

#include <QObject>

class QSocketNotifier;

// Ends the event loop on SIGTERM as the program's own Quit does, so everything that
// closes on the way out (the settings' writer among it) still runs: by default SIGTERM
// ends the process on the spot. The handler only writes a byte to a pipe; the quit itself
// happens on the thread of this object's event loop. One per process, made after the
// application object.
class QuitOnTerminate : public QObject
{
    Q_OBJECT
public:
    explicit QuitOnTerminate(QObject* parent = nullptr);
    ~QuitOnTerminate() override;

private:
    QSocketNotifier* notifier_ = nullptr;
};
