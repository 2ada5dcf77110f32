#pragma once

#include "Models/ErrorReportRequest.h"
#include "Services/Core/HubResponse.h"

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class AppLogger;

// Turns problems into report proposals and sends reports. A crash of the previous run and
// the user's own request become the pending report, for which the main window opens the
// bug-report sheet; an error during the run only raises a hint, at most once per 600 s.
// Main thread only.
class ErrorReportCenter : public QObject
{
    Q_OBJECT
public:
    // Sends one report to the web service (HubClient::reportBug in the application).
    using Sender = std::function<QFuture<HubResponse>(
        const QString& message, const QString& email, const QString& logs)>;

    struct Dependencies {
        Sender send;
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
    };

    static ErrorReportCenter& shared();

    ErrorReportCenter(AppLogger& logger, Dependencies dependencies, QObject* parent = nullptr);

    // Installs the crash sentinel, listens to the log's errors and turns the marker of a
    // crashed previous run into the pending report. Once, after launching.
    void start();

    const std::optional<ErrorReportRequest>& pending() const { return pending_; }
    // The settings screen sets a request of the user; the sheet sets none when it closes.
    void setPending(const std::optional<ErrorReportRequest>& request);
    const std::optional<ErrorReportRequest>& runtimeHint() const { return runtimeHint_; }
    bool isSending() const { return isSending_; }
    const std::optional<QString>& lastReportID() const { return lastReportID_; }
    // The last 20 error entries of the log, oldest first, each "[category] message".
    const QStringList& recentErrors() const { return recentErrors_; }

    // The toast's action: the hint becomes the pending report.
    void openPendingFromHint();

    // Sends the report with diagnostics; done gets none on success, else the message to
    // show. The description and address are sent as the user typed them.
    void send(const ErrorReportRequest& request, const QString& userDescription,
        const QString& email, std::function<void(std::optional<QString>)> done);

    // Writes the diagnostics to "Zorbelin-dziennik.txt" on the Desktop, with the report as
    // it would be sent (the user's description first), for mailing it instead; none on
    // failure.
    std::optional<QString> saveDiagnosticsToDesktop(
        const ErrorReportRequest& request, const QString& userDescription) const;

Q_SIGNALS:
    void pendingChanged();
    void runtimeHintChanged();
    void isSendingChanged();
    void lastReportIDChanged();

private:
    void noteRuntimeError(const QString& message, const QString& category);
    // The lines the diagnostics carry besides the machine's and the log's.
    QStringList reportLines(const ErrorReportRequest& request) const;
    QString reportText(const ErrorReportRequest& request, const QString& userDescription) const;
    QString latestCrashReportSection() const;
    void setSending(bool sending);
    void finishSending(
        const HubResponse& reply, const std::function<void(std::optional<QString>)>& done);

    AppLogger& logger_;
    Dependencies dependencies_;
    std::optional<ErrorReportRequest> pending_;
    std::optional<ErrorReportRequest> runtimeHint_;
    bool isSending_ = false;
    std::optional<QString> lastReportID_;
    std::optional<QDateTime> lastRuntimeHint_;
    QStringList recentErrors_;
    bool started_ = false;
};
