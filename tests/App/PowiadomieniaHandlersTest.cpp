/*
 * Clicks notifications through the shared delegate and reads what follows as one ordered list of
 * words. The recording activation and the two signal handlers in the fixture append to that same
 * list, so a single comparison proves both what happened and in which order. Tests that open a
 * sheet first clear the list before they click, so that only the click's own effects are compared.
 */
#include "App/PowiadomieniaHandlers.h"

#include "App/AppState.h"
#include "Services/Core/ApplicationActivation.h"
#include "Services/Updates/DelegatPowiadomien.h"
#include "Services/Updates/NotificationClickHandler.h"
#include "support/ShellHarness.h"

#include <gtest/gtest.h>

namespace
{

class RecordingActivation : public ApplicationActivation
{
public:
    explicit RecordingActivation(QStringList& calls)
        : calls_(calls)
    {
    }
    void activate() override { calls_ << QStringLiteral("activate"); }

private:
    QStringList& calls_;
};

// A click goes through the delegate as the notification service delivers it: the window is
// brought forward first, then the state installed for this window reacts.
class PowiadomieniaHandlersTest : public ::testing::Test
{
protected:
    PowiadomieniaHandlersTest()
        : activationSeam(std::make_shared<RecordingActivation>(calls))
        , clickSeam(nullptr)
    {
        shell.completeOnboarding();
        app = shell.makeState();
        // Reads the state when the signal arrives, so closing one sheet and opening another gives
        // two entries, "no sheet" and then the new one.
        QObject::connect(app.get(), &AppState::activeSheetChanged, [this] {
            calls << (app->activeSheet() ? QStringLiteral("sheet ") + rawSheet()
                                         : QStringLiteral("no sheet"));
        });
        QObject::connect(app.get(), &AppState::screenChanged,
            [this] { calls << QStringLiteral("screen ") + OV3Screens::rawValue(app->screen3()); });
        PowiadomieniaHandlers::install(*app);
    }

    // Dereferences the active sheet, so it may be called only while a sheet is open; the handler
    // above checks that first.
    QString rawSheet() const
    {
        return *app->activeSheet() == ActiveSheet::update ? QStringLiteral("update")
                                                          : QStringLiteral("other");
    }

    // Declared first, so destroyed last: the activation holds a reference to it and the state's
    // signal handlers write to it.
    QStringList calls;
    Platform::ScopedSeam<ApplicationActivation> activationSeam;
    Platform::ScopedSeam<NotificationClickHandler> clickSeam;
    ShellHarness shell;
    std::unique_ptr<AppState> app;
};

TEST_F(PowiadomieniaHandlersTest, UpdateClickReplacesAnySheetWithTheOfferedUpdate)
{
    app->setActiveSheet(ActiveSheet::whatsNew); // keeps the offer waiting
    app->checkForUpdates();
    shell.replyUpdate(QStringLiteral("2.2"));
    ASSERT_TRUE(app->pendingUpdateSheet());
    calls.clear();

    DelegatPowiadomien::shared().kliknietoAktualizacje();
    EXPECT_EQ(calls, (QStringList { "activate", "no sheet", "sheet update" }));
    EXPECT_FALSE(app->pendingUpdateSheet());
    EXPECT_EQ(
        shell.settings->stringValue(UpdateChecker::autoShownUpdateKey), QStringLiteral("2.2"));
}

TEST_F(PowiadomieniaHandlersTest, UpdateClickWithoutAnOfferOnlyBringsTheWindowForward)
{
    app->setActiveSheet(ActiveSheet::whatsNew);
    calls.clear();
    DelegatPowiadomien::shared().kliknietoAktualizacje();
    // A single entry also proves that the open sheet was not closed and reopened on the way.
    EXPECT_EQ(calls, QStringList { "activate" });
    EXPECT_EQ(app->activeSheet(), ActiveSheet::whatsNew);
}

TEST_F(PowiadomieniaHandlersTest, StateClickClosesAnySheetAndShowsTheJunkScreen)
{
    app->setActiveSheet(ActiveSheet::whatsNew);
    calls.clear();
    DelegatPowiadomien::shared().kliknietoStan(PowiadomieniaStanu::Rodzaj::porzadki);
    EXPECT_EQ(calls, (QStringList { "activate", "no sheet", "screen junk" }));
    EXPECT_EQ(app->previousScreen(), OV3Screen::welcome);
}

TEST_F(PowiadomieniaHandlersTest, ClicksAfterTheStateIsGoneOnlyBringTheWindowForward)
{
    // The delegate is shared and outlives the state. No sheet was opened here, so the list is
    // still empty and needs no clearing.
    app.reset();
    DelegatPowiadomien::shared().kliknietoAktualizacje();
    DelegatPowiadomien::shared().kliknietoStan(PowiadomieniaStanu::Rodzaj::porzadki);
    EXPECT_EQ(calls, (QStringList { "activate", "activate" }));
}

} // namespace
