#pragma once

#include "Models/ErrorReportRequest.h"

#include <QObject>
#include <QString>

#include <optional>

class ErrorReportCenter;

// What the bug-report sheet shows and does for one presentation: the texts the user types,
// the failure of the last send and whether the report went out. The sending itself and its
// busy flag belong to the error-report centre, so a report keeps going when the sheet is
// closed, and another sheet's report blocks this one's button too. Main thread only.
class BugReportState : public QObject
{
    Q_OBJECT
public:
    enum class Phase {
        editing,
        sending,
        failed,
        sent,
    };

    // The build's own addresses: where failed reports can be mailed, and the example in
    // the address field.
    static QString supportEmail();
    static QString exampleEmail();

    BugReportState(
        ErrorReportRequest request, ErrorReportCenter& reports, QObject* parent = nullptr);

    const ErrorReportRequest& request() const { return request_; }
    Phase phase() const;

    QString description() const { return description_; }
    void setDescription(const QString& text) { description_ = text; }
    QString email() const { return email_; }
    void setEmail(const QString& text);
    const std::optional<QString>& errorMessage() const { return errorMessage_; }
    bool isSent() const { return sent_; }

    QString title() const;
    QString message() const;
    // The header tile: the green check once sent, the amber bubble before.
    bool showsSuccessTile() const { return sent_; }
    bool showsSummary() const { return !sent_ && !request_.summary.isEmpty(); }
    bool showsForm() const { return !sent_; }
    bool showsSaveButton() const { return !sent_ && errorMessage_.has_value(); }
    // The failure box's message: the centre's text and the way out by e-mail.
    QString failureText() const;
    QString sendButtonTitle() const;
    bool canSend() const;
    QString emailPlaceholder() const;

    // Sends the trimmed texts through the centre; the failure of an earlier attempt goes at
    // once. Does nothing while any report is being sent.
    void send();
    // Writes the diagnostics to the Desktop and shows the file in the file manager; a failed
    // write shows nothing.
    void saveDiagnostics();

Q_SIGNALS:
    void changed();

private:
    QString sentMessage() const;

    ErrorReportRequest request_;
    ErrorReportCenter& reports_;
    QString description_;
    QString email_;
    std::optional<QString> errorMessage_;
    bool sent_ = false;
};
