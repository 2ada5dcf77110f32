/*
 * Runs the built program as a child process for the desktop tests and ends it again. A test writes
 * the settings first, then calls start and waitForMainWindow, which looks through XDesktop for a
 * large enough window owned by the child's process id. terminate asks the child to quit and
 * reports whether it did so by itself.
 */
#include "DesktopProgram.h"

#include "XDesktop.h"
#include "support/BuildFolders.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

// Replaces the whole file, so nothing an earlier run noted in it carries over into the next start.
void DesktopProgram::writeSettings(const QStringList& extra)
{
    const QString folder = TestEnvironment::home() + QStringLiteral("/.config/Orvelune");
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/Zorbelin.ini"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QStringList lines { QStringLiteral("[General]"),
        QStringLiteral("orvelune.hasCompletedOnboarding=true"),
        QStringLiteral("orvelune.onboardingVersion=3"),
        QStringLiteral("orvelune.lastSeenWhatsNewVersion=2.1.9") };
    lines << extra;
    file.write(lines.join(QLatin1Char('\n')).toUtf8() + "\n");
}

DesktopProgram::DesktopProgram() = default;

// A test that stops at a failed assertion leaves the child running, so it is killed and waited for
// here before its QProcess goes.
DesktopProgram::~DesktopProgram()
{
    if (process_ && process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(10000);
    }
}

bool DesktopProgram::start()
{
    process_ = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The test's own X server, and no session bus: nothing reaches the user's desktop.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    process_->setProcessEnvironment(environment);
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_->start(BuildFolders::program() + QStringLiteral("/Zorbelin"), {});
    return process_->waitForStarted(20000);
}

// The condition is tested before the deadline on each pass, so one that already holds succeeds
// even with 0 ms, and one that came true during the last pause still counts.
bool DesktopProgram::waitUntil(const std::function<bool()>& done, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(50);
    }
    return true;
}

QString DesktopProgram::waitForMainWindow()
{
    QString found;
    waitUntil(
        [&] {
            // A child that has ended can map no window, so the wait stops at once and the id stays
            // empty, as after a timeout.
            if (!process_ || process_->state() != QProcess::Running)
                return true;
            for (const QString& id : XDesktop::visibleWindowsOf(pid())) {
                // The main window is the one of a window's size; the tray icon's is small.
                if (XDesktop::geometry(id).width() >= 600) {
                    found = id;
                    return true;
                }
            }
            return false;
        },
        60000);
    return found;
}

bool DesktopProgram::terminate()
{
    process_->terminate();
    if (process_->waitForFinished(30000))
        return true;
    process_->kill();
    process_->waitForFinished(10000);
    return false;
}
