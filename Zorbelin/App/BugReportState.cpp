/*
 * Works out what the bug-report sheet shows from the request it was opened with, the outcome of
 * its own last send, and the centre's sending flag and report number. None of the texts or phases
 * is stored, so a view rereads them after changed(). send() drops the old failure, hands the texts
 * to the centre and later records either a failure or the sent flag, which then overrides the
 * rest.
 */
#include "App/BugReportState.h"

#include "Platform/Workspace.h"
#include "Services/Core/ErrorReportCenter.h"
#include "Services/Core/WorkspaceOpening.h"

#include <QPointer>

QString BugReportState::supportEmail()
{
    return QStringLiteral(ZORBELIN_SUPPORT_EMAIL);
}

QString BugReportState::exampleEmail()
{
    return QStringLiteral("jan.kowalski@example.com");
}

BugReportState::BugReportState(
    ErrorReportRequest request, ErrorReportCenter& reports, QObject* parent)
    : QObject(parent)
    , request_(std::move(request))
    , reports_(reports)
{
    // Another sheet's send alters phase(), canSend() and the button title here without touching
    // this object, so the centre's signals have to be passed on as its own.
    connect(&reports_, &ErrorReportCenter::isSendingChanged, this, &BugReportState::changed);
    connect(&reports_, &ErrorReportCenter::lastReportIDChanged, this, &BugReportState::changed);
}

BugReportState::Phase BugReportState::phase() const
{
    // The order decides: a sent report keeps its thanks while another sheet is sending, and a
    // sheet with an old failure shows sending until the centre is idle, then failed again.
    if (sent_)
        return Phase::sent;
    if (reports_.isSending())
        return Phase::sending;
    return errorMessage_ ? Phase::failed : Phase::editing;
}

QString BugReportState::title() const
{
    if (sent_)
        return QStringLiteral("Dziękujemy, zgłoszenie wysłane");
    switch (request_.source) {
    case ErrorReportRequest::Source::crash:
        return QStringLiteral("Zorbelin niespodziewanie się zamknął");
    case ErrorReportRequest::Source::runtime:
        return QStringLiteral("Zorbelin napotkał błąd");
    case ErrorReportRequest::Source::manual:
        break;
    }
    return QStringLiteral("Zgłoś błąd");
}

QString BugReportState::message() const
{
    if (sent_)
        return sentMessage();
    switch (request_.source) {
    case ErrorReportRequest::Source::crash:
        return QStringLiteral(
            "Przy poprzednim uruchomieniu coś poszło nie tak. Zgłoszenie pomoże nam to naprawić.");
    case ErrorReportRequest::Source::runtime:
        return QStringLiteral(
            "Coś nie zadziałało tak, jak powinno. Zgłoszenie pomoże nam to naprawić.");
    case ErrorReportRequest::Source::manual:
        break;
    }
    return QStringLiteral("Opisz, co się stało. Do zgłoszenia dołączymy dziennik aplikacji.");
}

QString BugReportState::sentMessage() const
{
    const QString answer = QStringLiteral("Jeśli podałeś e-mail, odpiszemy.");
    // The number is read from the centre on each call; without one only the sentence about the
    // reply is shown.
    if (const auto& id = reports_.lastReportID())
        return QStringLiteral("Numer zgłoszenia: ") + *id + QStringLiteral(". ") + answer;
    return answer;
}

QString BugReportState::failureText() const
{
    return errorMessage_.value_or(QString())
        + QStringLiteral(" Możesz zapisać dziennik na Biurku i wysłać go e-mailem na ")
        + supportEmail() + QLatin1Char('.');
}

QString BugReportState::sendButtonTitle() const
{
    return reports_.isSending() ? QStringLiteral("Wysyłam…") : QStringLiteral("Zgłoś błąd");
}

void BugReportState::setEmail(const QString& text)
{
    // No changed() here: nothing derived depends on the typed address, so typing causes no
    // refresh.
    email_ = text;
}

bool BugReportState::canSend() const
{
    // The address goes as typed, malformed or not: the service, not the sheet, judges it.
    return !sent_ && !reports_.isSending();
}

QString BugReportState::emailPlaceholder() const
{
    return QStringLiteral("np. ") + exampleEmail();
}

void BugReportState::send()
{
    if (!canSend())
        return;
    // Cleared before the signal, so listeners no longer find the failed phase or the save button.
    errorMessage_.reset();
    Q_EMIT changed();
    // The answer may come after the sheet is gone; only the centre's own state changes then.
    QPointer<BugReportState> self(this);
    reports_.send(
        request_, description_.trimmed(), email_.trimmed(), [self](std::optional<QString> failure) {
            if (!self)
                return;
            // A value means the send failed and holds the text to show; an empty optional means
            // success. errorMessage_ was already cleared, so both are never set together.
            if (failure)
                self->errorMessage_ = failure;
            else
                self->sent_ = true;
            Q_EMIT self->changed();
        });
}

void BugReportState::saveDiagnostics()
{
    // Leaves the phase and the failure as they are, so the sheet still offers another send or
    // save.
    if (const auto saved = reports_.saveDiagnosticsToDesktop(request_, description_))
        WorkspaceOpening::revealFile(Platform::workspace(), *saved);
}
