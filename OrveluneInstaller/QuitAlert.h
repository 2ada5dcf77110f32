#pragma once

class QWidget;

// Asks the user whether the running application may be closed for the installation.
class QuitAlert
{
public:
    virtual ~QuitAlert() = default;
    // True for "Zamknij i zainstaluj"; any other answer is false.
    virtual bool confirm() = 0;
};

class MessageBoxQuitAlert : public QuitAlert
{
public:
    explicit MessageBoxQuitAlert(QWidget* parent = nullptr);
    bool confirm() override;

private:
    QWidget* parent_;
};
