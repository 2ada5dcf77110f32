#pragma once

#include "Services/Core/AppLogger.h"
#include "Services/Startup/StartupOwnerResolver.h"
#include "Views3/Screens/Startup/AutoScreenState.h"
#include "support/LoggedLines.h"

#include "Services/Startup/StartupFixture.h"

#include <QCoreApplication>
#include <QMutex>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <memory>

#include <unistd.h>

// The startup-items screen over the real listing and switching on a fake Mac: launchd's
// overrides are kept by a fake launchctl that switches jobs as asked, the administrator's
// script runner answers as the test says, and the owners come from a resolver on the fake
// /Applications.
class AutoScreenFixture : public StartupFixture
{
protected:
    static constexpr int kWaitMs = 20000;

    QTemporaryDir folder;
    AppLogger logger { folder.path() };
    QThreadPool pool;
    std::unique_ptr<StartupOwnerResolver> owners;

    // Labels switched off, per launchd domain ("gui/<uid>" or "system").
    QMutex launchdLock;
    QHash<QString, QSet<QString>> disabled;

    AutoScreenFixture()
    {
        pool.setMaxThreadCount(2);
        runner->addRule([this](const FakeProcessRunner::Call& call) { return launchctl(call); });
    }
    void SetUp() override { owners = std::make_unique<StartupOwnerResolver>(*mac.paths()); }
    void TearDown() override
    {
        pool.waitForDone();
        QCoreApplication::processEvents();
    }

    static QString gui() { return QStringLiteral("gui/") + QString::number(::getuid()); }

    AutoScreenState::Services services()
    {
        AutoScreenState::Services s;
        s.owners = owners.get();
        s.ownerPool = &pool;
        s.logger = &logger;
        return s;
    }

    QStringList logLines() { return loggedLines(logger); }

    bool waitUntil(const std::function<bool()>& done) { return QTest::qWaitFor(done, kWaitMs); }
    bool listingEnds(const AutoScreenState& state)
    {
        return waitUntil([&state] { return !state.scanning(); });
    }

    // A job whose program lies in a bundle of the fake /Applications, which owns it. The
    // bundle carries its maker's own identifier: the resolver gives a job with no program of
    // its own to any application of the same vendor, so an identifier under a vendor the
    // other jobs use would claim them too.
    QString ownedAgent(const QString& label, const QString& bundle, const QString& bundleID)
    {
        const QString program = QStringLiteral("/Applications/") + bundle
            + QStringLiteral(".app/Contents/MacOS/") + bundle;
        mac.appBundle(QStringLiteral("/Applications/") + bundle + QStringLiteral(".app"),
            Platform::PlistValue::dictionary(
                { { "CFBundleIdentifier", Platform::PlistValue::string(bundleID) } }));
        mac.file(program,
            QByteArray("\x7f"
                       "ELF"));
        return mac.userLaunchAgent(
            label + QStringLiteral(".plist"), { .label = label, .program = mac.system(program) });
    }

    // The home of the screenshots and flows: a known updater with its application, an agent
    // whose program is gone, a system agent and a daemon that runs from a hidden temporary
    // folder.
    void seedHome()
    {
        ownedAgent(QStringLiteral("com.dropbox.DropboxMacUpdate.agent"), QStringLiteral("Dropbox"),
            QStringLiteral("com.getdropbox.dropbox"));
        mac.userLaunchAgent(QStringLiteral("com.google.keystone.agent.plist"),
            { .label = QStringLiteral("com.google.keystone.agent"),
                .program = QStringLiteral("/Library/Google/GoogleSoftwareUpdate/Agent") });
        mac.systemLaunchAgent(QStringLiteral("com.example.helper.plist"),
            { .label = QStringLiteral("com.example.helper"),
                .program = QStringLiteral("/bin/true") });
        mac.launchDaemon(QStringLiteral("com.example.daemon.plist"),
            { .label = QStringLiteral("com.example.daemon"),
                .program = QStringLiteral("/private/tmp/.cache/x7f3kq9zt"),
                .runAtLoad = true });
    }

private:
    std::optional<Platform::ProcessResult> launchctl(const FakeProcessRunner::Call& call)
    {
        if (call.program != QStringLiteral("/bin/launchctl") || call.arguments.size() < 2)
            return std::nullopt;
        QMutexLocker locker(&launchdLock);
        const QString verb = call.arguments[0];
        const QString target = call.arguments[1];
        if (verb == QStringLiteral("print-disabled")) {
            if (target != gui() && target != QStringLiteral("system"))
                return FakeProcessRunner::exited(113, "Bad request.\n");
            QByteArray text = "disabled services = {\n";
            for (const QString& label : disabled.value(target))
                text += "\t\"" + label.toUtf8() + "\" => true\n";
            text += "}\n";
            return FakeProcessRunner::exited(0, text);
        }
        const QString domain = target.section(u'/', 0, -2);
        const QString label = target.section(u'/', -1);
        if (verb == QStringLiteral("disable"))
            disabled[domain].insert(label);
        else if (verb == QStringLiteral("enable"))
            disabled[domain].remove(label);
        else if (verb == QStringLiteral("print"))
            return FakeProcessRunner::exited(113, {}, "Could not find service\n");
        return FakeProcessRunner::exited(0);
    }
};
