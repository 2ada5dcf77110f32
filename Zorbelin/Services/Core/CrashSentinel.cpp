/*
 * Leaves a text in one marker file when the process dies and gives it back at a later start.
 * install fixes the path and registers two routes: an uncaught exception goes to onTerminate,
 * which builds its text with Qt, and a fatal signal goes to onFatalSignal, which uses only a stack
 * buffer and the stored path. Since onTerminate ends in abort, which raises SIGABRT, the first
 * route runs into the second. consumePreviousCrash must run before another crash overwrites the
 * marker.
 */
#include "Services/Core/CrashSentinel.h"

#include "Platform/Paths.h"
#include "Platform/RegularFile.h"
#include "Services/Core/AppLogger.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <csignal>
#include <cstring>
#include <cxxabi.h>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace CrashSentinel
{
namespace
{

constexpr int kCallStackLines = 25;
constexpr int kFatalSignals[] = { SIGSEGV, SIGABRT, SIGBUS, SIGILL, SIGTRAP, SIGFPE };

// Filled once by install(); the signal handler may only read it.
char g_markerPath[4096] = {};

// Labels are keyed by the constant, not the number: numbers differ between systems.
const char* signalLabel(int signalNumber)
{
    switch (signalNumber) {
    case SIGSEGV:
        return "SIGSEGV (błąd pamięci)";
    case SIGABRT:
        return "SIGABRT (przerwanie)";
    case SIGTRAP:
        return "SIGTRAP (nieudana kontrola w trakcie pracy, np. brak wartości lub indeks poza "
               "zakresem)";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGBUS:
        return "SIGBUS";
    default:
        // Tells signalLine to write the number instead of a label.
        return nullptr;
    }
}

// Appends text to buffer at position, never past size; returns the new position.
std::size_t append(char* buffer, std::size_t position, std::size_t size, const char* text)
{
    // Text that does not fit is cut without notice and no terminating zero is added, so the
    // returned position is the only record of the length.
    while (*text != '\0' && position < size)
        buffer[position++] = *text++;
    return position;
}

std::size_t appendDecimal(char* buffer, std::size_t position, std::size_t size, int value)
{
    char digits[16];
    int count = 0;
    // Negated as unsigned because the lowest int has no positive counterpart: -2147483648 becomes
    // 2147483648 without overflow.
    unsigned magnitude
        = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    // Digits come out last first: 15 is stored as 5, 1 and copied back from the end. The body runs
    // before the test so that 0 still gives one digit.
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0 && count < 15);
    if (value < 0 && position < size)
        buffer[position++] = '-';
    while (count > 0 && position < size)
        buffer[position++] = digits[--count];
    return position;
}

// Async-signal-safe only: open, write, close, signal, raise.
void onFatalSignal(int signalNumber)
{
    // The path is empty when install() found it too long to store; the signal then still ends the
    // process, only without a marker.
    if (g_markerPath[0] != '\0') {
        const int fd = ::open(g_markerPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0) {
            char line[192];
            const std::size_t length = signalLine(signalNumber, line, sizeof line);
            [[maybe_unused]] const ssize_t written = ::write(fd, line, length);
            ::close(fd);
        }
    }
    // The default action must be back before the raise, or the signal would enter this handler
    // again. Raising the same number lets the process end with its real cause.
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

QString currentExceptionName()
{
    // Null when terminate was called with no exception in flight. The name is then empty,
    // onTerminate writes nothing, and the signal line from abort is the marker's text.
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (type == nullptr)
        return {};
    int status = 0;
    char* demangled = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    // A name that cannot be demangled is kept in its raw form. The text is copied into the QString
    // before the buffer is freed, and free accepts null.
    const QString name = QString::fromUtf8(status == 0 && demangled ? demangled : type->name());
    std::free(demangled);
    return name;
}

QString currentExceptionReason()
{
    // Rethrowing is how the typed object behind the current exception is reached. Anything not
    // derived from std::exception has no what() and gives an empty reason.
    try {
        if (const std::exception_ptr current = std::current_exception())
            std::rethrow_exception(current);
    } catch (const std::exception& exception) {
        return QString::fromUtf8(exception.what());
    } catch (...) {
    }
    return {};
}

QStringList currentCallStack()
{
    void* frames[kCallStackLines];
    const int count = ::backtrace(frames, kCallStackLines);
    char** symbols = ::backtrace_symbols(frames, count);
    QStringList lines;
    for (int i = 0; symbols != nullptr && i < count; ++i)
        lines.append(QString::fromUtf8(symbols[i]));
    // backtrace_symbols puts the array and its strings in one block, so a single free releases
    // them all.
    std::free(symbols);
    return lines;
}

[[noreturn]] void onTerminate()
{
    const QString name = currentExceptionName();
    if (!name.isEmpty()) {
        // QSaveFile puts the text in place only at commit, so a failure halfway does not leave a
        // cut marker.
        QSaveFile marker(markerURL());
        if (marker.open(QIODevice::WriteOnly)) {
            marker.write(
                exceptionText(name, currentExceptionReason(), currentCallStack()).toUtf8());
            marker.commit();
        }
    }
    // A terminate handler must not return.
    std::abort();
}

} // namespace

QString markerURL()
{
    QString base = Platform::paths().applicationSupport();
    if (base.isEmpty())
        base = Platform::paths().home();
    return QDir(base).filePath(QStringLiteral("Orvelune/crash.marker"));
}

void install()
{
    AppLogger::shared();
    // Worked out here because building the path allocates, which a signal handler must not do.
    const QByteArray path = QFile::encodeName(markerURL());
    // Strictly less leaves room for the terminating zero: at most 4095 bytes of path fit, copied
    // with size + 1.
    if (static_cast<std::size_t>(path.size()) < sizeof g_markerPath)
        std::memcpy(g_markerPath, path.constData(), path.size() + 1);

    std::set_terminate(onTerminate);
    for (const int signalNumber : kFatalSignals) {
        struct sigaction action {
        };
        action.sa_handler = onFatalSignal;
        sigemptyset(&action.sa_mask);
        // The handler raises the signal again with the default action, which must end the
        // process at once rather than wait until the handler returns.
        action.sa_flags = SA_NODEFER;
        ::sigaction(signalNumber, &action, nullptr);
    }
}

std::optional<QString> consumePreviousCrash()
{
    // The marker holds one line; anything much larger was not written by this program.
    constexpr qint64 largestMarker = 1024 * 1024;
    const std::optional<QByteArray> bytes
        = Platform::FileSystem::readRegularFile(markerURL(), largestMarker);
    if (!bytes)
        return std::nullopt;
    // Deleted once the text is in memory, so that later starts do not propose the same crash
    // again.
    QFile::remove(markerURL());
    return QString::fromUtf8(*bytes).trimmed();
}

std::size_t signalLine(int signalNumber, char* buffer, std::size_t size)
{
    // SIGFPE gives "Awaria: SIGFPE" and a newline, 15 bytes; a signal without a label, such as 15,
    // gives "Awaria: sygnał 15" and a newline.
    std::size_t position = append(buffer, 0, size, "Awaria: ");
    if (const char* label = signalLabel(signalNumber)) {
        position = append(buffer, position, size, label);
    } else {
        position = append(buffer, position, size, "sygnał ");
        position = appendDecimal(buffer, position, size, signalNumber);
    }
    return append(buffer, position, size, "\n");
}

QString exceptionText(const QString& name, const QString& reason, const QStringList& callStack)
{
    return QStringLiteral("Wyjątek: ") + name + QStringLiteral(" - ") + reason + u'\n'
        + callStack.mid(0, kCallStackLines).join(u'\n');
}

} // namespace CrashSentinel
