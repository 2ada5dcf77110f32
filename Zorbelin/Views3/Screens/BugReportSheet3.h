#pragma once

#include "Models/BugReportState.h"

#include <QWidget>

#include <functional>

class BugReportNotice3;
class BugReportTile3;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The sheet in which the user sends an error report, or, when sending fails, saves the
// diagnostics on the Desktop to mail them instead. Every outcome shows inside the sheet.
class BugReportSheet3 : public QWidget
{
    Q_OBJECT
public:
    BugReportSheet3(const ErrorReportRequest& request, ErrorReportCenter& reports,
        std::function<void()> onClose, QWidget* parent = nullptr);

    BugReportState& state() { return state_; }
    QPlainTextEdit* descriptionEditor() const { return description_; }
    QLineEdit* emailField() const { return email_; }
    QAbstractButton* sendButton() const { return send_; }
    QAbstractButton* saveButton() const { return save_; }
    QAbstractButton* laterButton() const { return later_; }
    QAbstractButton* closeButton() const { return close_; }
    QWidget* summaryBox() const { return summary_; }
    QWidget* failureBox() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    BugReportState state_;
    std::function<void()> onClose_;
    BugReportTile3* tile_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* message_ = nullptr;
    QWidget* form_ = nullptr;
    QWidget* summary_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    QLineEdit* email_ = nullptr;
    BugReportNotice3* failure_ = nullptr;
    QAbstractButton* save_ = nullptr;
    QAbstractButton* later_ = nullptr;
    QAbstractButton* send_ = nullptr;
    QAbstractButton* close_ = nullptr;
};
