/*
 * Takes an update from the version feed to the downloaded image over TLS on the loopback
 * interface, with paths, bundle data and workspace replaced by fakes. A test names an address
 * through check(), and the checker receives it in the feed's reply; downloadOffered() then hands
 * the offered address to an installer and records its phases. The server's list of requests, the
 * temporary folder, the fake workspace and the log show what happened beside the final phase. The
 * fixture's members build on one another, so their order of declaration is the order of set-up.
 */
#include "App/UpdateInstaller.h"

#include "Models/AppVersion.h"
#include "Platform/HttpTransport.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/HubClient.h"
#include "Services/Updates/UpdateChecker.h"
#include "support/FakeBundleInfo.h"
#include "support/FakeWorkspace.h"
#include "support/LoggedLines.h"
#include "support/LoopbackHttpsServer.h"
#include "support/MacHomeBuilder.h"
#include "support/ScopedTestSettings.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Phase = UpdateInstaller::Phase;
using Platform::ScopedSeam;

namespace
{

// The application's own transport, trusting the test's certificate, with an idle time short
// enough for a stalled server to show within the test.
class UpdateRoundTripTransport : public Platform::HttpTransport
{
public:
    explicit UpdateRoundTripTransport(const QSslConfiguration& tls)
        : real_(tls)
    {
    }
    void post(const Platform::HttpRequest& request, ReplyHandler handler) override
    {
        real_.post(request, std::move(handler));
    }
    std::shared_ptr<Platform::HttpTransfer> download(const Platform::HttpDownloadRequest& request,
        ProgressHandler progress, ReplyHandler handler) override
    {
        // The request is const, so the limit is lowered on a copy. It only goes down: an idle time
        // of 30 s becomes 2 s, one of 1 s stays. The template argument brings 2s to milliseconds,
        // since std::min needs both sides in one type.
        Platform::HttpDownloadRequest shortened = request;
        shortened.idleTimeout = std::min<std::chrono::milliseconds>(request.idleTimeout, 2s);
        return real_.download(shortened, std::move(progress), std::move(handler));
    }

private:
    Platform::QtHttpTransport real_;
};

// Reports neither onboarding nor an open sheet, and lets the call to present one pass without
// effect: the tests start the download themselves through downloadOffered().
class UpdateRoundTripHost : public UpdateChecker::Host
{
public:
    bool onboardingShown() const override { return false; }
    bool sheetOpen() const override { return false; }
    void presentUpdateSheet() override { }
};

// An image whose every byte depends on its place, so a lost or repeated piece shows.
QByteArray roundTripImageBytes()
{
    // 3,145,745 bytes: an odd length, so no buffer of an even size divides it and the last piece
    // is a short one.
    QByteArray bytes(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    // 131 is odd, so 256 neighbouring positions in a block hold 256 different values, and at /
    // 4096 moves the pattern on by one per block. Positions 0 and 256 hold 0, position 4096 holds
    // 1; without the second term all blocks would be alike and could change places unnoticed.
    for (qsizetype at = 0; at < bytes.size(); ++at)
        bytes[at] = char((at * 131 + at / 4096) & 0xff);
    return bytes;
}

// The web service and the download server of the maker, both on 127.0.0.1: the feed
// offers whatever address the test names, the rest are the image and its broken kin.
class UpdateRoundTripTest : public ::testing::Test
{
protected:
    UpdateRoundTripTest()
    {
        // The members are built before this body runs, so the paths already stand behind the seam.
        // The folder is therefore set on the paths object itself, where temporaryEntries() looks
        // it up too.
        mac.paths()->temporaryFolder = mac.folder(QStringLiteral("/private/tmp"));
        services.windowOnScreen = [] { return true; };
        // The notice of a new version would go to the session bus.
        services.notifyUpdate = [](const QString&) {};
    }

    // Matches the exact target, query included. Any target without a branch falls through to the
    // 404, which the "missing" case relies on.
    LoopbackHttpsServer::Response serve(const LoopbackHttpsServer::Request& request)
    {
        if (request.target == "/api.php?action=check_update") {
            const QJsonObject data { { QStringLiteral("update_available"), true },
                { QStringLiteral("latest_version"), QStringLiteral("3.5.0") },
                { QStringLiteral("download_url"), offered.toString() },
                { QStringLiteral("release_notes"), QStringLiteral("Szybsze skanowanie.") } };
            const QJsonObject reply { { QStringLiteral("success"), true },
                { QStringLiteral("code"), QStringLiteral("ok") },
                { QStringLiteral("data"), data } };
            return { 200, { { "Content-Type", "application/json" } },
                QJsonDocument(reply).toJson(QJsonDocument::Compact) };
        }
        if (request.target == "/releases/Zorbelin-3.5.0.dmg")
            return { 200, { { "Content-Type", "application/x-apple-diskimage" } }, image };
        // Announces 1,000,000 bytes and delivers 5,000. The announced length is what marks the
        // body as cut short; without it 5,000 bytes could pass for a whole file.
        if (request.target == "/releases/dropped.dmg")
            return { 200, { { "Content-Length", "1000000" } }, image.left(5000) };
        if (request.target == "/releases/moved.dmg")
            return { 302, { { "Location", elsewhere().toEncoded() } }, {} };
        return { 404, {}, "no such file" };
    }

    // The same server, port and path under another host name. Only the name differs from the
    // domain set in the bundle, so a refusal has to come from the name and not from a file that
    // does not exist.
    QUrl elsewhere() const
    {
        QUrl url = server.url(QStringLiteral("/releases/Zorbelin-3.5.0.dmg"));
        url.setHost(QStringLiteral("localhost"));
        return url;
    }

    // One update check through the web-service client, to the checker's state.
    void check(const QUrl& address)
    {
        // Has to be set before the check starts, because serve() copies it into the feed's reply
        // when the request arrives.
        offered = address;
        bool done = false;
        // The callback only raises a flag; the wait below keeps the event loop turning so that the
        // exchange can proceed. A failed ASSERT there leaves this function alone, not the test, so
        // callers check availableUpdate() themselves.
        checker.checkForUpdates([&] { done = true; });
        // Bounded: the client's own time-out ends every exchange well before this.
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
    }

    // Downloads what the check offered, as the update sheet's button does, until the run
    // rests; returns every phase the run showed.
    QList<Phase> downloadOffered(UpdateInstaller& installer)
    {
        QList<Phase> phases;
        // Connected before the download starts, or the first phase, downloading(0), would be
        // missed.
        const auto connection = QObject::connect(
            &installer, &UpdateInstaller::phaseChanged, [&] { phases << installer.phase(); });
        EXPECT_TRUE(checker.availableUpdate());
        // The expectation above does not stop the function, so an absent offer must not be
        // dereferenced here.
        if (checker.availableUpdate())
            installer.downloadAndOpen(checker.availableUpdate()->downloadURL);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !installer.phase().isUnderWay(); }, 20000));
        // Delivers events still queued when the run came to rest, so that late phase changes are
        // recorded as well.
        QCoreApplication::processEvents();
        // The lambda holds a reference to the local list, while the installer belongs to the
        // caller and lives on after the return.
        QObject::disconnect(connection);
        return phases;
    }

    QStringList temporaryEntries() const
    {
        // Hidden and System bring in dot files and special entries such as broken links, so a
        // leftover of that kind counts too.
        return QDir(mac.paths()->temporaryFolder)
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }

    QStringList updateLines()
    {
        QStringList lines = loggedLines(logger);
        lines.removeIf([](const QString& line) { return !line.contains(u"[update]"); });
        return lines;
    }

    MacHomeBuilder mac;
    ScopedTestSettings settings;
    SelfSignedCertificate identity = SelfSignedCertificate::make();
    const QByteArray image = roundTripImageBytes();
    QUrl offered;
    // The handler reads `image` and `offered` through `this`; both are declared above the server,
    // so they exist before it and outlive it.
    LoopbackHttpsServer server { identity,
        [this](const LoopbackHttpsServer::Request& request) { return serve(request); } };
    // Set before the client below reads it.
    std::shared_ptr<FakeBundleInfo> bundle = [this] {
        auto made = std::make_shared<FakeBundleInfo>();
        made->values = { { QStringLiteral("OrveluneAPIKey"), QStringLiteral("key-123") } };
        made->service = server.url(QStringLiteral("/api.php"));
        made->domain = QStringLiteral("127.0.0.1");
        return made;
    }();
    std::shared_ptr<FakeWorkspace> workspace = std::make_shared<FakeWorkspace>();
    ScopedSeam<Platform::Paths> pathSeam { mac.paths() };
    ScopedSeam<Platform::BundleInfo> bundleSeam { bundle };
    ScopedSeam<Platform::Workspace> workspaceSeam { workspace };
    // Trusts the same certificate that the server presents, so the TLS handshake succeeds without
    // turning verification off.
    ScopedSeam<Platform::HttpTransport> httpSeam { std::make_shared<UpdateRoundTripTransport>(
        identity.trustingClientConfiguration()) };
    AppLogger logger { mac.folder(QStringLiteral("Logs")) };
    HubClient hub { {}, &logger };
    // The hub and the logger's address go into these services, so both are declared earlier and
    // are destroyed later.
    UpdateChecker::Services services = [this] {
        UpdateChecker::Services made = UpdateChecker::Services::defaults(hub);
        made.logger = &logger;
        return made;
    }();
    UpdateRoundTripHost host;
    UpdateChecker checker { services, host };
};

} // namespace

TEST_F(UpdateRoundTripTest, TheOfferedImageArrivesWholeAndOnThisSystemNothingDownloadedRuns)
{
    const QUrl address = server.url(QStringLiteral("/releases/Zorbelin-3.5.0.dmg"));
    check(address);
    ASSERT_TRUE(checker.availableUpdate()) << loggedLines(logger).join(u'\n').toStdString();
    EXPECT_EQ(*checker.availableUpdate(),
        (AppUpdateInfo {
            QStringLiteral("3.5.0"), address, QStringLiteral("Szybsze skanowanie.") }));
    EXPECT_FALSE(checker.updateCheckFailed());
    // Only the feed was asked: the check by itself fetches no image.
    ASSERT_EQ(server.requests().size(), 1);
    const QJsonObject asked = QJsonDocument::fromJson(server.requests().first().body).object();
    EXPECT_EQ(asked.value(QStringLiteral("action")), QStringLiteral("check_update"));
    EXPECT_EQ(asked.value(QStringLiteral("version")), AppVersion::shortVersion());

    UpdateInstaller installer { logger };
    const QList<Phase> phases = downloadOffered(installer);

    // A lower bound, as the number of progress steps depends on the pieces in which the body
    // arrives.
    ASSERT_GE(phases.size(), 3);
    EXPECT_EQ(phases.first(), Phase::downloading(0));
    EXPECT_TRUE(phases.contains(Phase::downloading(1))) << "the progress reached the store";
    EXPECT_TRUE(phases.contains(Phase::opening()));
    // Linux has no attach tool and no code signature: the image stays in its folder, never
    // started, and the sheet's text is the one answer (no folder is opened on it).
    EXPECT_EQ(installer.phase(),
        Phase::failed(QStringLiteral("Nie udało się otworzyć pobranego pliku.")));
    EXPECT_TRUE(workspace->launched.isEmpty());
    const QStringList folders = temporaryEntries();
    ASSERT_EQ(folders.size(), 1);
    EXPECT_TRUE(folders.first().startsWith(QStringLiteral("Zorbelin-update-")));
    const QString folder = mac.paths()->temporaryFolder + u'/' + folders.first();
    EXPECT_EQ(TestFiles::permissions(folder), 0700);
    const QString downloaded = folder + QStringLiteral("/Zorbelin-3.5.0.dmg");
    EXPECT_TRUE(workspace->revealed.isEmpty());
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both three-megabyte arrays on a
    // mismatch.
    EXPECT_TRUE(TestFiles::read(downloaded) == image) << "the image differs from what was served";
    // One feed request and one download, so the image was fetched in a single attempt.
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests().last().method, "GET");
    EXPECT_EQ(server.requests().last().target, "/releases/Zorbelin-3.5.0.dmg");
    EXPECT_EQ(updateLines().filter(u"update download").size(), 1);
    EXPECT_TRUE(updateLines().contains(
        QStringLiteral("[ERROR] [update] update open failed: Nie udało się otworzyć pobranego "
                       "pliku.")));
}

TEST_F(UpdateRoundTripTest, EachBrokenDownloadEndsInItsTextAndLeavesNothingBehind)
{
    // Accepts connections and never answers.
    LoopbackHttpsServer silent(identity, nullptr);
    const struct {
        const char* name;
        QUrl address;
        QString text;
        // What the download server was asked beside the feed.
        QList<QByteArray> fetched;
    } cases[] = {
        { "missing", server.url(QStringLiteral("/releases/missing.dmg")),
            QStringLiteral("Serwer nie udostępnił pliku. Spróbuj ponownie za chwilę."),
            { "/releases/missing.dmg" } },
        { "dropped", server.url(QStringLiteral("/releases/dropped.dmg")),
            QStringLiteral("Brak połączenia z internetem."), { "/releases/dropped.dmg" } },
        { "stalled", silent.url(QStringLiteral("/releases/Zorbelin-3.5.0.dmg")),
            QStringLiteral("Serwer nie odpowiada. Spróbuj ponownie."), {} },
        { "redirected off the domain", server.url(QStringLiteral("/releases/moved.dmg")),
            QStringLiteral("Nie udało się pobrać aktualizacji."), { "/releases/moved.dmg" } },
        { "offered off the domain", elsewhere(), QStringLiteral("Nieprawidłowy adres pliku."), {} },
    };
    for (const auto& sample : cases) {
        // The check adds one feed request, so the downloads start at asked + 1. In the first case
        // asked is 0 and mid(1) holds the missing file; the second starts with asked at 2 and
        // reads from 3.
        const qsizetype asked = server.requests().size();
        check(sample.address);
        ASSERT_TRUE(checker.availableUpdate()) << sample.name;
        // The checker passes on even the address off the domain, so the refusal comes from the
        // installer.
        EXPECT_EQ(checker.availableUpdate()->downloadURL, sample.address) << sample.name;

        // A fresh installer for each case, so no phase carries over from the one before.
        UpdateInstaller installer { logger };
        downloadOffered(installer);
        EXPECT_EQ(installer.phase(), Phase::failed(sample.text)) << sample.name;
        QList<QByteArray> fetched;
        for (const auto& request : server.requests().mid(asked + 1))
            fetched << request.target;
        // For the redirect this holds moved.dmg alone. The new location leads to this same server,
        // so following it would have added a second target.
        EXPECT_EQ(fetched, sample.fetched) << sample.name;
        EXPECT_EQ(temporaryEntries(), QStringList {}) << sample.name;
        EXPECT_TRUE(workspace->revealed.isEmpty()) << sample.name;
        EXPECT_TRUE(workspace->launched.isEmpty()) << sample.name;
    }
    // The stalled case leaves no trace in server.requests(); this count shows that the silent
    // server was reached, and once only.
    EXPECT_EQ(silent.connections(), 1);
}
