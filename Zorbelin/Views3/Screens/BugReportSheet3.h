#pragma once

#include "App/BugReportState.h"

#include <QWidget>

#include <functional>

class OV3Button;
class OV3Icon3D;
class OV3InfoBox;
class OV3TextBlock;
class QAbstractButton;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;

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
    // Under the address, while it is not one.
    OV3Button* sendButton() const { return send_; }
    OV3Button* saveButton() const { return save_; }
    OV3Button* laterButton() const { return later_; }
    OV3Button* closeButton() const { return close_; }
    OV3Icon3D* headerTile() const { return tile_; }
    OV3TextBlock* headerTitle() const { return title_; }
    OV3TextBlock* headerMessage() const { return message_; }
    QWidget* summaryBox() const { return summary_; }
    OV3InfoBox* failureBox() const { return failure_; }

    // The wrapped notices decide the height at the sheet's fixed width.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    BugReportState state_;
    std::function<void()> onClose_;
    OV3Icon3D* tile_ = nullptr;
    OV3TextBlock* title_ = nullptr;
    OV3TextBlock* message_ = nullptr;
    QWidget* form_ = nullptr;
    QScrollArea* formScroller_ = nullptr;
    QWidget* summary_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    QLineEdit* email_ = nullptr;
    OV3InfoBox* failure_ = nullptr;
    // Whether the failure notice was shown at the last refresh.
    bool failureShown_ = false;
    OV3Button* save_ = nullptr;
    OV3Button* later_ = nullptr;
    OV3Button* send_ = nullptr;
    OV3Button* close_ = nullptr;
};
