/*
 * Drives a bug report form's state through editing, sending, sent and failed, and checks the
 * Polish texts and visible parts at those stages. A state is built from a request and the
 * fixture's shared report centre; send() passes the report through that centre to the fake sender,
 * where it waits until the test calls accept() or refuse(). The phase is checked right after that
 * call, with no event loop in between. Saving diagnostics takes another path: it writes a file to
 * the fake Desktop and asks the fake workspace to reveal it.
 */
#include "App/BugReportState.h"

#include "Services/Core/AppLogger.h"
#include "support/FakeOpenFailureNotice.h"
#include "support/FakeReportSender.h"
#include "support/FakeWorkspace.h"
#include "support/MacHomeBuilder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace
{

using ReportPhase = BugReportState::Phase;
using Source = ErrorReportRequest::Source;

// A fake Mac with its Desktop, the log, a centre whose reports the test answers, and a
// workspace that records what it is asked to reveal.
class BugReportStateTest : public ::testing::Test
{
protected:
    // The body runs once all members below are built, so mac is ready. Saved diagnostics land in
    // this folder, and removing it is how a later test makes the write fail.
    BugReportStateTest() { mac.folder(QStringLiteral("Desktop")); }

    // Carries an error text, which gives the form a summary to show; requests made with empty
    // strings have none.
    ErrorReportRequest runtime
        = ErrorReportRequest::make(Source::runtime, QStringLiteral("Brak dostępu"), "space");

    // Declaration order matters from here down: paths and logger are built from mac, workspaceSeam
    // from workspace, and reports from logger and sender. Destruction runs in reverse, so reports
    // goes before the logger and sender it was given.
    MacHomeBuilder mac;
    Platform::ScopedSeam<Platform::Paths> paths { mac.paths() };
    std::shared_ptr<FakeWorkspace> workspace = std::make_shared<FakeWorkspace>();
    Platform::ScopedSeam<Platform::Workspace> workspaceSeam { workspace };
    AppLogger logger { mac.dataFolder() };
    FakeReportSender sender;
    ErrorReportCenter reports { logger, sender.dependencies() };
};

TEST_F(BugReportStateTest, HeaderFollowsTheSourceUntilTheReportIsSent)
{
    struct Case {
        Source source;
        const char* title;
        const char* message;
    };
    const Case cases[] = {
        { Source::crash, "Zorbelin niespodziewanie się zamknął",
            "Przy poprzednim uruchomieniu coś poszło nie tak. Zgłoszenie pomoże nam to naprawić." },
        { Source::runtime, "Zorbelin napotkał błąd",
            "Coś nie zadziałało tak, jak powinno. Zgłoszenie pomoże nam to naprawić." },
        { Source::manual, "Zgłoś błąd",
            "Opisz, co się stało. Do zgłoszenia dołączymy dziennik aplikacji." },
    };
    for (const Case& c : cases) {
        // Both texts are empty for all three sources, so even the crash and runtime forms have no
        // summary. The runtime request after the loop has a text and does show one: the text
        // decides, not the source.
        BugReportState state(ErrorReportRequest::make(c.source, QString(), QString()), reports);
        EXPECT_EQ(state.title(), QString::fromUtf8(c.title));
        EXPECT_EQ(state.message(), QString::fromUtf8(c.message));
        EXPECT_EQ(state.phase(), ReportPhase::editing);
        EXPECT_FALSE(state.showsSuccessTile());
        // A report the user starts by hand has no summary to show.
        EXPECT_FALSE(state.showsSummary());
    }
    BugReportState withSummary(runtime, reports);
    EXPECT_TRUE(withSummary.showsSummary());
    EXPECT_EQ(
        withSummary.emailPlaceholder(), QStringLiteral("np. ") + BugReportState::exampleEmail());
}

TEST_F(BugReportStateTest, SendsTrimmedTextsAndEndsSentWithTheReportNumber)
{
    BugReportState state(runtime, reports);
    state.setDescription(QStringLiteral("  \n\t "));
    state.setEmail(QStringLiteral("  ja@example.pl \n"));
    state.send();

    // An assertion rather than an expectation, since indexing an empty list below would be
    // undefined behaviour.
    ASSERT_EQ(sender.reports.size(), 1u);
    // Whitespace alone is no description; the centre says so in the report.
    EXPECT_TRUE(sender.reports[0].message.startsWith(QStringLiteral("(bez opisu użytkownika)")));
    EXPECT_EQ(sender.reports[0].email, QStringLiteral("ja@example.pl"));
    // Trimming applies to what is sent; the field keeps the user's text exactly as typed.
    EXPECT_EQ(state.description(), QStringLiteral("  \n\t "));
    EXPECT_EQ(state.phase(), ReportPhase::sending);
    EXPECT_EQ(state.sendButtonTitle(), QStringLiteral("Wysyłam…"));
    EXPECT_FALSE(state.canSend());
    state.send();
    EXPECT_EQ(sender.reports.size(), 1u) << "a second click while sending sends nothing";

    sender.accept(QStringLiteral("R-42"));
    EXPECT_EQ(state.phase(), ReportPhase::sent);
    EXPECT_TRUE(state.showsSuccessTile());
    EXPECT_FALSE(state.showsForm());
    // The same request showed a summary while editing, so it is the sent phase that hides it.
    EXPECT_FALSE(state.showsSummary());
    EXPECT_FALSE(state.showsSaveButton());
    EXPECT_EQ(state.title(), QStringLiteral("Dziękujemy, zgłoszenie wysłane"));
    EXPECT_EQ(state.message(),
        QStringLiteral("Numer zgłoszenia: R-42. Jeśli podałeś e-mail, odpiszemy."));
}

TEST_F(BugReportStateTest, AFailureOffersTheDiagnosticsAndASecondAttemptClearsIt)
{
    BugReportState state(runtime, reports);
    state.send();
    // A refusal without a text of its own ends in the general connection message, which
    // failureText() then extends with the advice to save the log and the support address.
    sender.refuse(std::nullopt);
    EXPECT_EQ(state.phase(), ReportPhase::failed);
    EXPECT_EQ(state.errorMessage(),
        std::optional<QString>(QStringLiteral("Nie udało się połączyć z serwerem.")));
    EXPECT_TRUE(state.showsSaveButton());
    EXPECT_TRUE(state.showsForm());
    EXPECT_EQ(state.failureText(),
        QStringLiteral("Nie udało się połączyć z serwerem. Możesz zapisać dziennik na Biurku i "
                       "wysłać go e-mailem na ")
            + BugReportState::supportEmail() + QLatin1Char('.'));
    EXPECT_EQ(state.sendButtonTitle(), QStringLiteral("Zgłoś błąd"));

    // Sending again is allowed from the failed phase. The old error is checked before the sender
    // answers, so it is the new attempt that clears it, not its success.
    state.send();
    EXPECT_FALSE(state.errorMessage()) << "the earlier failure goes when the next attempt starts";
    EXPECT_FALSE(state.showsSaveButton());
    // Accepted without a number: the sentence "Numer zgłoszenia: …" drops out and the e-mail
    // sentence stands alone.
    sender.accept(std::nullopt);
    EXPECT_EQ(state.phase(), ReportPhase::sent);
    EXPECT_EQ(state.message(), QStringLiteral("Jeśli podałeś e-mail, odpiszemy."));
}

TEST_F(BugReportStateTest, SavingRevealsTheWrittenFileAndAFailedWriteShowsNothing)
{
    BugReportState state(runtime, reports);
    state.saveDiagnostics();
    const QString saved = mac.inHome(QStringLiteral("Desktop/Zorbelin-dziennik.txt"));
    EXPECT_TRUE(QFile::exists(saved));
    EXPECT_EQ(workspace->revealed, QStringList { saved });

    // With the Desktop gone the write has nowhere to go. The revealed count stays at 1 from the
    // first save, and the phase stays editing, because failed belongs to sending and not to
    // saving.
    QDir(mac.inHome(QStringLiteral("Desktop"))).removeRecursively();
    state.saveDiagnostics();
    EXPECT_EQ(workspace->revealed.size(), 1);
    EXPECT_EQ(state.phase(), ReportPhase::editing);
}

// The saved file stands in for a report that could not go: what the user typed is in it.
TEST_F(BugReportStateTest, TheSavedDiagnosticsCarryTheTypedDescription)
{
    BugReportState state(runtime, reports);
    state.setDescription(QStringLiteral("Otworzyłem mapę miejsca i wszystko stanęło."));
    state.saveDiagnostics();
    QFile saved(mac.inHome(QStringLiteral("Desktop/Zorbelin-dziennik.txt")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(saved.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Otworzyłem mapę miejsca i wszystko stanęło.")))
        << text.toStdString();
}

// An answer cannot reach an address that is not one: the sheet says so and sends nothing.
// The sheet refused to send with an address it judged malformed, where none is checked: every
// address goes as typed, trimmed at both ends, the empty one and a malformed one included.
TEST_F(BugReportStateTest, EveryAddressIsSentAsTypedWithoutACheck)
{
    for (const char* typed : { "", "   ", " ala.nowak@poczta.example.com ", "ala@", "ala",
             "@example.pl", "ala@example", "ala nowak@example.pl" }) {
        // The sender keeps reports from earlier rounds, so the check is for growth by one rather
        // than a fixed size.
        const std::size_t before = sender.reports.size();
        BugReportState state(runtime, reports);
        state.setEmail(QString::fromUtf8(typed));
        EXPECT_TRUE(state.canSend()) << typed;
        state.send();
        ASSERT_EQ(sender.reports.size(), before + 1) << typed;
        EXPECT_EQ(sender.reports.back().email, QString::fromUtf8(typed).trimmed()) << typed;
        // All rounds share one centre, so this report must be answered before the next address is
        // tried; otherwise the next round would start with a send still under way.
        sender.accept(std::nullopt);
        ASSERT_FALSE(reports.isSending()) << typed;
    }
}

TEST_F(BugReportStateTest, AFileTheFileManagerCannotShowIsNamedToTheUser)
{
    ScopedOpenFailureNotice notice;
    // Makes the reveal fail while the write still succeeds, so the file exists and the user has to
    // be told where it is.
    workspace->opens = false;
    BugReportState state(runtime, reports);
    state.saveDiagnostics();
    const QString saved = mac.inHome(QStringLiteral("Desktop/Zorbelin-dziennik.txt"));
    EXPECT_TRUE(QFile::exists(saved));
    // Exactly one notice, held as a pair: the title first, then a text that ends with the saved
    // file's full path.
    ASSERT_EQ(notice.notice->told.size(), 1);
    EXPECT_EQ(notice.notice->told.first().first, QStringLiteral("Nie udało się pokazać pliku"));
    EXPECT_TRUE(notice.notice->told.first().second.endsWith(saved));
}

TEST_F(BugReportStateTest, AnAnswerAfterTheSheetIsGoneStillReachesTheCentre)
{
    // Held by pointer so the test can destroy the state while its report is still unanswered.
    auto state = std::make_unique<BugReportState>(runtime, reports);
    state->send();
    state.reset();
    // The answer arrives with no state left to receive it. The centre must still finish the send
    // and keep the number, without reaching into the destroyed object.
    sender.accept(QStringLiteral("7"));
    EXPECT_FALSE(reports.isSending());
    EXPECT_EQ(reports.lastReportID(), std::optional<QString>(QStringLiteral("7")));
}

} // namespace
