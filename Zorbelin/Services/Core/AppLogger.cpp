/*
 * Turns each log call into one redacted line and hands it to a serial queue, whose tasks mirror it
 * to the system log, rotate the file once it has grown too large, and append. Because only those
 * tasks write, one at a time, rotating and appending need no lock. Errors also raise a signal
 * through the event loop. Diagnostics go the other way, reading the ends of the log files on the
 * caller's thread, so call flush() first if the newest lines matter.
 */
#include "Services/Core/AppLogger.h"

#include "Foundation/SerialQueue.h"
#include "Models/AppVersion.h"
#include "Platform/BundleInfo.h"
#include "Platform/RegularFile.h"
#include "Platform/SystemInfo.h"
#include "Platform/SystemLog.h"
#include "Services/Core/LogFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr qint64 applicationTailBytes = 150 * 1024;
constexpr qint64 scanTailBytes = 40 * 1024;

} // namespace

AppLogger& AppLogger::shared()
{
    // Never released: lines may still be logged while other statics are torn down.
    static AppLogger* logger = new AppLogger(LogFiles::folder());
    return *logger;
}

AppLogger::AppLogger(const QString& logFolder)
    : logFolder_(logFolder)
    , subsystem_(Platform::bundleInfo().bundleIdentifier())
    , queue_(std::make_unique<SerialQueue>())
{
    QDir().mkpath(logFolder_);
    // The error signal must reach its receivers on the main thread, whoever logged first.
    if (QCoreApplication* app = QCoreApplication::instance(); app && thread() != app->thread())
        moveToThread(app->thread());
}

AppLogger::~AppLogger()
{
    // Ends the queue while the whole object is still intact, since its tasks call writeLine()
    // through this.
    queue_.reset();
}

QString AppLogger::logPath() const
{
    return QDir(logFolder_).filePath(QStringLiteral("Orvelune.log"));
}

QString AppLogger::previousLogPath() const
{
    return QDir(logFolder_).filePath(QStringLiteral("Orvelune.previous.log"));
}

void AppLogger::write(const QString& level, const QString& category, const QString& message)
{
    // Formatted before queueing, so the time is that of the call, not of the write. Escaping comes
    // last and covers the category too: one call gives one physical line, which tail() relies on
    // when it cuts.
    QString line = LogFiles::escapeLineBreaks(format(level, category, sanitize(message)));
    queue_->post([this, line = std::move(line)] { writeLine(line); });
}

void AppLogger::error(const QString& message, const QString& category)
{
    write(QStringLiteral("ERROR"), category, message);
    // Queued even when the caller is on the main thread, so a receiver never runs inside error()
    // and may itself log.
    QMetaObject::invokeMethod(
        this,
        [this, message = sanitize(message), category] { Q_EMIT didLogError(message, category); },
        Qt::QueuedConnection);
}

void AppLogger::flush()
{
    queue_->flush();
}

QString AppLogger::format(const QString& level, const QString& category, const QString& message)
{
    // Joined with + rather than arg(), so a "%1" inside the message stays as it is.
    return u'[' + LogFiles::timestamp() + QStringLiteral("] [") + level + QStringLiteral("] [")
        + category + QStringLiteral("] ") + message;
}

QString AppLogger::sanitize(const QString& text)
{
    // Every match needs a hyphen; most messages have none and skip the expression.
    if (!text.contains(u'-'))
        return text;
    // "ABCD1234-EF56" matches (eight characters, a hyphen, four more); "UTF-8" does not, having
    // three before its hyphen. An upper-case UUID goes as one match, as the second part also takes
    // hyphens.
    static const QRegularExpression token(QStringLiteral("[A-Z0-9]{8,}-[A-Z0-9-]{4,}"));
    QString result = text;
    result.replace(token, QStringLiteral("<redacted-token>"));
    return result;
}

void AppLogger::writeLine(const QString& line) const
{
    // The system log comes first, so it keeps the line even when every file step fails.
    Platform::systemLog().info(subsystem_, QStringLiteral("app"), line);
    const auto bytes = LogFiles::encodeUtf8(line + u'\n');
    if (!bytes)
        return;
    rotateIfNeeded();
    // Opened afresh for each line, after the rotation: a descriptor kept open would go on writing
    // to the renamed file.
    const QByteArray path = QFile::encodeName(logPath());
    // Never appended through a link someone left at the log's name.
    const int fd = ::open(path.constData(),
        O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    LogFiles::writeAll(fd, *bytes);
    ::close(fd);
}

void AppLogger::rotateIfNeeded() const
{
    const QByteArray path = QFile::encodeName(logPath());
    struct stat status {
    };
    // A missing file has nothing to rotate. The size is checked before the append, so a file of
    // exactly 2097152 bytes still takes one more line, and the next call moves it away.
    if (::stat(path.constData(), &status) != 0 || status.st_size <= rotationThreshold)
        return;
    const QByteArray previous = QFile::encodeName(previousLogPath());
    ::unlink(previous.constData());
    ::rename(path.constData(), previous.constData());
}

QString AppLogger::diagnosticsBundle(const QStringList& extraLines) const
{
    const Platform::SystemInfo& info = Platform::systemInfo();
    const QString build = Platform::bundleInfo()
                              .string(QStringLiteral("CFBundleVersion"))
                              .value_or(QStringLiteral("?"));
    QStringList lines {
        QStringLiteral("=== Zorbelin - pakiet diagnostyczny ==="),
        QStringLiteral("Wygenerowano: ") + LogFiles::timestamp(),
        QStringLiteral("Wersja aplikacji: v%1 (build %2)").arg(AppVersion::shortVersion(), build),
        info.systemLine(),
        QStringLiteral("Architektura: %1 · model: %2").arg(machineArchitecture(), hardwareModel()),
        QStringLiteral("RAM: %1 GB · rdzenie: %2")
            .arg(info.physicalMemory() >> 30)
            .arg(info.processorCount()),
        QStringLiteral("Język: ") + info.localeIdentifier(),
    };
    lines += extraLines;
    lines << QStringLiteral("=== Dziennik aplikacji (koniec pliku) ===")
          << tail(logPath(), applicationTailBytes);
    const QString scanLog = QDir(logFolder_).filePath(QStringLiteral("Orvelune_scan.log"));
    if (QFileInfo::exists(scanLog))
        lines << QStringLiteral("=== Dziennik skanów (koniec pliku) ===")
              << tail(scanLog, scanTailBytes);
    // Redacted as a whole, because the caller's lines and the scan log have not passed through
    // write().
    return sanitize(lines.join(u'\n'));
}

QString AppLogger::tail(const QString& path, qint64 maxBytes)
{
    const std::optional<Platform::FileSystem::FileTail> read
        = Platform::FileSystem::readRegularFileTail(path, maxBytes);
    if (!read)
        return QStringLiteral("(brak pliku)");
    QString text = QString::fromUtf8(read->bytes);
    if (read->cut) {
        // The cut may fall inside a line or a character, so everything before the first break
        // goes: "ef] a\n[x] b" becomes "(…)\n[x] b". With no break the partial line is kept, being
        // all there is.
        const qsizetype firstBreak = text.indexOf(u'\n');
        if (firstBreak >= 0)
            text = QStringLiteral("(…)") + text.mid(firstBreak);
    }
    return text.isEmpty() ? QStringLiteral("(pusty)") : text;
}

QString AppLogger::machineArchitecture()
{
    const QString machine = Platform::systemInfo().machine();
    const QString family = machine.startsWith(QStringLiteral("arm"))
        ? QStringLiteral("Apple Silicon")
        : QStringLiteral("Intel");
    return QStringLiteral("%1 (%2)").arg(family, machine);
}

QString AppLogger::hardwareModel()
{
    return Platform::systemInfo().hardwareModel().value_or(QStringLiteral("?"));
}
