#pragma once

#include <QWidget>

#include <functional>

// The disk-access gate of the scanning screens: a card that says some places wait for the
// user's consent and offers to unlock them. The host screen decides when it shows and what
// the button does (normally: set AppState::activeSheet to fdaWarning).
class FDABanner : public QWidget
{
    Q_OBJECT
public:
    FDABanner(
        const QString& message, std::function<void()> onGrantAccess, QWidget* parent = nullptr);

    QString message() const { return message_; }
    QWidget* grantButton() const { return grant_; }

private:
    QString message_;
    QWidget* grant_ = nullptr;
};
