#include "Platform/ProcessRunner.h"

#include "Platform/Descriptor.h"
#include "Platform/ProcessHandle.h"
#include "Platform/SystemErrorText.h"

#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <set>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Platform
{

template <> std::shared_ptr<ProcessRunner> Seam<ProcessRunner>::makeDefault()
{
    return std::make_shared<LinuxProcessRunner>();
}

namespace
{

using Clock = std::chrono::steady_clock;

struct Pipe {
    Descriptor read;
    Descriptor write;
};

bool makePipe(Pipe& pipe)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    pipe.read.reset(fds[0]);
    pipe.write.reset(fds[1]);
    return true;
}

// A socket pair rather than a pipe for standard input, so that writing to a child that
// has stopped reading gives EPIPE instead of a SIGPIPE that would end this process.
bool makeInputChannel(Pipe& channel)
{
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return false;
    channel.read.reset(fds[0]);
    channel.write.reset(fds[1]);
    ::shutdown(fds[0], SHUT_WR);
    return true;
}

void setNonBlocking(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Reads what is there without blocking; false once the writer has closed its end.
bool drain(Descriptor& fd, QByteArray& into)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        fd.reset();
        return false;
    }
}

class Spawner
{
public:
    Spawner()
    {
        posix_spawn_file_actions_init(&actions_);
        posix_spawnattr_init(&attributes_);
    }
    ~Spawner()
    {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attributes_);
    }
    Spawner(const Spawner&) = delete;
    Spawner& operator=(const Spawner&) = delete;

    posix_spawn_file_actions_t* actions() { return &actions_; }

    // The child starts with every signal at its default and none blocked, and in a process
    // group of its own so that a time-out also ends what it started.
    void prepareAttributes()
    {
        sigset_t none;
        sigemptyset(&none);
        sigset_t all;
        sigfillset(&all);
        sigdelset(&all, SIGKILL);
        sigdelset(&all, SIGSTOP);
        posix_spawnattr_setsigmask(&attributes_, &none);
        posix_spawnattr_setsigdefault(&attributes_, &all);
        posix_spawnattr_setpgroup(&attributes_, 0);
        posix_spawnattr_setflags(
            &attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    }

    int spawn(pid_t* pid, const QByteArray& program, const QList<QByteArray>& arguments)
    {
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.constData()));
        for (const QByteArray& argument : arguments)
            argv.push_back(const_cast<char*>(argument.constData()));
        argv.push_back(nullptr);
        return posix_spawn(pid, program.constData(), &actions_, &attributes_, argv.data(), environ);
    }

private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
};

ProcessResult notStarted(const QString& reason)
{
    ProcessResult result;
    result.startError = reason;
    result.startErrorSystemText = reason;
    return result;
}

ProcessResult notStarted(int error)
{
    ProcessResult result;
    result.startError = systemErrorText(error);
    result.startErrorSystemText = systemErrorLogText(error);
    return result;
}

void applyWaitStatus(int status, ProcessResult& result)
{
    if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.exitCode = 128 + WTERMSIG(status);
        result.crashed = true;
    }
}

int waitForChild(pid_t pid)
{
    int status = 0;
    pid_t reaped;
    while ((reaped = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) { }
    return reaped == pid ? status : SIGKILL;
}

// None while the child runs. When someone else reaped it (SIGCHLD ignored) its status is
// lost, which counts as ended by SIGKILL rather than as a success.
std::optional<int> endStatus(pid_t pid)
{
    int status = 0;
    pid_t reaped;
    while ((reaped = ::waitpid(pid, &status, WNOHANG)) < 0 && errno == EINTR) { }
    if (reaped < 0)
        return SIGKILL;
    if (reaped == pid)
        return status;
    return std::nullopt;
}

// The runs under way, each by the descriptor that wakes it to end its child. Never
// destroyed: the way out may call it while the statics go.
class LiveChildren
{
public:
    static LiveChildren& shared()
    {
        static LiveChildren* const live = new LiveChildren;
        return *live;
    }

    // False once the program is on its way out: nothing more is started.
    bool enter(int wake)
    {
        const std::lock_guard lock(mutex_);
        if (closing_)
            return false;
        runs_.insert(wake);
        return true;
    }

    void leave(int wake)
    {
        {
            const std::lock_guard lock(mutex_);
            runs_.erase(wake);
        }
        left_.notify_all();
    }

    bool endAll(std::chrono::milliseconds bound)
    {
        std::unique_lock lock(mutex_);
        closing_ = true;
        const std::uint64_t one = 1;
        for (const int wake : runs_)
            (void)!::write(wake, &one, sizeof one);
        return left_.wait_for(lock, bound, [this] { return runs_.empty(); });
    }

private:
    std::mutex mutex_;
    std::condition_variable left_;
    std::set<int> runs_;
    bool closing_ = false;
};

// One run's place among the live ones, for as long as its child may run.
class LiveRun
{
public:
    LiveRun()
        : wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
        , entered_(wake_ && LiveChildren::shared().enter(wake_.get()))
    {
    }
    ~LiveRun()
    {
        if (entered_)
            LiveChildren::shared().leave(wake_.get());
    }
    LiveRun(const LiveRun&) = delete;
    LiveRun& operator=(const LiveRun&) = delete;

    bool entered() const { return entered_; }
    const Descriptor& wake() const { return wake_; }

private:
    Descriptor wake_;
    bool entered_;
};

// Moves output and input between this process and the child until the child has ended
// (or its deadline has passed, or it was told to stop) and both output pipes are drained.
class Exchange
{
public:
    Exchange(pid_t pid, Pipe& out, Pipe& err, Pipe& in, const ProcessOptions& options,
        const Descriptor& wake)
        : pid_(pid)
        , out_(out.read)
        , err_(err.read)
        , in_(in.write)
        // Readable when the child ends, so the wait never depends on grandchildren closing
        // the output pipes.
        , pidFd_(openPidFd(pid))
        , wake_(wake)
        , stopRequested_(options.stopRequested)
    {
        if (options.standardInput)
            input_ = *options.standardInput;
        deadline_ = Clock::now() + options.timeout.value_or(ProcessOptions::longestRun);
        for (Descriptor* fd : { &out_, &err_, &in_ })
            if (fd->isOpen())
                setNonBlocking(fd->get());
        if (in_.isOpen() && input_.isEmpty())
            in_.reset();
    }

    ProcessResult run()
    {
        ProcessResult result;
        result.started = true;
        std::optional<int> status;
        while (!status) {
            if (Clock::now() >= deadline_) {
                result.timedOut = true;
                status = endChild();
                break;
            }
            if (woken_ || (stopRequested_ && stopRequested_())) {
                result.stopped = true;
                status = endChild();
                break;
            }
            pollOnce();
            status = endStatus(pid_);
        }
        // What the child wrote before it ended is still in the pipes.
        if (out_.isOpen())
            drain(out_, result.standardOutput);
        if (err_.isOpen())
            drain(err_, result.standardError);
        result.standardOutput.prepend(output_);
        result.standardError.prepend(error_);
        applyWaitStatus(*status, result);
        return result;
    }

private:
    // The child and all it started, in its own process group, at once.
    int endChild()
    {
        ::kill(-pid_, SIGKILL);
        ::kill(pid_, SIGKILL);
        return waitForChild(pid_);
    }

    void pollOnce()
    {
        std::vector<pollfd> fds;
        auto watch = [&fds](const Descriptor& fd, short events) {
            if (fd.isOpen())
                fds.push_back({ fd.get(), events, 0 });
        };
        watch(out_, POLLIN);
        watch(err_, POLLIN);
        watch(in_, POLLOUT);
        watch(pidFd_, POLLIN);
        watch(wake_, POLLIN);
        // Without a pid descriptor the end of the child is noticed by looking again.
        qint64 wait = pidFd_.isOpen() ? std::numeric_limits<int>::max() : 50;
        if (stopRequested_)
            wait = std::min<qint64>(wait, ProcessOptions::stopPollInterval.count());
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
        wait = std::clamp<qint64>(left.count() + 1, 0, wait);
        if (::poll(fds.data(), fds.size(), int(wait)) <= 0)
            return;
        for (const pollfd& entry : fds) {
            if (entry.revents == 0)
                continue;
            if (entry.fd == wake_.get())
                woken_ = true;
            else if (entry.fd == out_.get())
                drain(out_, output_);
            else if (entry.fd == err_.get())
                drain(err_, error_);
            else if (entry.fd == in_.get())
                feedInput();
        }
    }

    void feedInput()
    {
        while (written_ < input_.size()) {
            const ssize_t n = ::send(
                in_.get(), input_.constData() + written_, input_.size() - written_, MSG_NOSIGNAL);
            if (n > 0) {
                written_ += n;
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            break; // the child stopped reading: the rest is dropped
        }
        in_.reset();
    }

    pid_t pid_;
    Descriptor& out_;
    Descriptor& err_;
    Descriptor& in_;
    Descriptor pidFd_;
    const Descriptor& wake_;
    bool woken_ = false;
    std::function<bool()> stopRequested_;
    QByteArray input_;
    qsizetype written_ = 0;
    QByteArray output_;
    QByteArray error_;
    Clock::time_point deadline_;
};

} // namespace

ProcessResult LinuxProcessRunner::run(
    const QString& program, const QStringList& arguments, const ProcessOptions& options)
{
    if (!program.startsWith(u'/'))
        return notStarted(QStringLiteral("not an absolute path: %1").arg(program));

    Pipe out, err, in;
    if (!makePipe(out) || (!options.mergeErrorIntoOutput && !makePipe(err)))
        return notStarted(errno);
    const bool feedsInput = options.standardInput.has_value();
    if (feedsInput && !makeInputChannel(in))
        return notStarted(errno);

    Spawner spawner;
    spawner.prepareAttributes();
    auto* actions = spawner.actions();
    if (feedsInput)
        posix_spawn_file_actions_adddup2(actions, in.read.get(), STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(actions, out.write.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(
        actions, options.mergeErrorIntoOutput ? out.write.get() : err.write.get(), STDERR_FILENO);

    QList<QByteArray> encoded;
    encoded.reserve(arguments.size());
    for (const QString& argument : arguments)
        encoded.append(argument.toLocal8Bit());

    // Entered before the start, so an end of everything that comes meanwhile still reaches
    // this child.
    const LiveRun live;
    if (!live.wake())
        return notStarted(errno);
    if (!live.entered())
        return notStarted(QStringLiteral("Zorbelin kończy pracę i nie uruchamia już programów."));

    pid_t pid = -1;
    // glibc reports a failed exec here, in the parent, before any output exists.
    const int error = spawner.spawn(&pid, program.toLocal8Bit(), encoded);
    if (error != 0)
        return notStarted(error);

    out.write.reset();
    err.write.reset();
    in.read.reset();
    return Exchange(pid, out, err, in, options, live.wake()).run();
}

bool LinuxProcessRunner::endAll(std::chrono::milliseconds bound)
{
    return LiveChildren::shared().endAll(bound);
}

std::optional<QString> decodeOutput(const QByteArray& bytes, OutputDecoding decoding)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (!decoder.hasError())
        return text;
    switch (decoding) {
    case OutputDecoding::Repair:
        return text;
    case OutputDecoding::EmptyOnInvalid:
        return QString();
    case OutputDecoding::Reject:
        break;
    }
    return std::nullopt;
}

} // namespace Platform
