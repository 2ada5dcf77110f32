#include "Services/Core/ErrorReportCenter.h"

#include "Platform/OwnFile.h"
#include "Platform/Paths.h"
#include "Platform/RegularFile.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/ContentReader.h"
#include "Services/Core/CrashSentinel.h"
#include "Services/Core/HubClient.h"
#include "Services/Core/PermissionsService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

constexpr int kRecentErrors = 20;
constexpr qint64 kHintIntervalMs = 600 * 1000;
constexpr qint64 kCrashReportMaxAgeSeconds = 604800;
constexpr qint64 kCrashReportMaxBytes = 40960;

const QString kCrashCategory = QStringLiteral("crash");

// Access and network failures are the user's surroundings, not faults worth a report.
bool isEnvironmentFailure(const QString& message)
{
    const QString lowered = message.toLower();
    for (const QString& phrase : { QStringLiteral("brak dostępu"),
             QStringLiteral("brak połączenia"), QStringLiteral("nie odpowiedział") }) {
        if (lowered.contains(phrase))
            return true;
    }
    return false;
}

std::optional<QString> reportIdentifier(const HubResponse& reply)
{
    if (!reply.data)
        return std::nullopt;
    const QJsonValue id = reply.data->value(QStringLiteral("report_id"));
    if (id.isString())
        return id.toString();
    // JSON numbers arrive as doubles; only a whole number is an identifier.
    const double number = id.toDouble(std::numeric_limits<double>::quiet_NaN());
    if (id.isDouble() && std::isfinite(number) && number == std::trunc(number)
        && std::abs(number) < 1e15)
        return QString::number(static_cast<qint64>(number));
    return std::nullopt;
}

} // namespace

ErrorReportCenter& ErrorReportCenter::shared()
{
    static ErrorReportCenter* center = [] {
        Dependencies dependencies;
        dependencies.send = [](const QString& message, const QString& email, const QString& logs) {
            return HubClient::shared().reportBug(message, email, logs);
        };
        return new ErrorReportCenter(AppLogger::shared(), std::move(dependencies));
    }();
    return *center;
}

ErrorReportCenter::ErrorReportCenter(AppLogger& logger, Dependencies dependencies, QObject* parent)
    : QObject(parent)
    , logger_(logger)
    , dependencies_(std::move(dependencies))
{
}

void ErrorReportCenter::start()
{
    if (started_)
        return;
    started_ = true;
    CrashSentinel::install();
    connect(
        &logger_, &AppLogger::didLogError, this,
        [this](const QString& message, const QString& category) {
            noteRuntimeError(message, category);
        },
        Qt::QueuedConnection);
    if (const auto crash = CrashSentinel::consumePreviousCrash()) {
        logger_.write(QStringLiteral("INFO"), kCrashCategory,
            QStringLiteral("Poprzednie uruchomienie zakończyło się awarią: ") + *crash);
        setPending(
            ErrorReportRequest::make(ErrorReportRequest::Source::crash, *crash, kCrashCategory));
    }
}

void ErrorReportCenter::setPending(const std::optional<ErrorReportRequest>& request)
{
    pending_ = request;
    Q_EMIT pendingChanged();
}

void ErrorReportCenter::openPendingFromHint()
{
    if (!runtimeHint_)
        return;
    const ErrorReportRequest hint = *runtimeHint_;
    runtimeHint_.reset();
    Q_EMIT runtimeHintChanged();
    setPending(hint);
}

void ErrorReportCenter::noteRuntimeError(const QString& message, const QString& category)
{
    recentErrors_.append(QStringLiteral("[") + category + QStringLiteral("] ") + message);
    while (recentErrors_.size() > kRecentErrors)
        recentErrors_.removeFirst();

    // The web service's own failures must never propose a report about themselves.
    if (isEnvironmentFailure(message) || category == u"hub" || pending_)
        return;
    const QDateTime now = dependencies_.now();
    if (lastRuntimeHint_ && lastRuntimeHint_->msecsTo(now) <= kHintIntervalMs)
        return;
    lastRuntimeHint_ = now;
    runtimeHint_ = ErrorReportRequest::make(ErrorReportRequest::Source::runtime, message, category);
    Q_EMIT runtimeHintChanged();
}

QString ErrorReportCenter::reportText(
    const ErrorReportRequest& request, const QString& userDescription) const
{
    QStringList lines {
        userDescription.isEmpty() ? QStringLiteral("(bez opisu użytkownika)") : userDescription,
        QString(),
        QStringLiteral("Źródło: ") + ErrorReportRequest::label(request.source),
    };
    // A crash text or an exception's reason may carry identifiers the log would redact.
    if (!request.summary.isEmpty())
        lines.append(QStringLiteral("Błąd: ") + AppLogger::sanitize(request.summary));
    if (!recentErrors_.isEmpty()) {
        lines.append(QStringLiteral("Ostatnie błędy z dziennika:"));
        for (const QString& entry : recentErrors_)
            lines.append(QStringLiteral("  ") + entry);
    }
    return lines.join(u'\n');
}

QStringList ErrorReportCenter::reportLines(const ErrorReportRequest& request) const
{
    return {
        QStringLiteral("Pełny dostęp do dysku: ")
            + (PermissionsService::hasFullDiskAccess() ? QStringLiteral("tak")
                                                       : QStringLiteral("nie")),
        QStringLiteral("Źródło zgłoszenia: ") + ErrorReportRequest::label(request.source)
            + QStringLiteral(" / ") + request.category,
    };
}

void ErrorReportCenter::send(const ErrorReportRequest& request, const QString& userDescription,
    const QString& email, std::function<void(std::optional<QString>)> done)
{
    setSending(true);
    const QString message = reportText(request, userDescription);
    const QString logs = logger_.diagnosticsBundle(reportLines(request))
        + AppLogger::sanitize(latestCrashReportSection());
    // The watcher belongs to the centre, so a reply arriving after the centre is gone is
    // dropped with it (a continuation bound to a context that is gone asserts instead).
    auto* watcher = new QFutureWatcher<HubResponse>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, done = std::move(done)] {
        watcher->deleteLater();
        if (watcher->future().resultCount() > 0)
            finishSending(watcher->result(), done);
    });
    watcher->setFuture(dependencies_.send(message, email, logs));
}

void ErrorReportCenter::finishSending(
    const HubResponse& reply, const std::function<void(std::optional<QString>)>& done)
{
    std::optional<QString> failure;
    if (reply.success) {
        lastReportID_ = reportIdentifier(reply);
        Q_EMIT lastReportIDChanged();
        logger_.write(QStringLiteral("INFO"), kCrashCategory,
            QStringLiteral("Zgłoszenie błędu wysłane (id: ")
                + lastReportID_.value_or(QStringLiteral("?")) + u')');
    } else {
        // An info entry, not an error: a failing report must not propose another one.
        logger_.write(QStringLiteral("INFO"), kCrashCategory,
            QStringLiteral("Zgłoszenie błędu nie wysłane: ")
                + reply.error.value_or(QStringLiteral("?")));
        // A build without its key never tries the network: the user is told that cause in
        // plain words (trying again cannot help), and the builder's hint stays in the log.
        if (reply.code() == QLatin1String("missing_api_key"))
            failure = QStringLiteral(
                "Ta wersja Zorbelin nie ma klucza serwisu zgłoszeń, więc nie może ich wysyłać.");
        else
            failure = reply.error;
        if (!failure)
            failure = QStringLiteral("Nie udało się połączyć z serwerem.");
    }
    setSending(false);
    if (done)
        done(failure);
}

void ErrorReportCenter::setSending(bool sending)
{
    isSending_ = sending;
    Q_EMIT isSendingChanged();
}

QString ErrorReportCenter::latestCrashReportSection() const
{
    const QDir reports(Platform::paths().inHome(QStringLiteral("Library/Logs/DiagnosticReports")));
    if (!reports.exists())
        return {};
    const QDateTime oldest = dependencies_.now().addSecs(-kCrashReportMaxAgeSeconds);
    QFileInfoList candidates;
    for (const QFileInfo& entry :
        reports.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QDateTime modified = entry.lastModified();
        // A FIFO or device under a report's name is no report, and must not hide the newest.
        if (entry.fileName().startsWith(QStringLiteral("Zorbelin")) && entry.suffix() == u"ips"
            && entry.isFile() && modified.isValid() && modified > oldest)
            candidates.append(entry);
    }
    if (candidates.isEmpty())
        return {};
    const QFileInfo newest = *std::max_element(candidates.cbegin(), candidates.cend(),
        [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() < b.lastModified(); });
    // Only the start of a report is sent, so a longer one is read no further.
    const QByteArray path = QFile::encodeName(newest.filePath());
    const Platform::Descriptor file = Platform::FileSystem::openRegularFile(path);
    QByteArray start(kCrashReportMaxBytes, Qt::Uninitialized);
    const qint64 got
        = file ? ContentReader::readFull(file.get(), start.data(), start.size(), path) : -1;
    if (got < 0)
        return {};
    start.truncate(qsizetype(got));
    return QStringLiteral("\n\n=== Raport awarii macOS: ") + newest.fileName()
        + QStringLiteral(" ===\n") + QString::fromUtf8(start);
}

std::optional<QString> ErrorReportCenter::saveDiagnosticsToDesktop(
    const ErrorReportRequest& request, const QString& userDescription) const
{
    // The file stands in for the report: what the user typed travels with the diagnostics.
    QStringList lines = reportLines(request);
    lines << QStringLiteral("=== Zgłoszenie ===")
          << reportText(request, userDescription.trimmed()).split(u'\n');
    QString folder = Platform::paths().desktop();
    if (folder.isEmpty())
        folder = Platform::paths().home();
    const QString path = QDir(folder).filePath(QStringLiteral("Zorbelin-dziennik.txt"));
    // The Desktop takes anyone's entries: a link or a FIFO at the name is refused, never
    // written through. The sheet shows no failure; the log tells it.
    if (const auto failure
        = Platform::FileSystem::writeOwnFile(path, logger_.diagnosticsBundle(lines).toUtf8())) {
        logger_.write(QStringLiteral("ERROR"), QStringLiteral("report"), *failure);
        return std::nullopt;
    }
    return path;
}
