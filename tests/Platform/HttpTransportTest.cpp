/*
 * Drives the HTTP transport against a local HTTPS server with a self-signed certificate and checks
 * how answers, failures, limits and redirects are reported. The transport answers through
 * callbacks on its own thread, while the server lives on the test's thread, so the helpers turn
 * each call into a wait that keeps the event loop running. Results cross between the threads under
 * a mutex. Small requests go through post(); downloads go through a fixture that gives each one
 * its own file and collects its progress.
 */
#include "Platform/HttpTransport.h"

#include "support/LoopbackHttpsServer.h"
#include "support/TemporaryFolder.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <mutex>

namespace
{

// Sends the request and waits up to 20 seconds for the answer. An empty result means that the
// handler was never called in that time, which is different from an answer that carries an error.
std::optional<Platform::HttpReply> post(
    Platform::HttpTransport& transport, const Platform::HttpRequest& request)
{
    // Shared with the handler, which may still run after this function has given up waiting;
    // locals captured by reference would be gone by then.
    auto reply = std::make_shared<std::optional<Platform::HttpReply>>();
    auto mutex = std::make_shared<std::mutex>();
    transport.post(request, [reply, mutex](const Platform::HttpReply& answer) {
        std::lock_guard lock(*mutex);
        *reply = answer;
    });
    // The handler runs on the transport's thread; the server needs this one's event loop.
    const bool answered = QTest::qWaitFor(
        [&] {
            std::lock_guard lock(*mutex);
            return reply->has_value();
        },
        20000);
    // The lock inside the wait is released after every check, so the mutex can be taken again
    // here; it is not recursive.
    std::lock_guard lock(*mutex);
    return answered ? *reply : std::nullopt;
}

Platform::HttpRequest requestTo(const QUrl& url)
{
    Platform::HttpRequest request;
    request.url = url;
    request.headers = { { "Content-Type", "application/json" } };
    request.body = "{}";
    return request;
}

} // namespace

class HttpTransportTest : public ::testing::Test
{
protected:
    // Declared before the transport, whose configuration is built from this certificate.
    SelfSignedCertificate identity = SelfSignedCertificate::make();
    Platform::QtHttpTransport trusting { identity.trustingClientConfiguration() };
};

TEST_F(HttpTransportTest, ErrorStatusesArriveAsAnswersWithTheirBody)
{
    LoopbackHttpsServer server(identity, [](const LoopbackHttpsServer::Request&) {
        return LoopbackHttpsServer::Response { 503, {}, "busy" };
    });
    const auto reply = post(trusting, requestTo(server.url(QStringLiteral("/api"))));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 503);
    EXPECT_EQ(reply->body, "busy");
    // A status of 503 is still a complete HTTP answer, so it is no transport error.
    EXPECT_EQ(reply->error, Platform::HttpTransportError::None);
}

TEST_F(HttpTransportTest, AReplyLongerThanTheBoundIsRefusedAndOneAtTheBoundArrivesWhole)
{
    // Taken from a default request, as requestTo() leaves the limit alone; the cases follow the
    // default if it changes.
    const qint64 bound = Platform::HttpRequest().bodyLimit;
    // 64 MiB is 67108864 bytes, a sixteenth of the gigabyte that the last case announces.
    ASSERT_LE(bound, 64LL << 20) << "no bound a gigabyte reply would pass";
    const struct {
        qint64 length;
        bool lies; // announces a gigabyte and sends only what it has
        bool kept;
    } cases[] = {
        { bound, false, true },
        { bound + 1, false, false },
        { 4096, true, false },
    };
    for (const auto& c : cases) {
        LoopbackHttpsServer server(identity, [&c](const LoopbackHttpsServer::Request&) {
            LoopbackHttpsServer::Response response { 200, {}, QByteArray(c.length, 'x') };
            // Only 4096 bytes are sent, well within the limit, but the announced length is
            // 1073741824. The reply must be refused as too long is, with Other.
            if (c.lies)
                response.headers.append({ "Content-Length", QByteArray::number(1LL << 30) });
            return response;
        });
        const auto reply = post(trusting, requestTo(server.url(QStringLiteral("/api"))));
        ASSERT_TRUE(reply);
        // The status is kept even when the body is refused; what differs is the error and the
        // empty body.
        EXPECT_EQ(reply->status, 200);
        if (c.kept) {
            EXPECT_EQ(reply->error, Platform::HttpTransportError::None);
            EXPECT_EQ(reply->body.size(), c.length);
        } else {
            EXPECT_EQ(reply->error, Platform::HttpTransportError::Other) << c.length;
            EXPECT_TRUE(reply->body.isEmpty()) << c.length;
        }
    }
}

TEST_F(HttpTransportTest, AnUntrustedCertificateIsRefused)
{
    LoopbackHttpsServer server(identity, [](const LoopbackHttpsServer::Request&) {
        return LoopbackHttpsServer::Response { 200, {}, "{}" };
    });
    // Built without the test's certificate, so nothing vouches for the server.
    Platform::QtHttpTransport systemTrustOnly;
    const auto reply = post(systemTrustOnly, requestTo(server.url(QStringLiteral("/api"))));
    ASSERT_TRUE(reply);
    // The TLS handshake fails before any HTTP is exchanged: there is no status, and the server has
    // seen no request.
    EXPECT_FALSE(reply->status);
    EXPECT_EQ(reply->error, Platform::HttpTransportError::Other);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(HttpTransportTest, NetworkFailuresAreClassified)
{
    // A port that was just free: nothing listens there.
    QTcpServer probe;
    // Port 0 lets the system choose a free port, which is then closed again before it is used.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 closedPort = probe.serverPort();
    probe.close();
    const auto refused = post(
        trusting, requestTo(QUrl(QStringLiteral("https://127.0.0.1:%1/api").arg(closedPort))));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->error, Platform::HttpTransportError::CannotReachHost);

    // No handler, so the server never answers and only the time-out can end the request.
    LoopbackHttpsServer silent(identity, nullptr);
    Platform::HttpRequest request = requestTo(silent.url(QStringLiteral("/api")));
    // Far below the 20 seconds that post() waits, so the transport's own time-out is what is seen.
    request.timeout = std::chrono::milliseconds(300);
    const auto timedOut = post(trusting, request);
    ASSERT_TRUE(timedOut);
    EXPECT_FALSE(timedOut->status);
    EXPECT_EQ(timedOut->error, Platform::HttpTransportError::TimedOut);
}

// A byte every tenth of a second never leaves the idle time-out's bound; only the deadline
// ends such a reply.
TEST_F(HttpTransportTest, AReplyThatDripsEndsAtItsDeadline)
{
    LoopbackHttpsServer server(identity, [](const LoopbackHttpsServer::Request&) {
        // 1000 bytes at 100 ms each would take about 100 seconds.
        return LoopbackHttpsServer::Response { 200, {}, QByteArray(1000, 'x'),
            std::chrono::milliseconds(100) };
    });
    Platform::HttpRequest request = requestTo(server.url(QStringLiteral("/api")));
    // The idle limit is set far above the deadline, so it cannot be what ends this request after
    // half a second.
    request.timeout = std::chrono::milliseconds(60000);
    request.deadline = std::chrono::milliseconds(500);
    const auto reply = post(trusting, request);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->error, Platform::HttpTransportError::TimedOut);
    // The few bytes that had arrived are not handed over as a body.
    EXPECT_TRUE(reply->body.isEmpty());
}

namespace
{

// One download into a file of the test's folder, waited for on this thread, whose event
// loop the server needs.
struct DownloadOutcome {
    // Empty when no answer came within the wait. The written bytes are read back from the file
    // whatever the answer was, so tests can also check what a failed download left.
    std::optional<Platform::HttpReply> reply;
    QByteArray written;
    QList<std::pair<qint64, qint64>> progress;
};

class HttpDownloadTest : public HttpTransportTest
{
protected:
    // Takes the request by value and sets the file on its own copy, so a test can change its
    // request and pass it again. The optional callback gets the running transfer before the wait
    // begins, which is how a test cancels one.
    DownloadOutcome download(Platform::HttpDownloadRequest request,
        const std::function<void(Platform::HttpTransfer&)>& whileRunning = {})
    {
        // A new number for every call, so a second download in the same test does not start with
        // the file of the first.
        const QString path = folder.filePath(QStringLiteral("download-%1").arg(++downloads));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The transfer writes to this descriptor, so the file stays open until the wait is over.
        request.file = file.handle();
        auto reply = std::make_shared<std::optional<Platform::HttpReply>>();
        auto progress = std::make_shared<QList<std::pair<qint64, qint64>>>();
        auto mutex = std::make_shared<std::mutex>();
        const auto transfer = trusting.download(
            request,
            [progress, mutex](qint64 received, qint64 total) {
                std::lock_guard lock(*mutex);
                progress->append({ received, total });
            },
            [reply, mutex](const Platform::HttpReply& answer) {
                std::lock_guard lock(*mutex);
                *reply = answer;
            });
        if (whileRunning)
            whileRunning(*transfer);
        (void)QTest::qWaitFor(
            [&] {
                std::lock_guard lock(*mutex);
                return reply->has_value();
            },
            20000);
        // Closed before the file is read back by its path.
        file.close();
        std::lock_guard lock(*mutex);
        return { *reply, TestFiles::read(path), *progress };
    }

    TemporaryFolder folder;
    int downloads = 0;
};

Platform::HttpDownloadRequest downloadOf(const QUrl& url)
{
    Platform::HttpDownloadRequest request;
    request.url = url;
    // 64 MiB leaves ample room for the 3 MiB images; a test that is about the limit sets its own.
    request.largestBody = 64 * 1024 * 1024;
    return request;
}

} // namespace

TEST_F(HttpDownloadTest, TheBodyGoesToTheFileWithProgressTowardsItsLength)
{
    const QByteArray image(3 * 1024 * 1024, 'z');
    LoopbackHttpsServer server(identity, [&](const LoopbackHttpsServer::Request&) {
        return LoopbackHttpsServer::Response { 200, {}, image };
    });
    const DownloadOutcome outcome = download(downloadOf(server.url(QStringLiteral("/Z.dmg"))));
    ASSERT_TRUE(outcome.reply);
    EXPECT_EQ(outcome.reply->status, 200);
    EXPECT_EQ(outcome.reply->error, Platform::HttpTransportError::None);
    // The bytes went to the file, so the answer carries none of them.
    EXPECT_TRUE(outcome.reply->body.isEmpty());
    EXPECT_EQ(outcome.written, image);
    ASSERT_FALSE(outcome.progress.isEmpty());
    // The last report has received and total equal, here 3145728 for both.
    EXPECT_EQ(outcome.progress.last(), std::make_pair(qint64(image.size()), qint64(image.size())));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().method, "GET");
}

// A body past the bound the caller states is not taken: no more than the bound reaches the
// file, and one of exactly the bound is whole.
TEST_F(HttpDownloadTest, ABodyLongerThanTheBoundIsRefused)
{
    const QByteArray image(3 * 1024 * 1024, 'z');
    LoopbackHttpsServer server(identity, [&](const LoopbackHttpsServer::Request&) {
        return LoopbackHttpsServer::Response { 200, {}, image };
    });
    Platform::HttpDownloadRequest request = downloadOf(server.url(QStringLiteral("/Z.dmg")));
    // One byte too few: the limit is 3145727 for an image of 3145728 bytes.
    request.largestBody = image.size() - 1;
    const DownloadOutcome refused = download(request);
    ASSERT_TRUE(refused.reply);
    EXPECT_EQ(refused.reply->error, Platform::HttpTransportError::Other);
    EXPECT_LE(refused.written.size(), request.largestBody);

    request.largestBody = image.size();
    const DownloadOutcome whole = download(request);
    ASSERT_TRUE(whole.reply);
    EXPECT_EQ(whole.reply->error, Platform::HttpTransportError::None);
    EXPECT_EQ(whole.written, image);
}

TEST_F(HttpDownloadTest, AnErrorStatusIsAnAnswerAndADroppedConnectionIsOffline)
{
    LoopbackHttpsServer server(identity, [](const LoopbackHttpsServer::Request& request) {
        if (request.target == "/missing")
            return LoopbackHttpsServer::Response { 404, {}, "no such file" };
        // Announces 1000 bytes but sends 4, so the connection ends before the body is complete.
        return LoopbackHttpsServer::Response { 200, { { "Content-Length", "1000" } }, "half" };
    });
    const DownloadOutcome missing = download(downloadOf(server.url(QStringLiteral("/missing"))));
    ASSERT_TRUE(missing.reply);
    EXPECT_EQ(missing.reply->status, 404);
    // As with post(), an error status is an answer and not a transport error.
    EXPECT_EQ(missing.reply->error, Platform::HttpTransportError::None);

    const DownloadOutcome dropped = download(downloadOf(server.url(QStringLiteral("/Z.dmg"))));
    ASSERT_TRUE(dropped.reply);
    EXPECT_EQ(dropped.reply->error, Platform::HttpTransportError::Offline);
}

TEST_F(HttpDownloadTest, AStallTimesOutAndACancellationIsToldApart)
{
    LoopbackHttpsServer silent(identity, nullptr);
    Platform::HttpDownloadRequest request = downloadOf(silent.url(QStringLiteral("/Z.dmg")));
    // Nothing is ever sent, so the idle limit alone must end the download.
    request.idleTimeout = std::chrono::milliseconds(300);
    const DownloadOutcome stalled = download(request);
    ASSERT_TRUE(stalled.reply);
    EXPECT_EQ(stalled.reply->error, Platform::HttpTransportError::TimedOut);

    // Raised far beyond the 20 seconds of the wait, so that the end can only come from the
    // cancellation.
    request.idleTimeout = std::chrono::milliseconds(60000);
    const DownloadOutcome cancelled
        = download(request, [](Platform::HttpTransfer& transfer) { transfer.cancel(); });
    ASSERT_TRUE(cancelled.reply);
    EXPECT_EQ(cancelled.reply->error, Platform::HttpTransportError::Cancelled);
}

TEST_F(HttpDownloadTest, ADownloadThatDripsEndsAtItsDeadline)
{
    LoopbackHttpsServer server(identity, [](const LoopbackHttpsServer::Request&) {
        return LoopbackHttpsServer::Response { 200, {}, QByteArray(1000, 'x'),
            std::chrono::milliseconds(100) };
    });
    Platform::HttpDownloadRequest request = downloadOf(server.url(QStringLiteral("/Z.dmg")));
    // About five of the 1000 bytes can arrive by then, at one every 100 ms.
    request.deadline = std::chrono::milliseconds(500);
    const DownloadOutcome dripped = download(request);
    ASSERT_TRUE(dripped.reply);
    EXPECT_EQ(dripped.reply->error, Platform::HttpTransportError::TimedOut);
    // Some bytes may already be in the file when the deadline comes, so the check is only that the
    // body is not whole.
    EXPECT_LT(dripped.written.size(), 1000);
}

TEST_F(HttpDownloadTest, ARedirectIsFollowedOnlyWhereTheRuleAllows)
{
    LoopbackHttpsServer server(identity, [&](const LoopbackHttpsServer::Request& request) {
        if (request.target == "/image")
            return LoopbackHttpsServer::Response { 200, {}, "image" };
        // Both names mean this machine and the port is the same, so the host name is what the rule
        // has to tell apart.
        const QByteArray host = request.target == "/elsewhere" ? "localhost" : "127.0.0.1";
        return LoopbackHttpsServer::Response { 302,
            { { "Location",
                "https://" + host + ":" + QByteArray::number(server.port()) + "/image" } },
            {} };
    });
    Platform::HttpDownloadRequest request = downloadOf(server.url(QStringLiteral("/elsewhere")));
    // Asked about the target of the redirect, not about the address first requested.
    request.allowRedirect = [](const QUrl& target) { return target.host() == u"127.0.0.1"; };
    const DownloadOutcome refused = download(request);
    ASSERT_TRUE(refused.reply);
    EXPECT_EQ(refused.reply->error, Platform::HttpTransportError::Other);
    EXPECT_TRUE(refused.written.isEmpty());
    // The one request is that for /elsewhere itself; /image was not asked for.
    EXPECT_EQ(server.requests().size(), 1) << "the refused hop is never asked";

    // The rule stays in the request, but this path redirects to the host it allows.
    request.url = server.url(QStringLiteral("/here"));
    const DownloadOutcome followed = download(request);
    ASSERT_TRUE(followed.reply);
    EXPECT_EQ(followed.reply->status, 200);
    EXPECT_EQ(followed.written, "image");

    // Without a rule nothing is followed.
    request.allowRedirect = nullptr;
    // The address is the one just followed, so the missing rule is the only difference.
    const DownloadOutcome unruled = download(request);
    ASSERT_TRUE(unruled.reply);
    EXPECT_EQ(unruled.reply->error, Platform::HttpTransportError::Other);
}
