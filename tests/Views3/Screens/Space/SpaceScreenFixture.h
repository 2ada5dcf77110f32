#pragma once

#include "App/AppState.h"
#include "App/SpaceScanStore.h"
#include "Models/ScanState.h"
#include "Services/Core/ScanLogger.h"
#include "Views3/Screens/Space/SpaceScreenModel.h"
#include "support/FakeFileDialogs.h"
#include "support/MacHomeBuilder.h"
#include "support/ShellHarness.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSignalSpy>

#include <gtest/gtest.h>

// A fake Mac whose whole disk is a generated folder, the application state with a fake
// privacy gate and log, and the screen's model on top, with the panels answered by the test.
class SpaceScreenFixture : public ::testing::Test
{
protected:
    // The scan log settles on the test program's own data folder, never on one fake Mac.
    static void SetUpTestSuite() { ScanLogger::shared(); }

    SpaceScreenFixture()
    {
        disk->root = mac.folder(QStringLiteral("/disk"));
        mac.fileOfSize(QStringLiteral("/disk/Users/tester/movie.mov"), 40000);
        mac.fileOfSize(QStringLiteral("/disk/Users/tester/notes.txt"), 3000);
        mac.fileOfSize(QStringLiteral("/disk/Applications/App.zip"), 20000);
        model = makeModel();
    }

    ~SpaceScreenFixture() override
    {
        // A scan still winding down must not outlive the state it writes into.
        if (scanState().isScanning() || running > 0)
            finishRunningScans();
    }

    // The real services but for the disk figures, the usage event and the
    // report, which the test answers and counts.
    SpaceScreenModel::Services services()
    {
        SpaceScreenModel::Services services = SpaceScreenModel::Services::defaults();
        services.scan.readDisk = [this] { return diskFigures; };
        services.scan.logEvent = {};
        services.exportReport = [this] {
            ++exports;
            if (exportAction)
                exportAction();
        };
        return services;
    }

    // Counts the scans of this model that have returned.
    void watch(SpaceScreenModel& scans)
    {
        QObject::connect(&scans, &SpaceScreenModel::scanReturned, [this] { --running; });
    }

    std::unique_ptr<SpaceScreenModel> makeModel()
    {
        auto made = std::make_unique<SpaceScreenModel>(*app, services());
        watch(*made);
        return made;
    }

    ScanState& scanState() { return app->spaceScan().state(); }

    void start(SpaceScreenModel& on)
    {
        ++running;
        on.startScan();
    }

    // Runs the event loop until every scan started through start() has returned.
    void finishRunningScans()
    {
        while (running > 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        QCoreApplication::processEvents();
    }

    void scanWholeDisk()
    {
        model->setScanScope(SpaceScanScope::wholeDisk);
        start(*model);
        finishRunningScans();
    }

    QStringList spaceLog() { return shell.logLines(QStringLiteral("space")); }

    MacHomeBuilder mac;
    Platform::ScopedSeam<Platform::Paths> paths { mac.paths() };
    ShellHarness shell;
    std::shared_ptr<FakeWholeDisk> disk = shell.wholeDisk;
    std::unique_ptr<AppState> app = shell.makeState();
    DiskSpaceInfo diskFigures { 0, 0, 0 };
    std::shared_ptr<FakeFileDialogs> dialogs = std::make_shared<FakeFileDialogs>();
    Platform::ScopedSeam<Platform::FileDialogs> dialogsSeam { dialogs };
    int running = 0;
    int exports = 0;
    // What the report action runs besides being counted.
    std::function<void()> exportAction;
    std::unique_ptr<SpaceScreenModel> model;
};
