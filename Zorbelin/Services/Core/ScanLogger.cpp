/*
 * Writes one log file per scan session through a serial queue. Until destruction, opening, closing
 * and writing all run as tasks there, so fd_ needs no lock and lines keep their queued order.
 * startSession must come before log, since a line that finds no open descriptor is dropped.
 */
#include "Services/Core/ScanLogger.h"

#include "Foundation/SerialQueue.h"
#include "Platform/Paths.h"
#include "Services/Core/LogFiles.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ScanLogger& ScanLogger::shared()
{
    // Never released: walker tasks may still log while other statics are torn down.
    static ScanLogger* logger = new ScanLogger(LogFiles::folder(), Platform::paths().home());
    return *logger;
}

ScanLogger::ScanLogger(const QString& logFolder, const QString& homePath)
    : logFolder_(logFolder)
    , homePath_(homePath)
    , queue_(std::make_unique<SerialQueue>())
{
    // A home of "/" would turn every separator into "~".
    while (homePath_.endsWith(u'/'))
        homePath_.chop(1);
    QDir().mkpath(logFolder_);
}

ScanLogger::~ScanLogger()
{
    // Ending the worker first lets this thread close fd_ without racing a line still being
    // written.
    queue_.reset();
    closeFile();
}

QString ScanLogger::logPath() const
{
    return QDir(logFolder_).filePath(QStringLiteral("Orvelune_scan.log"));
}

QString ScanLogger::previousLogPath() const
{
    return QDir(logFolder_).filePath(QStringLiteral("Orvelune_scan.previous.log"));
}

void ScanLogger::startSession()
{
    queue_->sync([this] {
        closeFile();
        // The rename must come before O_TRUNC below, which would otherwise empty the last
        // session's file before it was kept.
        rotatePreviousLogIfNeeded();
        const QByteArray path = QFile::encodeName(logPath());
        fd_ = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0600);
        // The mode given to open counts only for a file it creates, so one that already exists
        // gets its permissions here.
        if (fd_ >= 0)
            ::fchmod(fd_, 0600);
        writeLine(QStringLiteral("==== Zorbelin scan session started ===="));
    });
}

void ScanLogger::endSession()
{
    queue_->sync([this] {
        writeLine(QStringLiteral("==== session ended ===="));
        closeFile();
    });
}

void ScanLogger::log(const QString& message)
{
    queue_->post([this, message] { writeLine(message); });
}

void ScanLogger::flush()
{
    queue_->flush();
}

void ScanLogger::rotatePreviousLogIfNeeded() const
{
    const QByteArray current = QFile::encodeName(logPath());
    if (::access(current.constData(), F_OK) != 0)
        return;
    const QByteArray previous = QFile::encodeName(previousLogPath());
    ::unlink(previous.constData());
    ::rename(current.constData(), previous.constData());
    ::chmod(previous.constData(), 0600);
}

namespace
{

// A character that may stand right before or after a path inside a message.
bool separatesPaths(QChar c)
{
    return c.isSpace() || QStringView(u"\"'()[]<>=:;,").contains(c);
}

// The home written as "~" wherever it is a whole path or the start of one: "/Users/al"
// never turns "/Users/alice" into "~ice", nor "/Volumes/x/Users/al" into "/Volumes/x~".
QString withHomeAsTilde(const QString& message, const QString& home)
{
    if (home.isEmpty())
        return message;
    QString result;
    qsizetype from = 0;
    // With home "/Users/al", the message "/Users/al/x /Users/alice" becomes "~/x /Users/alice":
    // the second match is followed by "i", so it is skipped and copied with the remaining text.
    for (qsizetype at = message.indexOf(home); at >= 0; at = message.indexOf(home, at + 1)) {
        const qsizetype end = at + home.size();
        const bool startsPath = at == 0 || separatesPaths(message[at - 1]);
        const bool endsComponent
            = end == message.size() || message[end] == u'/' || separatesPaths(message[end]);
        if (!startsPath || !endsComponent || at < from)
            continue;
        result += QStringView(message).sliced(from, at - from);
        result += u'~';
        from = end;
    }
    result += QStringView(message).sliced(from);
    return result;
}

} // namespace

void ScanLogger::writeLine(const QString& message)
{
    if (fd_ < 0)
        return;
    // The home is replaced before line breaks are escaped: a path right after a break would
    // otherwise follow the letter "n" of the escape and no longer count as the start of a path.
    const QString text = withHomeAsTilde(message, homePath_);
    // The stamp is taken when the worker writes the line, which may be later than the call to log.
    const QString line = u'[' + LogFiles::timestamp() + QStringLiteral("] ")
        + LogFiles::escapeLineBreaks(text) + u'\n';
    if (const auto bytes = LogFiles::encodeUtf8(line))
        LogFiles::writeAll(fd_, *bytes);
}

void ScanLogger::closeFile()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}
