#include "Platform/HttpTransport.h"

#include "support/LoopbackHttpsServer.h"

#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

std::optional<Platform::HttpReply> post(
    Platform::HttpTransport& transport, const Platform::HttpRequest& request)
{
    auto reply = std::make_shared<std::optional<Platform::HttpReply>>();
    transport.post(request, [reply](const Platform::HttpReply& answer) { *reply = answer; });
    // The handler runs on the transport's thread; the server needs this one's event loop.
    if (!QTest::qWaitFor([&] { return reply->has_value(); }, 20000))
        return std::nullopt;
    return **reply;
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
    EXPECT_EQ(reply->error, Platform::HttpTransportError::None);
}

TEST_F(HttpTransportTest, AnUntrustedCertificateIsRefused)
{
    LoopbackHttpsServer server(identity, [](const LoopbackHttpsServer::Request&) {
        return LoopbackHttpsServer::Response { 200, {}, "{}" };
    });
    Platform::QtHttpTransport systemTrustOnly;
    const auto reply = post(systemTrustOnly, requestTo(server.url(QStringLiteral("/api"))));
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->status);
    EXPECT_EQ(reply->error, Platform::HttpTransportError::Other);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(HttpTransportTest, NetworkFailuresAreClassified)
{
    // A port that was just free: nothing listens there.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 closedPort = probe.serverPort();
    probe.close();
    const auto refused = post(
        trusting, requestTo(QUrl(QStringLiteral("https://127.0.0.1:%1/api").arg(closedPort))));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->error, Platform::HttpTransportError::CannotReachHost);

    LoopbackHttpsServer silent(identity, nullptr);
    Platform::HttpRequest request = requestTo(silent.url(QStringLiteral("/api")));
    request.timeout = std::chrono::milliseconds(300);
    const auto timedOut = post(trusting, request);
    ASSERT_TRUE(timedOut);
    EXPECT_FALSE(timedOut->status);
    EXPECT_EQ(timedOut->error, Platform::HttpTransportError::TimedOut);
}
