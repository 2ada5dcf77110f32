/*
 * Runs HubClient against real local HTTPS servers to check what it sends, how it reads the reply
 * and which redirects it follows. The fixture supplies the service address and API key through a
 * fake bundle and lets the client trust the servers' certificate. Each test gives a server a
 * handler, sends one or more requests through exchange(), and then compares the response with what
 * the servers recorded.
 */
#include "Services/Core/HubClient.h"

#include "Platform/HttpTransport.h"
#include "Services/Core/AppLogger.h"
#include "support/FakeBundleInfo.h"
#include "support/LoopbackHttpsServer.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// Real exchanges through Qt's network stack with a TLS server on 127.0.0.1 whose
// certificate is made here and trusted by this client only.
class HubClientNetworkTest : public ::testing::Test
{
protected:
    HubClientNetworkTest()
    {
        bundle->values = { { QStringLiteral("OrveluneAPIKey"), QStringLiteral("key-123") } };
    }

    // Sends one request with a fresh client; the service address is set first, so a test can aim
    // successive calls at different paths.
    HubResponse exchange(const QUrl& service)
    {
        bundle->service = service;
        HubClient client(
            std::make_shared<Platform::QtHttpTransport>(identity.trustingClientConfiguration()),
            &log);
        // The wait below keeps the event loop running, which Qt's network code needs to make
        // progress; blocking on the future here would stall it.
        QFuture<HubResponse> future = client.request(QStringLiteral("check_update"), {});
        // Bounded: the transfer time-out ends every exchange well before this.
        EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 20000));
        // Calling result() on an unfinished future would block, so after a time-out an empty
        // response is returned and the test can go on to fail.
        return future.isFinished() ? future.result() : HubResponse {};
    }

    static LoopbackHttpsServer::Response json(const QByteArray& body)
    {
        return { 200, { { "Content-Type", "application/json" } }, body };
    }

    QTemporaryDir dir;
    // One identity serves both sides: the servers present it and the client's configuration trusts
    // it.
    SelfSignedCertificate identity = SelfSignedCertificate::make();
    std::shared_ptr<FakeBundleInfo> bundle = std::make_shared<FakeBundleInfo>();
    Platform::ScopedSeam<Platform::BundleInfo> bundleSeam { bundle };
    AppLogger log { dir.filePath(QStringLiteral("log")) };
};

TEST_F(HubClientNetworkTest, ReplyOfARealServerIsParsed)
{
    LoopbackHttpsServer server(identity, [](const LoopbackHttpsServer::Request&) {
        return json(R"({"success":true,"code":"ok","data":{"update_available":false}})");
    });
    const HubResponse response = exchange(server.url(QStringLiteral("/api.php")));

    EXPECT_TRUE(response.success);
    EXPECT_EQ(response.code(), "ok");
    ASSERT_EQ(server.requests().size(), 1);
    const LoopbackHttpsServer::Request request = server.requests().first();
    EXPECT_EQ(request.method, "POST");
    // The action goes out twice, in the query and in the JSON body, and both are checked.
    EXPECT_EQ(request.target, "/api.php?action=check_update");
    EXPECT_EQ(request.headers.value("x-api-key"), "key-123");
    EXPECT_EQ(request.headers.value("content-type"), "application/json");
    EXPECT_EQ(QJsonDocument::fromJson(request.body).object().value("action"), "check_update");
}

TEST_F(HubClientNetworkTest, RedirectsAreFollowedOnlyWithinTheSameOrigin)
{
    LoopbackHttpsServer elsewhere(
        identity, [](const LoopbackHttpsServer::Request&) { return json(R"({"success":true})"); });
    const QByteArray foreign = elsewhere.url(QStringLiteral("/api.php")).toEncoded();
    // The handler keeps references to its surroundings, so the foreign address is declared before
    // this server and outlives it.
    LoopbackHttpsServer server(identity, [&](const LoopbackHttpsServer::Request& request) {
        // Matched by prefix because the client appends the action as a query to the path.
        if (request.target.startsWith("/moved"))
            return LoopbackHttpsServer::Response { 307, { { "Location", "/api.php" } }, {} };
        if (request.target.startsWith("/away"))
            return LoopbackHttpsServer::Response { 307, { { "Location", foreign } }, {} };
        return json(R"({"success":true,"code":"followed"})");
    });

    const HubResponse followed = exchange(server.url(QStringLiteral("/moved")));
    EXPECT_EQ(followed.code(), "followed");
    ASSERT_EQ(server.requests().size(), 2);
    // Within the same origin the second request must carry the key again.
    EXPECT_EQ(server.requests().at(1).headers.value("x-api-key"), "key-123");

    // Same host, another port: another origin, so neither the key header nor the body goes.
    const HubResponse refused = exchange(server.url(QStringLiteral("/away")));
    EXPECT_FALSE(refused.success);
    // The unfollowed redirect comes back as a failure whose code is built from the status: 307
    // gives "http_307".
    EXPECT_EQ(refused.code(), "http_307");
    ASSERT_TRUE(refused.data);
    EXPECT_EQ(refused.data->value("http_status"), 307);
    // Not even a connection may be opened to the other server, which is stricter than its having
    // received no request.
    EXPECT_EQ(elsewhere.connections(), 0);
    EXPECT_TRUE(elsewhere.requests().isEmpty());
}
