/*
 * Takes an update from its download address to the launched installer, with the network, the
 * attach tool, the signature check and the launch all answered by fakes. The image goes into a
 * folder of its own, is attached, and its installer is started only if its signature meets the
 * requirement; the phase tells how the run stands. Ends of transfers are posted and the attach
 * runs on a pool, so tests turn the event loop before they compare. A transfer answers at once
 * from downloadReply or, when deferred, as the test directs. The last test adds the update check,
 * which clears downloads left behind.
 */
#include "App/UpdateInstaller.h"

#include "Services/Core/AppLogger.h"
#include "support/FakeBundleInfo.h"
#include "support/FakeCodeSigning.h"
#include "support/FakeHttpTransport.h"
#include "support/FakeProcessRunner.h"
#include "support/FakeToolPaths.h"
#include "support/FakeWorkspace.h"
#include "support/LoggedLines.h"
#include "support/MacHomeBuilder.h"
#include "support/TestFiles.h"

#include "Platform/ScratchFolder.h"
#include "Services/Updates/UpdateChecker.h"
#include "Services/Updates/UpdateDownloadRules.h"
#include "Services/Updates/UpdateImage.h"
#include "support/FakeClock.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

using Phase = UpdateInstaller::Phase;
using Platform::HttpTransportError;
using Platform::ScopedSeam;

namespace
{

const QUrl imageUrl(QStringLiteral("https://download.example.test/releases/Zorbelin-3.5.0.dmg"));

class UpdateInstallerTest : public ::testing::Test
{
protected:
    // Arranges a run that succeeds; a test then takes away the one piece whose absence it is
    // about.
    UpdateInstallerTest()
    {
        mac.paths()->temporaryFolder = mac.folder(QStringLiteral("/private/tmp"));
        // The tool is looked up under its system path and run under the mapped one, so the
        // runner's reply below is registered for /opt/hdiutil.
        tools->tools.insert(QStringLiteral("/usr/bin/hdiutil"), QStringLiteral("/opt/hdiutil"));
        volume = mac.folder(QStringLiteral("/Volumes/Zorbelin 3.5.0"));
        // The fixture names a mount point under /Volumes. It is rewritten to the folder made by
        // the builder, so that the installer is looked for where this test put it.
        QByteArray attached
            = FakeProcessRunner::fixture(QStringLiteral("hdiutil/attach-update.plist"));
        attached.replace("/Volumes/Zorbelin 3.5.0", volume.toUtf8());
        runner->respond(QStringLiteral("/opt/hdiutil"), FakeProcessRunner::exited(0, attached));
        installer = mac.folder(QStringLiteral("/Volumes/Zorbelin 3.5.0/Instalator.app"));
        // Signatures are kept by path, and this one satisfies exactly the requirement the
        // installer is checked against. Clearing the table makes the installer count as unsigned.
        signing->signatures.insert(installer,
            FakeCodeSigning::Signature {
                0, std::nullopt, { UpdateImage::installerRequirement() } });
    }

    // Runs what was posted, and the attach on its pool, until the phase rests.
    void settle()
    {
        // After a cancellation the phase is already at rest, so this returns at once, and it is
        // the next line that delivers the transfer's posted end.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !updates.phase().isUnderWay(); }, 10000));
        QCoreApplication::processEvents();
    }
    // Hidden entries are listed too, so a folder cannot escape the count by its name or
    // attributes.
    QStringList updateFolders() const
    {
        return QDir(mac.paths()->temporaryFolder)
            .entryList({ QStringLiteral("Zorbelin-update-*") }, QDir::Dirs | QDir::Hidden);
    }

    MacHomeBuilder mac;
    QString volume;
    QString installer;
    std::shared_ptr<FakeHttpTransport> http = std::make_shared<FakeHttpTransport>();
    std::shared_ptr<FakeBundleInfo> bundle = std::make_shared<FakeBundleInfo>();
    std::shared_ptr<FakeToolPaths> tools = std::make_shared<FakeToolPaths>();
    std::shared_ptr<FakeProcessRunner> runner = std::make_shared<FakeProcessRunner>();
    std::shared_ptr<FakeCodeSigning> signing = std::make_shared<FakeCodeSigning>();
    std::shared_ptr<FakeWorkspace> workspace = std::make_shared<FakeWorkspace>();
    // The seams come after the fakes they install and before the logger and the installer, so the
    // installer is built with the fakes in place and destroyed before they are taken out.
    ScopedSeam<Platform::Paths> pathSeam { mac.paths() };
    ScopedSeam<Platform::HttpTransport> httpSeam { http };
    ScopedSeam<Platform::BundleInfo> bundleSeam { bundle };
    ScopedSeam<Platform::ToolPaths> toolSeam { tools };
    ScopedSeam<Platform::ProcessRunner> runnerSeam { runner };
    ScopedSeam<Platform::CodeSigning> signingSeam { signing };
    ScopedSeam<Platform::Workspace> workspaceSeam { workspace };
    AppLogger logger { mac.folder(QStringLiteral("Logs")) };
    UpdateInstaller updates { logger };
};

} // namespace

TEST_F(UpdateInstallerTest, ADownloadLandsInAFolderOfItsOwnAndOpensTheSignedInstaller)
{
    http->downloadReply = FakeHttpTransport::answer(200, "image bytes");
    updates.downloadAndOpen(imageUrl);
    // The transfer answered inside the call; its end is still posted.
    EXPECT_EQ(updates.phase(), Phase::downloading(0));
    // The first run still counts as under way, because its end is posted but not yet delivered.
    updates.downloadAndOpen(imageUrl);
    EXPECT_EQ(http->downloadCount(), 1) << "a second call while one runs is ignored";
    settle();

    EXPECT_EQ(updates.phase(), Phase::idle());
    EXPECT_EQ(workspace->launched, QStringList { installer });
    const QStringList folders = updateFolders();
    ASSERT_EQ(folders.size(), 1);
    EXPECT_TRUE(QRegularExpression(
        QStringLiteral(
            "^Zorbelin-update-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(folders.first())
                    .hasMatch())
        << folders.first().toStdString();
    const QString folder = mac.paths()->temporaryFolder + QLatin1Char('/') + folders.first();
    // Only the user may list or enter the folder that holds the image.
    EXPECT_EQ(TestFiles::permissions(folder), 0700);
    const QString image = folder + QStringLiteral("/Zorbelin-3.5.0.dmg");
    EXPECT_EQ(TestFiles::read(image), "image bytes");
    ASSERT_EQ(runner->calls().size(), 1);
    // One process is run in all, the attach, and its second argument is the image just downloaded.
    EXPECT_EQ(runner->calls().first().arguments.at(1), image);
    // Nothing but the update folder is left in the temporary folder.
    EXPECT_EQ(QDir(mac.paths()->temporaryFolder)
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        folders);
    // The log names the file only, not the whole address.
    EXPECT_EQ(loggedLines(logger),
        (QStringList {
            QStringLiteral("[INFO] [update] update download start url=Zorbelin-3.5.0.dmg"),
            QStringLiteral("[INFO] [update] update opening installer") }));

    // Another run is possible and makes a new folder; the image the first one kept goes, so
    // retries never pile images up.
    updates.downloadAndOpen(QUrl(QStringLiteral("https://download.example.test")));
    settle();
    const QStringList after = updateFolders();
    ASSERT_EQ(after.size(), 1);
    // One folder with a new name: the second run did not reuse the first one's folder, and the
    // first one is gone.
    EXPECT_NE(after.first(), folders.first());
    // The second address has no file name at all, and its installer was launched all the same.
    EXPECT_EQ(workspace->launched.size(), 2);
}

// An image an earlier start of the program kept is gone once a new download begins; a
// folder of that name that holds more than one image is no kept image, and stays.
TEST_F(UpdateInstallerTest, AnImageAnEarlierRunKeptGoesWhenANewDownloadStarts)
{
    // One image in a folder named the way the installer names its own: this is what an earlier run
    // leaves.
    const QString left
        = QStringLiteral("/private/tmp/Zorbelin-update-0B1C2D3E-0000-4000-8000-00000000AB12");
    mac.file(left + QStringLiteral("/Zorbelin-3.4.0.dmg"), "old image");
    // Shares the prefix but holds two files, so the prefix alone must not be enough for a folder
    // to be removed.
    const QString other = QStringLiteral("/private/tmp/Zorbelin-update-notes");
    mac.file(other + QStringLiteral("/a.txt"), "a");
    mac.file(other + QStringLiteral("/b.txt"), "b");
    http->downloadReply = FakeHttpTransport::answer(200, "image bytes");
    updates.downloadAndOpen(imageUrl);
    settle();
    const QStringList folders = updateFolders();
    // The new download's folder and the notes; the old image's folder is gone.
    EXPECT_EQ(folders.size(), 2);
    EXPECT_FALSE(folders.contains(QFileInfo(left).fileName()));
    EXPECT_TRUE(folders.contains(QFileInfo(other).fileName()));
}

TEST_F(UpdateInstallerTest, EachEndOfARunShowsItsPhaseAndLogLine)
{
    // Shared by two cases: a 404 and a reply that carries no status.
    const QString serverText
        = QStringLiteral("Serwer nie udostępnił pliku. Spróbuj ponownie za chwilę.");
    // An empty errorLine means that no ERROR line may be written, as for the 404. The first three
    // cases fail on their address, so their empty reply plays no part. An address without a host,
    // such as https:Z.dmg, is logged with a dash in its place.
    const struct {
        const char* name;
        QUrl url;
        Platform::HttpReply reply;
        Phase phase;
        QString errorLine;
    } cases[] = {
        { "http refused", QUrl(QStringLiteral("http://download.example.test/Z.dmg")), {},
            Phase::failed(QStringLiteral("Nieprawidłowy adres pliku.")),
            QStringLiteral("update download rejected: bad url host=download.example.test") },
        { "foreign host", QUrl(QStringLiteral("https://evil.test/Z.dmg")), {},
            Phase::failed(QStringLiteral("Nieprawidłowy adres pliku.")),
            QStringLiteral("update download rejected: bad url host=evil.test") },
        { "no host", QUrl(QStringLiteral("https:Z.dmg")), {},
            Phase::failed(QStringLiteral("Nieprawidłowy adres pliku.")),
            QStringLiteral("update download rejected: bad url host=-") },
        { "404", imageUrl, FakeHttpTransport::answer(404, "not here"), Phase::failed(serverText),
            {} },
        { "no status line", imageUrl, Platform::HttpReply {}, Phase::failed(serverText), {} },
        { "dropped", imageUrl,
            FakeHttpTransport::failure(HttpTransportError::Offline, QStringLiteral("closed")),
            Phase::failed(QStringLiteral("Brak połączenia z internetem.")),
            QStringLiteral("update download failed: closed") },
        { "stalled", imageUrl,
            FakeHttpTransport::failure(HttpTransportError::TimedOut, QStringLiteral("idle")),
            Phase::failed(QStringLiteral("Serwer nie odpowiada. Spróbuj ponownie.")),
            QStringLiteral("update download failed: idle") },
        { "refused redirect", imageUrl,
            FakeHttpTransport::failure(
                HttpTransportError::Other, QStringLiteral("redirect refused")),
            Phase::failed(QStringLiteral("Nie udało się pobrać aktualizacji.")),
            QStringLiteral("update download failed: redirect refused") },
    };
    for (const auto& sample : cases) {
        // Each case has its own log folder and installer, so the lines and the phase of one cannot
        // be taken for those of another.
        AppLogger caseLogger(mac.folder(QStringLiteral("Logs/") + QString::fromUtf8(sample.name)));
        UpdateInstaller fresh(caseLogger);
        // Counts the signal, not the log lines: a case may write its ERROR line and must still
        // leave this at 0.
        QSignalSpy offered(&caseLogger, &AppLogger::didLogError);
        http->downloadReply = sample.reply;
        fresh.downloadAndOpen(sample.url);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !fresh.phase().isUnderWay(); }, 60000));
        EXPECT_EQ(fresh.phase(), sample.phase) << sample.name;
        // Lets a posted signal arrive before it is counted.
        QCoreApplication::processEvents();
        EXPECT_EQ(offered.count(), 0) << sample.name << ": the phase is the one answer";
        QStringList errors = loggedLines(caseLogger);
        errors.removeIf([](const QString& line) { return !line.startsWith(u"[ERROR]"); });
        EXPECT_EQ(errors,
            sample.errorLine.isEmpty()
                ? QStringList {}
                : QStringList { QStringLiteral("[ERROR] [update] ") + sample.errorLine })
            << sample.name;
        // The whole temporary folder is checked, not only the update folders, so a stray partial
        // file would show as well.
        EXPECT_TRUE(QDir(mac.paths()->temporaryFolder).isEmpty())
            << sample.name << ": nothing of a failed download is left";
    }
    EXPECT_TRUE(workspace->launched.isEmpty());
    EXPECT_TRUE(runner->calls().isEmpty());
}

// A failed hand-off had three answers: the sheet's text, the error-report centre's toast for
// the ERROR line, and the image's folder opened (in a browser, where no file manager answers).
// The sheet's text is the only one; the image stays for the user.
TEST_F(UpdateInstallerTest, AFailedHandOffKeepsTheImageRunsNothingAndAnswersOnlyInThePhase)
{
    // Each case breaks one step after the download: finding the attach tool, accepting the
    // signature, or starting the installer. The first two share a text; the third has its own.
    const struct {
        const char* name;
        std::function<void()> arrange;
        QString text;
    } cases[] = {
        { "no attach tool", [&] { tools->tools.clear(); },
            QStringLiteral("Nie udało się otworzyć pobranego pliku.") },
        { "unsigned installer", [&] { signing->signatures.clear(); },
            QStringLiteral("Nie udało się otworzyć pobranego pliku.") },
        { "installer does not start", [&] { workspace->launchErrors = { EACCES }; },
            QStringLiteral("Nie udało się otworzyć instalatora.") },
    };
    // Copied because the second case clears the table; each pass puts it back before it arranges
    // its own failure.
    const auto signature = signing->signatures;
    for (const auto& sample : cases) {
        // A new workspace for each pass, so that launch errors and recorded launches do not carry
        // over. The third case reaches the workspace through this member, so its error lands on
        // the new one.
        workspace = std::make_shared<FakeWorkspace>();
        ScopedSeam<Platform::Workspace> fresh(workspace);
        tools->tools.insert(QStringLiteral("/usr/bin/hdiutil"), QStringLiteral("/opt/hdiutil"));
        signing->signatures = signature;
        sample.arrange();
        QSignalSpy offered(&logger, &AppLogger::didLogError);
        // A new download may clear an image kept by the pass before, so the folder of this pass is
        // found by comparing names, not by counting.
        const QStringList before = updateFolders();
        updates.downloadAndOpen(imageUrl);
        settle();
        EXPECT_EQ(updates.phase(), Phase::failed(sample.text)) << sample.name;
        EXPECT_TRUE(workspace->revealed.isEmpty()) << sample.name;
        QStringList made = updateFolders();
        made.removeIf([&](const QString& folder) { return before.contains(folder); });
        ASSERT_EQ(made.size(), 1) << sample.name;
        EXPECT_TRUE(QFile::exists(mac.paths()->temporaryFolder + QLatin1Char('/') + made.first()
            + QStringLiteral("/Zorbelin-3.5.0.dmg")))
            << sample.name;
        // Marks the cases that fail before the launch. In the third case a launch was tried, so
        // its list is left out of the check.
        if (sample.text == QStringLiteral("Nie udało się otworzyć pobranego pliku.")) {
            EXPECT_TRUE(workspace->launched.isEmpty()) << sample.name;
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(offered.count(), 0) << sample.name << ": no report is offered for it";
        QStringList errors = loggedLines(logger);
        // The line ends with the sheet's text, or goes on with a detail in brackets. The log is
        // shared by all passes, so the line is searched for and not taken by position.
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const QString& line) {
            return line == QStringLiteral("[ERROR] [update] update open failed: ") + sample.text
                || line.startsWith(QStringLiteral("[ERROR] [update] update open failed: ")
                    + sample.text + QStringLiteral(" ("));
        })) << sample.name;
    }
}

TEST_F(UpdateInstallerTest, CancellingReturnsToIdleAndTheTransfersEndShowsWithoutText)
{
    http->deferred = true;
    updates.downloadAndOpen(imageUrl);
    // Transfer 0 reports 25 of 100 bytes, which becomes the phase downloading(0.25) once the
    // report is delivered.
    http->reportProgress(0, 25, 100);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return updates.phase() == Phase::downloading(0.25); }, 60000));
    EXPECT_EQ(updates.phase(), Phase::downloading(0.25));

    updates.cancel();
    // Idle is set inside cancel(), before the transfer's end has been delivered.
    EXPECT_EQ(updates.phase(), Phase::idle());
    EXPECT_EQ(http->cancels(0), 1);
    QCoreApplication::processEvents();
    // The end then arrives as a failure with empty text, so the phase goes from downloading(0.25)
    // to idle to failed, with nothing to read to the user.
    EXPECT_EQ(updates.phase(), Phase::failed(QString()));
    EXPECT_EQ(loggedLines(logger).last(),
        QStringLiteral("[ERROR] [update] update download failed: Operation canceled"));
    // A cancelled download takes its folder with it, unlike a failed hand-off, which keeps the
    // image.
    EXPECT_TRUE(updateFolders().isEmpty());
    EXPECT_TRUE(runner->calls().isEmpty());
}

// A cancelled transfer's late reports belong to it alone: a run started after the
// cancellation keeps its own phase, is not opened by the old one's end, and can itself be
// cancelled.
TEST_F(UpdateInstallerTest, AnOldTransfersReportsLeaveANewerRunAlone)
{
    http->deferred = true;
    updates.downloadAndOpen(imageUrl);
    updates.cancel();
    // No event is processed in between, so the first transfer's end is still waiting when the
    // second run starts.
    updates.downloadAndOpen(imageUrl);
    ASSERT_EQ(http->downloadCount(), 2);
    // Goes to transfer 0, the cancelled one. If it were taken for the new run, the phase below
    // would be downloading(0.9) and not 0.
    http->reportProgress(0, 90, 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(updates.phase(), Phase::downloading(0));

    // Transfer 1 belongs to the new run, so 40 of 100 bytes does move the phase, to 0.4.
    http->reportProgress(1, 40, 100);
    EXPECT_TRUE(QTest::qWaitFor([&] { return updates.phase() == Phase::downloading(0.4); }, 60000));
    EXPECT_EQ(updates.phase(), Phase::downloading(0.4));

    updates.cancel();
    QCoreApplication::processEvents();
    // The cancellation reaches the second transfer, not the first one again.
    EXPECT_EQ(http->cancels(1), 1);
    EXPECT_EQ(updates.phase(), Phase::failed(QString()));
    EXPECT_TRUE(workspace->launched.isEmpty());
}

TEST_F(UpdateInstallerTest, ATransferThatEndsWellAfterItWasCancelledOpensNothing)
{
    http->deferred = true;
    updates.downloadAndOpen(imageUrl);
    // The transport's answer was already on its way when the cancellation came.
    http->respondToDownload(0, FakeHttpTransport::answer(200, "image"));
    updates.cancel();
    settle();
    // The image arrived whole with status 200, yet the run ends as any cancelled one does: a
    // failure with no text, nothing attached and nothing launched.
    EXPECT_EQ(updates.phase(), Phase::failed(QString()));
    EXPECT_TRUE(runner->calls().isEmpty());
    EXPECT_TRUE(workspace->launched.isEmpty());
}

TEST_F(UpdateInstallerTest, EveryRedirectHopIsHeldToTheDownloadDomain)
{
    http->deferred = true;
    updates.downloadAndOpen(imageUrl);
    // The rule travels with the request, so the transport can ask it about each redirect; here it
    // is called directly, without a transfer.
    const auto rule = http->downloadRequest(0).allowRedirect;
    ASSERT_TRUE(rule);
    // A subdomain of the download host is allowed.
    EXPECT_TRUE(rule(QUrl(QStringLiteral("https://eu.download.example.test/Z.dmg"))));
    EXPECT_FALSE(rule(QUrl(QStringLiteral("https://localhost/Z.dmg"))));
    // The right host does not make up for a missing https.
    EXPECT_FALSE(rule(QUrl(QStringLiteral("http://download.example.test/Z.dmg"))));
    // The download host stands only at the front of this name, whose domain is another one, so a
    // comparison by prefix would wrongly accept it.
    EXPECT_FALSE(rule(QUrl(QStringLiteral("https://download.example.test.evil/Z.dmg"))));
}

namespace
{

// A host with no window to show: nothing is open, and a request to present the sheet does nothing,
// so the check runs without any interface.
class NoWindowHost : public UpdateChecker::Host
{
public:
    bool onboardingShown() const override { return false; }
    bool sheetOpen() const override { return false; }
    void presentUpdateSheet() override { }
};

} // namespace

TEST_F(UpdateInstallerTest, ADownloadAKillLeftBehindGoesAtTheNextCheckWhileOneUnderWayStays)
{
    using Platform::FileSystem::ScratchFolder;
    const QDir temporary(mac.paths()->temporaryFolder);
    // Lists everything in the temporary folder, hidden entries included, so the comparison at the
    // end also notices a folder that vanished by mistake.
    const auto folders = [&] {
        return temporary.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    };
    // A folder of ours with the files given, left as a killed process leaves it.
    const auto leftWith = [&](const QList<QByteArray>& names) {
        // The new folder's name is found by subtracting the listing before from the one after.
        const QStringList before = folders();
        std::optional<ScratchFolder> folder = ScratchFolder::make();
        EXPECT_TRUE(folder);
        for (const QByteArray& name : names)
            EXPECT_TRUE(folder && folder->createFile(name));
        // Without this the folder would be removed with its object at the end of the function, and
        // nothing would be left behind to find.
        if (folder)
            folder->keep();
        const QStringList after = folders();
        // Anything but exactly one new entry gives an empty name, which the assertion after the
        // three calls turns into a failure.
        return after.size() == before.size() + 1 ? QSet(after.begin(), after.end())
                                                       .subtract(QSet(before.begin(), before.end()))
                                                       .values()
                                                       .first()
                                                 : QString();
    };
    // Three folders of the same kind that differ in content: the partial download alone, another
    // file alone, and the partial download beside a second file. Only the first may be removed.
    const QString killed = leftWith({ UpdateDownloadRules::kPartialName });
    const QString copies = leftWith({ "History.db" });
    const QString more = leftWith({ UpdateDownloadRules::kPartialName, "notes" });
    ASSERT_FALSE(killed.isEmpty() || copies.isEmpty() || more.isEmpty());

    // A download under way in this copy holds its file.
    http->deferred = true;
    const qsizetype beforeDownload = folders().size();
    updates.downloadAndOpen(imageUrl);
    ASSERT_EQ(updates.phase(), Phase::downloading(0));
    const QStringList duringDownload = folders();
    // One more than before: starting a download clears none of the three folders, so the removal
    // checked below is the work of the update check.
    ASSERT_EQ(duringDownload.size(), beforeDownload + 1);

    FakeClock clock;
    // Only the removal of left downloads is the program's own function here; the other actions do
    // nothing, so the check touches the temporary folder in no other way.
    UpdateChecker::Services services;
    services.clock = &clock;
    services.logger = &logger;
    services.checkUpdate = [](const QString&, UpdateChecker::Reply) {};
    services.macStateChecks = [] {};
    services.notifyUpdate = [](const QString&) {};
    services.windowOnScreen = [] { return false; };
    services.removeLeftDownloads = UpdateChecker::removeLeftDownloads;
    NoWindowHost host;
    UpdateChecker checker(services, host);
    checker.checkForUpdates();

    // Only the download a kill left goes: the other folders of ours and the one under way stay.
    QStringList expected = duringDownload;
    // Taken from the listing made during the download, so the folder of the transfer under way is
    // among those that must remain.
    expected.removeOne(killed);
    EXPECT_EQ(folders(), expected);
    // Ends the transfer that was held open, now that the folders have been compared.
    updates.cancel();
}
