#include "Platform/QuitOnTerminate.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

namespace
{

constexpr int quitSignals[] = { SIGTERM, SIGHUP };

int wakePipe[2] = { -1, -1 };
// Wakes the watchdog; a pipe of its own, so the event loop draining its pipe never takes
// the watchdog's byte.
int watchPipe[2] = { -1, -1 };
// Signals received and signals the event loop took up, counted so the watchdog asks about
// the very signal that woke it.
std::atomic<unsigned> received { 0 };
static_assert(std::atomic<unsigned>::is_always_lock_free, "read in a signal handler");

void wake(int fd)
{
    const char byte = 1;
    // A full pipe already holds a wake-up.
    [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
}

void onTerminate(int)
{
    const int saved = errno;
    received.fetch_add(1, std::memory_order_relaxed);
    wake(wakePipe[1]);
    wake(watchPipe[1]);
    errno = saved;
}

void drain(int fd)
{
    char bytes[16];
    while (::read(fd, bytes, sizeof bytes) > 0) { }
}

// Ends the process as an unhandled SIGTERM does, so whoever sent it sees the signal.
[[noreturn]] void endAsTerminated()
{
    sigset_t terminate;
    sigemptyset(&terminate);
    sigaddset(&terminate, SIGTERM);
    pthread_sigmask(SIG_UNBLOCK, &terminate, nullptr);
    struct sigaction action {
    };
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::raise(SIGTERM);
    ::_exit(128 + SIGTERM);
}

// How long a thread has waited for a processor so far, from its schedstat line ("on the
// processor", "waiting for one", "time slices", in nanoseconds); none when it cannot be read.
std::optional<std::chrono::nanoseconds> timeQueued(int schedstat)
{
    if (schedstat < 0)
        return std::nullopt;
    char line[128];
    const ssize_t length = ::pread(schedstat, line, sizeof line - 1, 0);
    if (length <= 0)
        return std::nullopt;
    const char* const end = line + length;
    const char* at = std::find(static_cast<const char*>(line), end, ' ');
    long long queued = 0;
    if (at == end || std::from_chars(at + 1, end, queued).ec != std::errc())
        return std::nullopt;
    return std::chrono::nanoseconds(queued);
}

} // namespace

struct QuitOnTerminate::Watchdog {
    std::mutex lock;
    std::condition_variable changed;
    unsigned taken = 0;
    bool stopping = false;
    // The main thread's schedstat, so the grace counts only the time it could have run.
    int mainSchedstat = -1;
    std::thread thread;

    void run()
    {
        pollfd wait { watchPipe[0], POLLIN, 0 };
        for (;;) {
            if (::poll(&wait, 1, -1) < 0 && errno != EINTR)
                return;
            drain(watchPipe[0]);
            const unsigned asked = received.load();
            std::unique_lock<std::mutex> held(lock);
            if (stopping)
                return;
            const bool heard = waitForTakeUp(held, asked);
            if (stopping)
                return;
            if (!heard)
                endAsTerminated();
        }
    }

    // Whether the event loop takes the signal up within the grace. A loaded machine may keep
    // the main thread waiting for a processor for seconds: that wait is not counted, so only
    // a main thread that ran, or slept, through the grace without hearing the signal is cut
    // off.
    bool waitForTakeUp(std::unique_lock<std::mutex>& held, unsigned asked)
    {
        using namespace std::chrono;
        const auto tookUp = [this, asked] { return stopping || taken >= asked; };
        const auto since = steady_clock::now();
        const std::optional<nanoseconds> queuedBefore = timeQueued(mainSchedstat);
        for (;;) {
            nanoseconds counted = steady_clock::now() - since;
            if (const std::optional<nanoseconds> queued = timeQueued(mainSchedstat);
                queued && queuedBefore)
                counted -= std::max(*queued - *queuedBefore, nanoseconds::zero());
            if (counted >= grace)
                return tookUp();
            const nanoseconds step = std::min<nanoseconds>(grace - counted, milliseconds(100));
            if (changed.wait_for(held, step, tookUp))
                return true;
        }
    }

    void tookUp(unsigned count)
    {
        {
            std::lock_guard<std::mutex> held(lock);
            taken = std::max(taken, count);
        }
        changed.notify_all();
    }

    void stop()
    {
        {
            std::lock_guard<std::mutex> held(lock);
            stopping = true;
        }
        changed.notify_all();
        wake(watchPipe[1]);
        thread.join();
        if (mainSchedstat >= 0)
            ::close(mainSchedstat);
    }
};

QuitOnTerminate::QuitOnTerminate(WindDown windDown, QObject* parent)
    : QObject(parent)
    , windDown_(std::move(windDown))
{
    if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    if (::pipe2(watchPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        ::close(wakePipe[0]);
        ::close(wakePipe[1]);
        wakePipe[0] = wakePipe[1] = -1;
        return;
    }
    watchdog_ = std::make_unique<Watchdog>();
    Watchdog* watchdog = watchdog_.get();
    const std::string schedstat = "/proc/self/task/" + std::to_string(::gettid()) + "/schedstat";
    watchdog->mainSchedstat = ::open(schedstat.c_str(), O_RDONLY | O_CLOEXEC);
    watchdog->thread = std::thread([watchdog] { watchdog->run(); });
    notifier_ = new QSocketNotifier(wakePipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this, watchdog] {
        // Counted after the drain: every signal whose byte went is among them.
        drain(wakePipe[0]);
        const unsigned count = received.load();
        watchdog->tookUp(count);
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
    // A hang-up (the terminal or the session going) ends the program the same way.
    for (const int signal : quitSignals)
        ::sigaction(signal, &action, nullptr);
}

QuitOnTerminate::~QuitOnTerminate()
{
    if (!notifier_)
        return;
    struct sigaction action {
    };
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signal : quitSignals)
        ::sigaction(signal, &action, nullptr);
    delete notifier_;
    watchdog_->stop();
    for (int* pipe : { wakePipe, watchPipe }) {
        ::close(pipe[0]);
        ::close(pipe[1]);
        pipe[0] = pipe[1] = -1;
    }
}
