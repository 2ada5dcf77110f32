#pragma once

#include <QProcess>
#include <QRect>
#include <QString>

#include <memory>

// The real program as a child on the test's X server, under its window manager and beside
// its tray, with the test's home: what a user gets who starts it from the desktop.
class DesktopProgram
{
public:
    // The settings a user has after the onboarding and this version's notes, plus `extra`
    // lines of the settings file ("key=value").
    static void writeSettings(const QStringList& extra = {});

    DesktopProgram();
    ~DesktopProgram();

    bool start();
    qint64 pid() const { return process_ ? process_->processId() : 0; }
    QProcess& process() { return *process_; }

    // The X id of its main window once the window manager has mapped it; empty when none
    // came within a minute.
    QString waitForMainWindow();
    // Polls `done` until it holds or the deadline passes, letting the test's own events run.
    static bool waitUntil(const std::function<bool()>& done, int milliseconds = 30000);

    // Sends SIGTERM and waits for the end; false when it still runs after 30 s (it is then
    // killed).
    bool terminate();

private:
    std::unique_ptr<QProcess> process_;
};
