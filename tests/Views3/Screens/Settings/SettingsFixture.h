#pragma once

#include "App/AppState.h"
#include "App/UpdateInstaller.h"
#include "DesignSystem3/Overlays/OV3ToastCenter.h"
#include "Services/Core/CleanupJournal.h"
#include "Services/Core/ErrorReportCenter.h"
#include "Views3/Screens/Settings/SettingsScreenState.h"
#include "support/FakeHttpTransport.h"
#include "support/FakeLoginItem.h"
#include "support/FakePaths.h"
#include "support/MacHomeBuilder.h"
#include "support/ManualScheduler.h"
#include "support/ShellHarness.h"
#include "support/ShownToasts.h"
#include "support/TemporaryFolder.h"
#include "support/TestFiles.h"
#include "support/UndosEnded.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// What the settings screen stands on, faked: the application state of a shell harness whose
// update checks the test answers, an update installer over a transport that waits for the
// test, a journal in a folder of its own with real files in a Trash, the error-report centre,
// a toast centre on a manual scheduler and a login item whose answers the test sets.
class SettingsFixture : public ::testing::Test
{
protected:
    SettingsFixture()
    {
        http->deferred = true;
        mac.paths()->temporaryFolder = mac.folder(QStringLiteral("/private/tmp"));
        // The start-up heartbeat and its check are not this screen's.
        while (shell.pendingPings() > 0)
            shell.replyToPing();
        QCoreApplication::processEvents();
    }

    SettingsScreenState::Services services()
    {
        SettingsScreenState::Services s;
        s.app = app.get();
        s.toasts = &toasts;
        s.installer = &installer;
        s.journal = &journal;
        s.reports = &reports;
        s.logger = &shell.logger();
        return s;
    }

    // A cleanup of `module` whose items lie in the Trash until a test removes them.
    // `counted` is what the entry counts, its items when absent.
    CleanupEntry cleanup(const QString& module, int items, qint64 bytes, const QDateTime& date,
        std::optional<qint64> counted = std::nullopt)
    {
        CleanupEntry entry;
        entry.id = QUuid::createUuid();
        entry.date = date;
        entry.module = module;
        entry.bytes = bytes;
        entry.count = counted.value_or(items);
        for (int i = 0; i < items; ++i) {
            const QString name = entry.id.toString(QUuid::WithoutBraces) + QString::number(i);
            const QString trashed = QDir(trash.path()).filePath(name);
            TestFiles::write(trashed, "x");
            entry.moved.append({ QDir(home.path()).filePath(name), trashed });
        }
        journal.append(entry);
        return entry;
    }

    void answerPendingChecks()
    {
        while (shell.pendingChecks() > 0)
            shell.replyNoUpdate();
    }

    ShellHarness shell;
    std::unique_ptr<AppState> app = shell.makeState();
    MacHomeBuilder mac;
    Platform::ScopedSeam<Platform::Paths> pathsSeam { mac.paths() };
    std::shared_ptr<FakeHttpTransport> http = std::make_shared<FakeHttpTransport>();
    Platform::ScopedSeam<Platform::HttpTransport> httpSeam { http };
    std::shared_ptr<FakeLoginItem> login = std::make_shared<FakeLoginItem>();
    Platform::ScopedSeam<Platform::LoginItem> loginSeam { login };
    UpdateInstaller installer { shell.logger() };
    TemporaryFolder journalFolder;
    TemporaryFolder home;
    TemporaryFolder trash;
    CleanupJournal journal { journalFolder.path() };
    ErrorReportCenter reports { shell.logger(), ErrorReportCenter::Dependencies {} };
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    OV3ToastCenter toasts { scheduler };
};
