#pragma once

class QWidget;

// Asks the user whether the running application may be closed for the installation.
class QuitAlert
{
public:
    virtual ~QuitAlert() = default;
    // True for "Zamknij i zainstaluj"; any other answer is false. `sameVersion`: the copy
    // about to be installed is the version already there.
    virtual bool confirm(bool sameVersion) = 0;
};

class MessageBoxQuitAlert : public QuitAlert
{
public:
    explicit MessageBoxQuitAlert(QWidget* parent = nullptr);
    bool confirm(bool sameVersion) override;

private:
    QWidget* parent_;
};
