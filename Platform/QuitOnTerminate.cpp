#include "Platform/QuitOnTerminate.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace
{

int wakePipe[2] = { -1, -1 };

void onTerminate(int)
{
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a wake-up.
    [[maybe_unused]] const ssize_t written = ::write(wakePipe[1], &byte, 1);
    errno = saved;
}

} // namespace

QuitOnTerminate::QuitOnTerminate(WindDown windDown, QObject* parent)
    : QObject(parent)
    , windDown_(std::move(windDown))
{
    if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    notifier_ = new QSocketNotifier(wakePipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (::read(wakePipe[0], bytes, sizeof bytes) > 0) { }
        // A second signal while winding down waits for the same end.
        if (terminating_)
            return;
        terminating_ = true;
        // Not quit(): that asks every window to close first, and a window that only hides
        // when closed would turn the quit down and leave the process running unseen.
        const auto quit = [] { QCoreApplication::exit(0); };
        if (windDown_)
            windDown_(quit);
        else
            quit();
    });
    struct sigaction action {
    };
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}

QuitOnTerminate::~QuitOnTerminate()
{
    if (!notifier_)
        return;
    struct sigaction action {
    };
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    delete notifier_;
    ::close(wakePipe[0]);
    ::close(wakePipe[1]);
    wakePipe[0] = wakePipe[1] = -1;
}
