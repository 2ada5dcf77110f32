#pragma once

#include "App/AppState.h"
#include "App/MainWindowState.h"
#include "Platform/Seam.h"
#include "Services/Core/ErrorReportCenter.h"
#include "Services/SmartCare/SmartCareOrchestrator.h"
#include "TileFixtures.h"
#include "Views3/MainWindow3.h"
#include "support/FakeAccessibility.h"
#include "support/ShellHarness.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

// The main window on the shell harness, whose one-click check answers only when the test
// gives a tile. Motions jump to their end, so pictures show settled frames.
class SmartCareWindowFixture : public ::testing::Test
{
protected:
    SmartCareWindowFixture()
        : motion(accessibility)
    {
        accessibility->reduce = true;
        shell.completeOnboarding();
        shell.settings->setValue(WhatsNewService::lastSeenKey, QStringLiteral("2.1.9"));
        shell.gate->state = FakePrivacyGate::State::granted;
        shell.setDisk(1'000'000'000'000, 500'000'000'000);
    }

    ~SmartCareWindowFixture() override
    {
        window.reset();
        shell.smartCare.releaseAll();
        QCoreApplication::processEvents();
    }

    void open(const QSize& size = QSize(1280, 860))
    {
        app = shell.makeState();
        window = std::make_unique<MainWindow3>(*app, reports);
        window->resize(size);
        window->show();
        settle();
    }

    // A screen made by the window shows through the event queue, and then reacts to being
    // shown through it as well.
    static void settle()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }

    void go(OV3Screen screen)
    {
        app->go(screen);
        settle();
    }

    SmartCareOrchestrator& orchestrator() const { return window->state().orchestrator(); }

    template <typename Screen> Screen* screen() const
    {
        return qobject_cast<Screen*>(window->currentScreen());
    }

    // Answers each tile's scan and waits until the orchestrator shows them beside those it
    // already had.
    void answer(std::initializer_list<TileSpec> tiles)
    {
        const auto finished = [&] {
            int done = 0;
            for (const auto& tile : orchestrator().result().tiles)
                done += tile.status != TileStatus::scanning;
            return done;
        };
        const int expected = finished() + int(tiles.size());
        for (const auto& spec : tiles)
            shell.smartCare.answer(makeTile(spec));
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished() >= expected; }, 60000));
        settle();
    }

    // A whole run's answers: junk to clean, a healthy disk, nothing else to report.
    void answerHealthyRun(std::optional<bool> diskWarning = false, int agents = 0)
    {
        answer({ { SmartCareCategory::smieci, TileStatus::ready, 1'800'000'000, 320 },
            { SmartCareCategory::prywatnosc, TileStatus::ready, 42'000'000, 3, 120 },
            { SmartCareCategory::autostart, TileStatus::ready, {}, 4, agents, {},
                agents ? QStringList { QStringLiteral("Dropbox"), QStringLiteral("Zoom") }
                       : QStringList {} },
            { SmartCareCategory::kondycjaDysku, TileStatus::ready, {}, 1, {}, diskWarning },
            { SmartCareCategory::analizaMiejsca, TileStatus::ready, 500'000'000'000, 50 } });
        ASSERT_TRUE(QTest::qWaitFor([&] { return !orchestrator().result().isScanning; }, 60000));
        settle();
    }

    std::shared_ptr<FakeAccessibility> accessibility = std::make_shared<FakeAccessibility>();
    Platform::ScopedSeam<Platform::Accessibility> motion;
    ShellHarness shell;
    ErrorReportCenter reports { shell.logger(), ErrorReportCenter::Dependencies {} };
    std::unique_ptr<AppState> app;
    std::unique_ptr<MainWindow3> window;
};
