/*
 * Drives the error report centre from its two sources, the crash marker of an earlier run and the
 * errors that reach the log, to a report that is sent or saved on the Desktop. A logged error
 * travels as a posted event, so it has to be delivered before the centre's hint or error list is
 * checked. A sent report goes to a fake sender that parks it in sent_ with an open promise, and
 * the test decides when and how it is answered. The centre takes up the marker and starts
 * listening in start(), which the tests of those paths call first.
 */
#include "Services/Core/ErrorReportCenter.h"

#include "Services/Core/AppLogger.h"
#include "Services/Core/CrashSentinel.h"
#include "support/DeliberateFault.h"
#include "support/FakePrivacyGate.h"
#include "support/MacHomeBuilder.h"
#include "support/UnwrittenFifo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QPromise>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using Source = ErrorReportRequest::Source;

// Number of bytes of a macOS crash report that go into the diagnostics, 40 * 1024.
constexpr qsizetype kCutAt = 40960;

// One report as the sender received it, with the promise still to be answered. QPromise can be
// moved but not copied, so the shared pointer lets the entry be copied into the vector.
struct SentReport {
    QString message;
    QString email;
    QString logs;
    std::shared_ptr<QPromise<HubResponse>> reply;
};

// A fake Mac with its own log, a clock the test moves, and a sender that keeps every
// report until the test answers it.
class ErrorReportCenterTest : public ::testing::Test
{
protected:
    // Members are built in the order they are declared, not the order listed here. The centre
    // comes last because it takes the logger and callbacks that read now_ and sent_; for the same
    // reason it is destroyed first.
    ErrorReportCenterTest()
        : paths_(mac_.paths())
        , logger_(mac_.dataFolder())
        , center_(logger_, dependencies())
    {
    }

    ErrorReportCenter::Dependencies dependencies()
    {
        ErrorReportCenter::Dependencies result;
        // Returns a future that is started but has no result, so the centre stays in its sending
        // state until the test finishes the promise kept in sent_.
        result.send = [this](const QString& message, const QString& email, const QString& logs) {
            auto reply = std::make_shared<QPromise<HubResponse>>();
            reply->start();
            sent_.push_back({ message, email, logs, reply });
            return reply->future();
        };
        result.now = [this] { return now_; };
        return result;
    }

    // The log's announcement is posted to the main thread and handled there in a task.
    static void deliver()
    {
        // Repeated so that events posted while earlier ones are handled get their turn as well.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents();
    }

    // Logs and delivers in one step, so on return the centre has already dealt with the error.
    void logError(const QString& message, const QString& category = QStringLiteral("space"))
    {
        logger_.error(message, category);
        deliver();
    }

    QString logText()
    {
        // The file is read from disk, so lines the logger still holds must be written out first.
        logger_.flush();
        QFile log(logger_.logPath());
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    // Takes one report through the whole exchange and returns what the callback was given: nullopt
    // for success, otherwise the message for the user. The sending flag is checked on both sides
    // of the answer.
    std::optional<QString> sendAndAnswer(const ErrorReportRequest& request,
        const HubResponse& reply, const QString& description = {})
    {
        // A successful answer is nullopt, so the start value has to be something else; otherwise a
        // callback that did not run would look like success.
        std::optional<QString> result = QStringLiteral("not answered");
        center_.send(request, description, QStringLiteral("ja@example.pl"),
            [&](std::optional<QString> outcome) { result = outcome; });
        EXPECT_TRUE(center_.isSending());
        // The answer goes to the newest report, the one the send above has just added.
        sent_.back().reply->addResult(reply);
        sent_.back().reply->finish();
        deliver();
        EXPECT_FALSE(center_.isSending());
        return result;
    }

    MacHomeBuilder mac_;
    Platform::ScopedSeam<Platform::Paths> paths_;
    AppLogger logger_;
    QDateTime now_ = QDateTime(QDate(2026, 12, 15), QTime(8, 0), QTimeZone::utc());
    std::vector<SentReport> sent_;
    ErrorReportCenter center_;
};

TEST_F(ErrorReportCenterTest, ACrashOfThePreviousRunBecomesThePendingReport)
{
    // The fault has to kill a process, so it happens in a forked child. The child inherits the
    // fake paths, which puts its marker where the parent looks for it. Should the fault not end
    // the child, _exit stops it from running the rest of the test a second time, and the signal
    // check then fails.
    const pid_t child = ::fork();
    if (child == 0) {
        CrashSentinel::install();
        writeThroughNull();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(QFile::exists(CrashSentinel::markerURL()));

    // Starting consumes the marker: its trimmed text becomes the summary, the file goes and a line
    // is added to the log.
    center_.start();
    ASSERT_TRUE(center_.pending());
    EXPECT_EQ(center_.pending()->source, Source::crash);
    EXPECT_EQ(center_.pending()->summary, "Awaria: SIGSEGV (błąd pamięci)");
    EXPECT_EQ(center_.pending()->category, "crash");
    EXPECT_FALSE(QFile::exists(CrashSentinel::markerURL()));
    EXPECT_TRUE(logText().endsWith("[INFO] [crash] Poprzednie uruchomienie zakończyło się awarią: "
                                   "Awaria: SIGSEGV (błąd pamięci)\n"));

    // While the crash report is pending, errors are remembered but raise no hint.
    logError("Nie udało się zapisać dziennika");
    EXPECT_FALSE(center_.runtimeHint());
    EXPECT_EQ(center_.recentErrors(), QStringList { "[space] Nie udało się zapisać dziennika" });
}

TEST_F(ErrorReportCenterTest, WithoutAMarkerNothingIsPendingAndStartingTwiceListensOnce)
{
    center_.start();
    // If the second start connected again, the one error below would be recorded twice and the
    // count would be 2.
    center_.start();
    EXPECT_FALSE(center_.pending());
    logError("Jeden błąd");
    EXPECT_EQ(center_.recentErrors().size(), 1);
}

TEST_F(ErrorReportCenterTest, RuntimeErrorsRaiseAHintAtMostEvery600Seconds)
{
    center_.start();
    struct Step {
        qint64 secondsLater;
        const char* message;
        bool raisesHint;
    };
    // The interval runs from the last hint, not from the last error, and has to be exceeded. After
    // the hint at 0 the errors at 599 and 600 seconds raise nothing, the one at 601 does, and the
    // last comes at 1202, again 601 after a hint.
    const Step steps[] = {
        { 0, "Pierwszy błąd", true },
        { 599, "Za wcześnie", false },
        { 1, "Dokładnie 600 sekund po wskazówce", false },
        { 1, "601 sekund po wskazówce", true },
        { 601, "Dziesięć minut i sekunda później", true },
    };
    // Carries the last accepted message over to the steps that raise no hint, since the earlier
    // hint stays in place there.
    QString expected;
    for (const Step& step : steps) {
        now_ = now_.addSecs(step.secondsLater);
        logError(QString::fromUtf8(step.message));
        if (step.raisesHint)
            expected = QString::fromUtf8(step.message);
        ASSERT_TRUE(center_.runtimeHint()) << step.message;
        EXPECT_EQ(center_.runtimeHint()->summary, expected) << step.message;
        EXPECT_EQ(center_.runtimeHint()->source, Source::runtime);
        EXPECT_EQ(center_.runtimeHint()->category, "space");
    }
}

TEST_F(ErrorReportCenterTest, AccessNetworkAndServiceErrorsAreRecordedButRaiseNoHint)
{
    center_.start();
    logError("BRAK DOSTĘPU do folderu Mail");
    logError("Brak połączenia z serwerem");
    logError("Serwer nie odpowiedział na czas");
    // This one is logged under "hub", the others under the default "space".
    logError("api request http_error action=report_bug status=500", "hub");
    EXPECT_FALSE(center_.runtimeHint());
    EXPECT_EQ(center_.recentErrors().size(), 4);
    EXPECT_EQ(
        center_.recentErrors().last(), "[hub] api request http_error action=report_bug status=500");

    // None of them used up the interval: the next real error is proposed at once.
    logError("Nie udało się odczytać pliku");
    ASSERT_TRUE(center_.runtimeHint());
    EXPECT_EQ(center_.runtimeHint()->summary, "Nie udało się odczytać pliku");
}

TEST_F(ErrorReportCenterTest, KeepsTheLast20ErrorsOldestFirst)
{
    center_.start();
    // Twenty-five errors for twenty places: numbers 0 to 4 fall out, leaving 5 as the first and 24
    // as the last.
    for (int i = 0; i < 25; ++i)
        logError(QStringLiteral("błąd %1").arg(i), "trash");
    ASSERT_EQ(center_.recentErrors().size(), 20);
    EXPECT_EQ(center_.recentErrors().first(), "[trash] błąd 5");
    EXPECT_EQ(center_.recentErrors().last(), "[trash] błąd 24");
}

TEST_F(ErrorReportCenterTest, OpeningTheHintMakesItPending)
{
    center_.start();
    center_.openPendingFromHint();
    EXPECT_FALSE(center_.pending()) << "no hint, nothing happens";

    logError("Nie udało się przenieść do Kosza");
    // Copied before the call, because opening the hint clears it and there would be nothing left
    // to compare with.
    const ErrorReportRequest hint = *center_.runtimeHint();
    center_.openPendingFromHint();
    EXPECT_FALSE(center_.runtimeHint());
    EXPECT_EQ(center_.pending(), hint);
}

TEST_F(ErrorReportCenterTest, TheReportTextSaysWhatHappened)
{
    center_.start();
    HubResponse ok { true, std::nullopt, QJsonObject {} };

    // With no description, summary or earlier errors, the text comes down to a placeholder and the
    // source; the error line and the list are left out rather than shown empty.
    sendAndAnswer(ErrorReportRequest::make(Source::manual, {}, "manual"), ok);
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0].message, "(bez opisu użytkownika)\n\nŹródło: zgłoszenie ręczne");
    EXPECT_EQ(sent_[0].email, "ja@example.pl");

    // Logged first so that the next report has an error to list, one with a token of its own to be
    // redacted.
    logError("Nie udało się usunąć ABCDEFGH-1234-XYZ", "junk");
    sendAndAnswer(
        ErrorReportRequest::make(Source::crash, "Wyjątek: ABCDEFGH-12345 - zły stan", "crash"), ok,
        "Kliknąłem KLUCZ1234-ABCD i zniknęło");
    EXPECT_EQ(sent_[1].message,
        "Kliknąłem KLUCZ1234-ABCD i zniknęło\n"
        "\n"
        "Źródło: awaria przy poprzednim uruchomieniu\n"
        "Błąd: Wyjątek: <redacted-token> - zły stan\n"
        "Ostatnie błędy z dziennika:\n"
        "  [junk] Nie udało się usunąć <redacted-token>")
        << "the summary is redacted, the user's own words are not";
}

TEST_F(ErrorReportCenterTest, DiagnosticsCarryAccessSourceAndTheNewestCrashReport)
{
    const QString reports = QStringLiteral("Library/Logs/DiagnosticReports/");
    // Dates a file the given number of days and one more minute before the test's clock. That
    // makes 0 a minute old and 7 just over a week, which is past the age limit.
    auto report = [&](const QString& name, const QByteArray& contents, int daysOld) {
        mac_.touch(mac_.file(reports + name, contents), now_.addDays(-daysOld).addSecs(-60));
    };
    QByteArray newest = "{\"app_name\":\"Zorbelin\",\"incident\":\"INCIDENT1-ABCD\"}\n";
    // The filling ends one byte short of the cut, so the first byte of "ł" is the last one kept
    // and decodes to U+FFFD. Redacting makes the incident two characters longer; if that came
    // before the cut, the section would end in plain x.
    newest += QByteArray(kCutAt - newest.size() - 1, 'x') + "\xc5\x82" + QByteArray(100, 'y');
    report("Zorbelin-2026-12-14-101010.ips", newest, 1);
    report("Zorbelin-2026-12-12-101010.ips", "older", 3);
    report("Zorbelin-2026-12-07-101010.ips", "a week and a minute old", 7);
    // This file and the next two are newer than the expected report, so they are kept out by their
    // names: a wrong extension, a lower-case prefix and another program.
    report("Zorbelin-2026-12-15-070000.crash", "not an ips file", 0);
    report("zorbelin-2026-12-15-070000.ips", "another program's case", 0);
    report("Other-2026-12-15-070000.ips", "another program", 0);

    auto gate = std::make_shared<FakePrivacyGate>(FakePrivacyGate::State::denied);
    Platform::ScopedSeam<Platform::PrivacyGate> seam(gate);
    // The centre has not been started here; sending and gathering diagnostics work without it.
    sendAndAnswer(ErrorReportRequest::make(Source::runtime, "x", "space"), { true, {}, {} });

    const QString& logs = sent_.back().logs;
    EXPECT_TRUE(logs.contains("\nPełny dostęp do dysku: nie\n")) << logs.toStdString();
    EXPECT_TRUE(logs.contains("\nŹródło zgłoszenia: błąd w trakcie pracy / space\n"));
    const QString header = "\n\n=== Raport awarii macOS: Zorbelin-2026-12-14-101010.ips ===\n";
    const qsizetype at = logs.indexOf(header);
    // A missing header gives -1, and the section taken below would then begin at a meaningless
    // place.
    ASSERT_GT(at, 0) << logs.right(300).toStdString();
    const QString section = logs.mid(at + header.size());
    EXPECT_TRUE(
        section.startsWith("{\"app_name\":\"Zorbelin\",\"incident\":\"<redacted-token>\"}"));
    // Cut at 40,960 bytes, inside the two bytes of "ł".
    EXPECT_TRUE(section.endsWith(QStringLiteral("x\uFFFD"))) << section.right(10).toStdString();
    // The second report is within the week as well, yet only the newest one is attached.
    EXPECT_FALSE(logs.contains("older"));

    // Left with a report just over a week old and files of other names, there is no section.
    QFile::remove(mac_.inHome(reports + "Zorbelin-2026-12-14-101010.ips"));
    QFile::remove(mac_.inHome(reports + "Zorbelin-2026-12-12-101010.ips"));
    gate->state = FakePrivacyGate::State::granted;
    sendAndAnswer(ErrorReportRequest::make(Source::manual, {}, "manual"), { true, {}, {} });
    EXPECT_TRUE(sent_.back().logs.contains("\nPełny dostęp do dysku: tak\n"));
    EXPECT_FALSE(sent_.back().logs.contains("Raport awarii macOS"));
}

TEST_F(ErrorReportCenterTest, RepliesSetTheReportIdentifierOrReturnTheMessage)
{
    center_.start();
    const auto request = ErrorReportRequest::make(Source::manual, {}, "manual");
    struct Case {
        const char* what;
        HubResponse reply;
        std::optional<QString> result;
        std::optional<QString> reportID;
        QString logLine;
    };
    // The order counts, because all cases share one centre and its last identifier. The number
    // 42.0 must read "42" without decimals, and the third case clears the "r-7" of the second, so
    // the failures after it expect none.
    const Case cases[] = {
        { "a numeric identifier", { true, {}, QJsonObject { { "report_id", 42.0 } } }, {}, "42",
            "Zgłoszenie błędu wysłane (id: 42)" },
        { "a text identifier", { true, {}, QJsonObject { { "report_id", "r-7" } } }, {}, "r-7",
            "Zgłoszenie błędu wysłane (id: r-7)" },
        { "no identifier", { true, {}, QJsonObject { { "success", true } } }, {}, {},
            "Zgłoszenie błędu wysłane (id: ?)" },
        // A failure leaves the last identifier as it was: none, after the case above.
        { "the service's message", { false, "Zbyt wiele prób.", {} }, "Zbyt wiele prób.", {},
            "Zgłoszenie błędu nie wysłane: Zbyt wiele prób." },
        { "no message", { false, {}, {} }, "Nie udało się połączyć z serwerem.", {},
            "Zgłoszenie błędu nie wysłane: ?" },
        // The builder's reason stays in the log; the user reads the cause in plain words.
        { "a build without its key",
            { false,
                "Ten build nie ma skonfigurowanego klucza API. Zbuduj paczkę z ORVELUNE_API_KEY.",
                QJsonObject { { "code", "missing_api_key" } } },
            "Ta wersja Zorbelin nie ma klucza serwisu zgłoszeń, więc nie może ich wysyłać.", {},
            "Zgłoszenie błędu nie wysłane: Ten build nie ma skonfigurowanego klucza API. Zbuduj "
            "paczkę z ORVELUNE_API_KEY." },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sendAndAnswer(request, c.reply), c.result) << c.what;
        EXPECT_EQ(center_.lastReportID(), c.reportID) << c.what;
        EXPECT_TRUE(logText().endsWith("[INFO] [crash] " + c.logLine + "\n")) << c.what;
    }
    // Hands over any announcement still waiting, so that an error logged by a failed report would
    // be seen by the checks below.
    deliver();
    EXPECT_TRUE(center_.recentErrors().isEmpty()) << "a failed report logs no error";
    EXPECT_FALSE(center_.runtimeHint());
}

TEST_F(ErrorReportCenterTest, AReplyAfterTheCentreIsGoneIsDropped)
{
    // A centre of its own, so it can be destroyed while its report is unanswered. The promise
    // lives on in the fixture's sent_ and can still be finished afterwards.
    auto center = std::make_unique<ErrorReportCenter>(logger_, dependencies());
    bool answered = false;
    center->send(ErrorReportRequest::make(Source::manual, {}, "manual"), {}, {},
        [&](std::optional<QString>) { answered = true; });
    center.reset();
    sent_.back().reply->addResult(HubResponse { true, {}, {} });
    sent_.back().reply->finish();
    deliver();
    EXPECT_FALSE(answered);
}

TEST_F(ErrorReportCenterTest, SavesTheDiagnosticsOnTheDesktopWithoutACrashReport)
{
    // A crash report that would qualify is in place, so its absence from the saved text is a
    // decision and not a lack of material.
    mac_.file("Library/Logs/DiagnosticReports/Zorbelin-2026-12-15-070000.ips", "crash");
    const QString target = mac_.inHome("Desktop/Zorbelin-dziennik.txt");
    // A regular file of that name is replaced; the check on the opening line would fail if the old
    // text were kept in front.
    mac_.file("Desktop/Zorbelin-dziennik.txt", "an older file");

    const auto request = ErrorReportRequest::make(Source::runtime, "Brak pliku", "junk");
    // Blank space at both ends is there to be trimmed, while the line break inside has to survive.
    const QString typed = QStringLiteral("  Kliknąłem „Posprzątaj”\ni okno zniknęło.\n");
    EXPECT_EQ(center_.saveDiagnosticsToDesktop(request, typed), std::optional<QString>(target));
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(saved.readAll());
    EXPECT_TRUE(text.startsWith("=== Zorbelin - pakiet diagnostyczny ===\n"));
    EXPECT_FALSE(text.contains("Raport awarii macOS"));
    // The file stands in for the report it could not send: what the user typed is in it.
    EXPECT_TRUE(text.contains("=== Zgłoszenie ===\nKliknąłem „Posprzątaj”\ni okno zniknęło.\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Błąd: Brak pliku\n"));
    EXPECT_TRUE(text.contains("Źródło zgłoszenia: "));

    // A Desktop that is known but missing makes the save fail; the folder is not created and
    // nothing is written elsewhere.
    QDir(mac_.inHome("Desktop")).removeRecursively();
    EXPECT_EQ(center_.saveDiagnosticsToDesktop(request, {}), std::nullopt);

    auto paths = std::make_shared<FakePaths>(*mac_.paths());
    // With no Desktop path to go by, the file goes to the home folder instead.
    paths->desktopFolder.clear();
    Platform::ScopedSeam<Platform::Paths> noDesktop(paths);
    EXPECT_EQ(center_.saveDiagnosticsToDesktop(request, {}),
        std::optional<QString>(mac_.inHome("Zorbelin-dziennik.txt")));
}

// Anyone may place entries on the Desktop: a link at the file's name, to a file of the
// user's, or a FIFO, is refused and left as it was.
TEST_F(ErrorReportCenterTest, SavingTheDiagnosticsNeverWritesThroughALinkOrIntoAFifo)
{
    const QString target = mac_.inHome("Desktop/Zorbelin-dziennik.txt");
    const QString important = mac_.file("Documents/important.txt", "ważne");
    const auto request = ErrorReportRequest::make(Source::runtime, "Brak pliku", "junk");

    mac_.symlink("Desktop/Zorbelin-dziennik.txt", important);
    EXPECT_EQ(center_.saveDiagnosticsToDesktop(request, {}), std::nullopt);
    EXPECT_TRUE(QFileInfo(target).isSymLink());
    QFile kept(important);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("ważne"));
    // Frees the name, since the FIFO below is made at the same path.
    ASSERT_TRUE(QFile::remove(target));

    UnwrittenFifo fifo(target);
    ASSERT_TRUE(fifo.made());
    EXPECT_EQ(center_.saveDiagnosticsToDesktop(request, {}), std::nullopt);
    // Together these two show that the entry is still there and has not been replaced by a regular
    // file.
    EXPECT_FALSE(QFileInfo(target).isFile());
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_FALSE(fifo.wasWaitedOn());
}

} // namespace

// A FIFO named as the newest crash report: opened as a file it held the report for ever.
TEST_F(ErrorReportCenterTest, AFifoNamedAsTheNewestCrashReportIsPassedOver)
{
    const QString reports = QStringLiteral("Library/Logs/DiagnosticReports/");
    mac_.touch(
        mac_.file(reports + "Zorbelin-2026-12-14-101010.ips", "the real report"), now_.addDays(-1));
    // Made now, so newer than the real report.
    UnwrittenFifo fifo(mac_.inHome(reports + "Zorbelin-2026-12-15-075959.ips"));
    ASSERT_TRUE(fifo.made());

    sendAndAnswer(ErrorReportRequest::make(Source::manual, {}, "manual"), { true, {}, {} });
    EXPECT_FALSE(fifo.wasWaitedOn());
    const QString& logs = sent_.back().logs;
    EXPECT_TRUE(logs.contains(
        "\n\n=== Raport awarii macOS: Zorbelin-2026-12-14-101010.ips ===\nthe real report"))
        << logs.right(300).toStdString();
    // The FIFO leaves no trace in the diagnostics, not even a heading with its name; the next
    // report takes its place.
    EXPECT_FALSE(logs.contains("075959"));
}
