/*
 * Drives HubClient through a fake transport and checks what it sends, returns and logs. The
 * fixture puts fakes for bundle information, settings, system data and the machine serial behind
 * scoped seams, so a test alters a fake, makes a client and calls it. The transport keeps the
 * requests and supplies the replies, and log lines are read back from a file in a temporary
 * folder. Error entries arrive through posted events, so a test that counts them drains the older
 * ones, starts a spy and only then makes its call.
 */
#include "Services/Core/HubClient.h"

#include "Platform/Settings.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/MachineIdentity.h"
#include "support/FakeBundleInfo.h"
#include "support/FakeHttpTransport.h"
#include "support/FakeMachineSerial.h"
#include "support/FakeSystemInfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using Platform::HttpTransportError;

namespace
{

// Sets or clears ORVELUNE_API_KEY for one scope; the test main starts without it.
class EnvironmentKey
{
public:
    // An optional holding blank bytes still sets the variable, while nullopt removes it, so a test
    // can tell a blank key from an absent one.
    explicit EnvironmentKey(const std::optional<QByteArray>& value)
    {
        if (value)
            qputenv("ORVELUNE_API_KEY", *value);
        else
            qunsetenv("ORVELUNE_API_KEY");
    }
    // Clears the variable instead of restoring an earlier value, so nesting two of these would
    // leave it unset once the inner one ends.
    ~EnvironmentKey() { qunsetenv("ORVELUNE_API_KEY"); }
};

// QJsonObject keeps its keys sorted, so equal objects give equal text whatever the order of
// insertion, and a failed comparison prints readable JSON.
std::string text(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace

// The order of the members matters: the fakes are built before the seams that take them, and the
// temporary folder comes first so that it outlives the settings and the log kept inside it.
class HubClientTest : public ::testing::Test
{
protected:
    // The members exist by the time this body runs, so it only fills in a starting state in which
    // heartbeats, events, update checks and bug reports are all sent. Tests then change the part
    // they are about.
    HubClientTest()
    {
        bundle->values = {
            { QStringLiteral("CFBundleShortVersionString"), QStringLiteral("3.0.1") },
            { QStringLiteral("OrveluneDistributionChannel"), QStringLiteral("direct") },
            { QStringLiteral("OrveluneAPIKey"), QStringLiteral("key-123") },
        };
        // Without a stored true here, ping() and logEvent() would give the skipped answer and the
        // transport would see no request from them.
        settings->setValue(QStringLiteral("orvelune.analytics.optIn"), true);
    }

    // Tests that change the bundle do so before calling this, so they hold whether a value is read
    // at creation or at each call. The client gets a plain pointer to the log and must not be used
    // after the fixture is gone.
    std::unique_ptr<HubClient> makeClient() { return std::make_unique<HubClient>(transport, &log); }

    // What a reply of the fake transport gives through request().
    HubResponse outcomeOf(const Platform::HttpReply& reply)
    {
        // The reply has to be in place before the call. The client is a temporary that lives until
        // result() has returned. With a deferred transport result() would wait for a reply that
        // nobody gives, so use this only when the transport answers at once.
        transport->reply = reply;
        return makeClient()->request(QStringLiteral("check_update"), {}).result();
    }

    // Passing nullopt removes the key, which lets a table row tell an absent value from one of the
    // wrong type, such as the number 42 for the API key.
    void setBundleValue(const QString& key, const std::optional<QVariant>& value)
    {
        if (value)
            bundle->values[key] = *value;
        else
            bundle->values.remove(key);
    }

    // The index counts from the first request of the test, over all clients sharing the transport.
    // A body that is not a JSON object comes back as an empty object, so the caller's comparison
    // fails.
    QJsonObject sentBody(qsizetype index) const
    {
        return QJsonDocument::fromJson(transport->requests().at(index).body).object();
    }

    // The body every request carries besides its action's own fields.
    QJsonObject commonFields(const QString& action) const
    {
        // The expected hash is computed with the code under test, from the serial given to the
        // fake below. Its digests are checked against fixed values in the MachineIdentity tests.
        const QString hash
            = MachineIdentity::hashedMachineID(QStringLiteral("C02XK1ZZMD6R"), bundle->identifier);
        // The hash and the version each go out under two names, and both must be kept in step.
        // os_major is a number, so the text "14" would not compare equal.
        return {
            { "action", action },
            { "app_key", "key-123" },
            { "machine_id_hash", hash },
            { "machine_hash", hash },
            { "app_version", "3.0.1" },
            { "version", "3.0.1" },
            { "channel", "direct" },
            { "locale", "pl_PL" },
            { "os_version", "14.5.0" },
            { "os_major", 14 },
        };
    }

    // The lines written to the log so far (info lines included).
    QString logText()
    {
        // Flushing first brings entries still on their way into the file before it is read.
        log.flush();
        QFile file(log.logPath());
        // A file that cannot be opened gives empty text, so a check for a line in it fails instead
        // of passing unnoticed.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The log announces error entries through posted events: deliver those of earlier
    // exchanges before a spy starts counting.
    static void drainAnnouncements() { QCoreApplication::processEvents(); }

    // Error entries announced by the log, as "category|message".
    QStringList errorsAnnounced(QSignalSpy& spy, int atLeast)
    {
        // Runs the event loop for up to 60 seconds, because the entries come as posted events. The
        // wait ends once atLeast entries are there; any extra one delivered by then lands in the
        // list and fails the caller's exact comparison.
        EXPECT_TRUE(QTest::qWaitFor([&] { return spy.count() >= atLeast; }, 60000));
        QStringList result;
        // The signal carries the message first and the category second, so the two are swapped
        // here: ("boom", "hub") becomes "hub|boom".
        for (const QList<QVariant>& entry : spy)
            result << entry.at(1).toString() + u'|' + entry.at(0).toString();
        return result;
    }

    QTemporaryDir dir;
    std::shared_ptr<FakeBundleInfo> bundle = std::make_shared<FakeBundleInfo>();
    std::shared_ptr<Platform::Settings> settings
        = std::make_shared<Platform::LinuxSettings>(dir.filePath(QStringLiteral("defaults.ini")));
    std::shared_ptr<FakeSystemInfo> system = std::make_shared<FakeSystemInfo>();
    std::shared_ptr<FakeMachineSerial> serial
        = std::make_shared<FakeMachineSerial>(QStringLiteral("C02XK1ZZMD6R"));
    std::shared_ptr<FakeHttpTransport> transport = std::make_shared<FakeHttpTransport>();
    // The shared pointers above stay usable after a fake is installed, so a test can still change
    // what the fake answers in the middle of its run.
    Platform::ScopedSeam<Platform::BundleInfo> bundleSeam { bundle };
    Platform::ScopedSeam<Platform::Settings> settingsSeam { settings };
    Platform::ScopedSeam<Platform::SystemInfo> systemSeam { system };
    Platform::ScopedSeam<Platform::MachineSerial> serialSeam { serial };
    AppLogger log { dir.filePath(QStringLiteral("log")) };
};

// Sends four actions through one client and compares each request in full: address, headers,
// timeout and body. Request i has to belong to case i, so a call that sent none or two would be
// noticed at once.
TEST_F(HubClientTest, EveryActionPostsItsOwnFieldsWithTheCommonOnes)
{
    struct Case {
        QString action;
        // A callable is needed because ping(), reportBug() and logEvent() build their own
        // payloads, while check_update hands its payload to request() directly.
        std::function<QFuture<HubResponse>(HubClient&)> call;
        QJsonObject ownFields;
    };
    // The log_event case captures this by reference and also expects it back as event_data, so the
    // nested object has to arrive unchanged.
    const QJsonObject event { { "files", 12 }, { "bytes", 4096 } };
    // The text of the log goes out twice, as log_content and as logs. check_update passes a
    // version, but that is also a common field, so the case lists no fields of its own.
    const Case cases[] = {
        { "ping", [](HubClient& c) { return c.ping(); }, { { "model", "Mac14,2" } } },
        { "report_bug",
            [](HubClient& c) {
                return c.reportBug(QStringLiteral("Skaner się zawiesza"), "ala@example.pl",
                    QStringLiteral("linia 1\nlinia 2"));
            },
            { { "message", QStringLiteral("Skaner się zawiesza") }, { "email", "ala@example.pl" },
                { "log_content", "linia 1\nlinia 2" }, { "logs", "linia 1\nlinia 2" } } },
        { "log_event", [&](HubClient& c) { return c.logEvent("scan_complete", event); },
            { { "event_name", "scan_complete" }, { "event_data", event } } },
        { "check_update",
            [](HubClient& c) {
                return c.request(QStringLiteral("check_update"), { { "version", "3.0.1" } });
            },
            {} },
    };
    auto client = makeClient();
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.action.toStdString());
        const HubResponse response = c.call(*client).result();
        EXPECT_TRUE(response.success);
        // Stops the test here if nothing was sent, since at(i) below would otherwise reach past
        // the end.
        ASSERT_EQ(transport->requests().size(), i + 1);

        const Platform::HttpRequest sent = transport->requests().at(i);
        EXPECT_EQ(sent.url, QUrl("https://hub.example.test/api?action=" + c.action));
        const QList<QPair<QByteArray, QByteArray>> headers { { "Content-Type", "application/json" },
            { "X-API-KEY", "key-123" } };
        // Comparing the lists fixes the order of the headers too, and an additional header would
        // fail.
        EXPECT_EQ(sent.headers, headers);
        EXPECT_EQ(sent.timeout, std::chrono::seconds(8));
        // JSON writes a line break inside a value as a backslash and an n, so the two-line log of
        // the bug report does not trip this check; only indented output would.
        EXPECT_FALSE(sent.body.contains('\n')) << "compact JSON";

        QJsonObject expected = commonFields(c.action);
        // insert() replaces a field of the same name, so here an own field would win over a common
        // one, the reverse of the client's rule. None of the cases has such a clash, and a new one
        // must not add it.
        for (auto it = c.ownFields.begin(); it != c.ownFields.end(); ++it)
            expected.insert(it.key(), it.value());
        // Whole bodies are compared, so a field too many fails just as a missing one does.
        EXPECT_EQ(text(sentBody(i)), text(expected));
        EXPECT_TRUE(logText().contains(
            "api request start action=" + c.action + " version=3.0.1 channel=direct"));
    }
}

// The common fields are laid over the payload, so a caller cannot change the action, key, version
// or channel: 0.0.1 goes out as 3.0.1 and beta as direct. The extra field clashes with nothing and
// passes through.
TEST_F(HubClientTest, CommonFieldsOverwritePayloadFieldsOfTheSameName)
{
    auto client = makeClient();
    // The future can be dropped, as the transport already holds the request when request()
    // returns.
    client->request(QStringLiteral("check_update"),
        { { "version", "0.0.1" }, { "action", "report_bug" }, { "app_key", "someone-elses" },
            { "channel", "beta" }, { "extra", true } });
    const QJsonObject body = sentBody(0);
    EXPECT_EQ(body.value("version"), "3.0.1");
    EXPECT_EQ(body.value("action"), "check_update");
    EXPECT_EQ(body.value("app_key"), "key-123");
    EXPECT_EQ(body.value("channel"), "direct");
    EXPECT_EQ(body.value("extra"), true);
    // The address takes its action from the argument too, so it agrees with the body even when the
    // payload names another action.
    EXPECT_EQ(transport->requests().at(0).url.query(), "action=check_update");
}

// ping() and logEvent() are sent only when the channel is exactly "direct" and the opt-in is
// stored as true; a choice never made counts as a refusal. A call held back still reports success
// and puts the reason in its data.
TEST_F(HubClientTest, HeartbeatAndEventsNeedTheDirectChannelAndTheOptIn)
{
    struct Case {
        const char* name;
        std::optional<QVariant> channel;
        // nullopt leaves the setting absent, which is a different start from a stored false but
        // must end the same way.
        std::optional<QVariant> optIn;
        bool sent;
    };
    const Case cases[] = {
        { "direct, opted in", QStringLiteral("direct"), true, true },
        { "direct, opt-in absent", QStringLiteral("direct"), std::nullopt, false },
        { "direct, opted out", QStringLiteral("direct"), false, false },
        { "dev, opted in", QStringLiteral("dev"), true, false },
        { "channel is case-sensitive", QStringLiteral("Direct"), true, false },
        { "no channel", std::nullopt, true, false },
    };
    // No error is set and success is true, so a caller that looks only at success sees nothing
    // wrong with a skipped call.
    const HubResponse skipped { true, std::nullopt,
        QJsonObject { { "skipped", "telemetry_disabled" } } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBundleValue(QStringLiteral("OrveluneDistributionChannel"), c.channel);
        // The fixture and the row before leave a value behind. Without this the "opt-in absent"
        // row would find the true stored by the first row.
        settings->remove(QStringLiteral("orvelune.analytics.optIn"));
        auto client = makeClient();
        // The permission is read at every call, not at creation.
        if (c.optIn)
            settings->setValue(QStringLiteral("orvelune.analytics.optIn"), *c.optIn);

        // Requests pile up over the rows, so each row counts from its own start: the first goes
        // from 0 to 2 and the others stay at 2.
        const qsizetype before = transport->requests().size();
        const HubResponse ping = client->ping().result();
        const HubResponse event = client->logEvent("scan_complete", {}).result();
        if (c.sent) {
            EXPECT_EQ(transport->requests().size(), before + 2);
            EXPECT_EQ(ping.data, QJsonObject({ { "success", true } }));
        } else {
            EXPECT_EQ(transport->requests().size(), before);
            EXPECT_EQ(ping, skipped);
            EXPECT_EQ(event, skipped);
        }
    }
}

// These two actions pass no permission check, so they go out with the opt-in false and no channel
// in the bundle. The missing channel reads as "dev", both from channel() and in the body.
TEST_F(HubClientTest, UpdateChecksAndBugReportsIgnoreTheStatisticsChoice)
{
    bundle->values.remove(QStringLiteral("OrveluneDistributionChannel"));
    settings->setValue(QStringLiteral("orvelune.analytics.optIn"), false);
    auto client = makeClient();
    EXPECT_EQ(client->channel(), "dev");

    client->reportBug("x", "", "");
    client->request(QStringLiteral("check_update"), {});
    ASSERT_EQ(transport->requests().size(), 2);
    EXPECT_EQ(sentBody(0).value("channel"), "dev");
    EXPECT_EQ(sentBody(1).value("action"), "check_update");
}

// The environment is asked first and the bundle second. Each value is trimmed, and one that is
// empty afterwards counts as missing. With no key from either, apiKey() returns the placeholder
// and hasConfiguredAPIKey() is false.
TEST_F(HubClientTest, KeyComesFromTheEnvironmentThenTheBundleAndBlankMeansNone)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> environment;
        std::optional<QVariant> bundleValue;
        QString expectedKey;
    };
    // A bundle that holds this very text counts as having no key, the same as a bundle with none.
    const QString placeholder = QStringLiteral("ORVELUNE_PLACEHOLDER_KEY");
    // For example, "  env-key \n" is read as "env-key", while " \n\t" trims to nothing and the
    // bundle is asked. The number 42 is not turned into the text "42" but treated as missing.
    const Case cases[] = {
        { "environment wins, trimmed", QByteArray("  env-key \n"), QStringLiteral("plist-key"),
            "env-key" },
        { "blank environment falls through", QByteArray(" \n\t"), QStringLiteral(" plist-key\n"),
            "plist-key" },
        { "no environment", std::nullopt, QStringLiteral("plist-key"), "plist-key" },
        { "both blank", QByteArray(" "), QStringLiteral("\n "), placeholder },
        { "bundle value not text", std::nullopt, 42, placeholder },
        { "placeholder in the bundle", std::nullopt, placeholder, placeholder },
        { "nothing anywhere", std::nullopt, std::nullopt, placeholder },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one row only, so the variable is gone before the next row sets its own, and it
        // is in place before the client is made.
        EnvironmentKey environment(c.environment);
        setBundleValue(QStringLiteral("OrveluneAPIKey"), c.bundleValue);
        auto client = makeClient();
        EXPECT_EQ(client->apiKey(), c.expectedKey);
        EXPECT_EQ(client->hasConfiguredAPIKey(), c.expectedKey != placeholder);
    }
}

// A missing key ends the call before it reaches the transport. The caller gets the code
// missing_api_key with a text for the user, and one error entry names the action held back.
TEST_F(HubClientTest, WithoutAKeyNothingIsSent)
{
    bundle->values.remove(QStringLiteral("OrveluneAPIKey"));
    drainAnnouncements();
    QSignalSpy errors(&log, &AppLogger::didLogError);
    // A bug report does not depend on the statistics choice, so the missing key is what holds it
    // back here.
    const HubResponse response = makeClient()->reportBug("opis", "", "dziennik").result();

    EXPECT_TRUE(transport->requests().isEmpty());
    EXPECT_EQ(response,
        (HubResponse { false,
            QStringLiteral("Ten build nie ma skonfigurowanego klucza "
                           "API. Zbuduj paczkę z ORVELUNE_API_KEY."),
            QJsonObject { { "code", "missing_api_key" } } }));
    EXPECT_EQ(errorsAnnounced(errors, 1),
        QStringList { "hub|api request blocked: missing_api_key action=report_bug" });
}

// An address needs the https scheme and a host, or the call ends with "Invalid URL" and no
// request. Of a usable address the port and path are kept and the whole query gives way to the
// action, so "?old=1&action=x" becomes "?action=check_update".
TEST_F(HubClientTest, OnlyAnHttpsAddressWithAHostIsUsedAndItsQueryIsReplaced)
{
    struct Case {
        QString base;
        // nullopt marks an address that must be refused.
        std::optional<QUrl> sentTo;
    };
    const Case cases[] = {
        { "https://hub.example.test/api?old=1&action=x",
            QUrl("https://hub.example.test/api?action=check_update") },
        { "https://hub.example.test:8443/v1/app.php",
            QUrl("https://hub.example.test:8443/v1/app.php?action=check_update") },
        { "http://hub.example.test/api", std::nullopt },
        { "ftp://hub.example.test/api", std::nullopt },
        { "https:///api", std::nullopt },
        { "", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base.toStdString());
        bundle->service = QUrl(c.base);
        drainAnnouncements();
        QSignalSpy errors(&log, &AppLogger::didLogError);
        const qsizetype before = transport->requests().size();
        const HubResponse response = makeClient()->request("check_update", {}).result();
        if (c.sentTo) {
            ASSERT_EQ(transport->requests().size(), before + 1);
            EXPECT_EQ(transport->requests().last().url, *c.sentTo);
        } else {
            EXPECT_EQ(transport->requests().size(), before);
            // The data is absent here, whereas a missing key or a transport failure does fill in a
            // code.
            EXPECT_EQ(
                response, (HubResponse { false, QStringLiteral("Invalid URL"), std::nullopt }));
            EXPECT_EQ(errorsAnnounced(errors, 1),
                QStringList { "hub|api request failed: invalid_url action=check_update" });
        }
    }
}

// A status from 200 to 299 has its body parsed. Success needs the Boolean true, so the text "true"
// is a failure. A JSON object is handed on whole even when it reports a refusal; an array, other
// text or an empty body gives the code bad_response instead.
TEST_F(HubClientTest, SuccessfulStatusesAreReadAsJsonObjects)
{
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        bool success;
        // Filled only when the reply's error is text. A number or a missing error gives nullopt,
        // and the log then says "unknown".
        std::optional<QString> error;
        bool keepsWholeReply;
        // A missing code is logged as "none". For a body that is no object the line gives its size
        // instead: "[1,2]" is 5 bytes and "<html>" is 6.
        QString logLine;
    };
    const QByteArray update = R"({"success":true,"code":"ok","data":{"update_available":true,)"
                              R"("latest_version":"3.1.0"}})";
    const Case cases[] = {
        { "accepted", 200, update, true, std::nullopt, true,
            "api request success action=check_update status=200 code=ok" },
        { "refused without a code", 200, R"({"success":false,"error":"Nieznana wersja"})", false,
            QStringLiteral("Nieznana wersja"), true,
            "api request failed action=check_update status=200 code=none error=Nieznana wersja" },
        { "error that is not text", 201, R"({"success":false,"error":7,"code":"limit"})", false,
            std::nullopt, true,
            "api request failed action=check_update status=201 code=limit error=unknown" },
        { "success that is not a Boolean", 200, R"({"success":"true"})", false, std::nullopt, true,
            "api request failed action=check_update status=200 code=none error=unknown" },
        { "array", 200, "[1,2]", false,
            QStringLiteral("Serwer zwrócił nieprawidłową odpowiedź. Spróbuj ponownie za chwilę."),
            false, "api request bad_json action=check_update status=200 bytes=5" },
        { "not JSON", 299, "<html>", false,
            QStringLiteral("Serwer zwrócił nieprawidłową odpowiedź. Spróbuj ponownie za chwilę."),
            false, "api request bad_json action=check_update status=299 bytes=6" },
        { "empty", 204, "", false,
            QStringLiteral("Serwer zwrócił nieprawidłową odpowiedź. Spróbuj ponownie za chwilę."),
            false, "api request bad_json action=check_update status=204 bytes=0" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HubResponse response = outcomeOf(FakeHttpTransport::answer(c.status, c.body));
        EXPECT_EQ(response.success, c.success);
        EXPECT_EQ(response.error, c.error);
        if (c.keepsWholeReply)
            EXPECT_EQ(response.data, QJsonDocument::fromJson(c.body).object());
        else
            EXPECT_EQ(response.data, QJsonObject({ { "code", "bad_response" } }));
        // The log grows with every row and is searched as a whole, so each logLine has to differ
        // from the others for the check to mean anything.
        EXPECT_TRUE(logText().contains(c.logLine)) << c.logLine.toStdString();
    }
    // code() takes the code from the top level of the reply, beside the nested data object.
    EXPECT_EQ(outcomeOf(FakeHttpTransport::answer(200, update)).code(), "ok");
}

// Outside 200 to 299 the status alone picks the text: 404, 429 and 503 have their own, 401 and 403
// share one, the other 5xx statuses share another, and the rest get a general one. Pairs such as
// 428 and 430 or 599 and 600 lie just beside a special case or range.
TEST_F(HubClientTest, OtherStatusesAndTransportFailuresGetFriendlyTexts)
{
    const QString rejected = QStringLiteral(
        "Serwer odrzucił żądanie (%1). Upewnij się, że używasz aktualnej wersji aplikacji.");
    const QString serverError
        = QStringLiteral("Serwer usługi zgłosił błąd (%1). Spróbuj ponownie później.");
    const QString otherAnswer
        = QStringLiteral("Serwer usługi odpowiedział błędem (%1). Spróbuj ponownie później.");
    struct Case {
        int status;
        QString error;
    };
    const Case statuses[] = {
        { 401, rejected.arg(401) },
        { 403, rejected.arg(403) },
        { 404,
            QStringLiteral("Nie znaleziono usługi na serwerze (404). Skontaktuj się z pomocą.") },
        { 429, QStringLiteral("Zbyt wiele prób. Odczekaj chwilę i spróbuj ponownie.") },
        { 503,
            QStringLiteral("Serwer usługi jest chwilowo niedostępny (503). Spróbuj ponownie za "
                           "kilka minut.") },
        { 500, serverError.arg(500) },
        { 502, serverError.arg(502) },
        { 504, serverError.arg(504) },
        { 599, serverError.arg(599) },
        { 302, otherAnswer.arg(302) },
        { 402, otherAnswer.arg(402) },
        { 428, otherAnswer.arg(428) },
        { 430, otherAnswer.arg(430) },
        { 600, otherAnswer.arg(600) },
        { 199, otherAnswer.arg(199) },
    };
    for (const Case& c : statuses) {
        SCOPED_TRACE(c.status);
        drainAnnouncements();
        QSignalSpy errors(&log, &AppLogger::didLogError);
        // The body of a refused request is never read, even when it claims success.
        const HubResponse response
            = outcomeOf(FakeHttpTransport::answer(c.status, R"({"success":true})"));
        EXPECT_EQ(response,
            (HubResponse { false, c.error,
                QJsonObject { { "code", QStringLiteral("http_%1").arg(c.status) },
                    { "http_status", c.status } } }));
        // The size is logged although the content is not used: {"success":true} is 16 bytes.
        EXPECT_EQ(errorsAnnounced(errors, 1),
            QStringList { QStringLiteral("hub|api request http_error action=check_update "
                                         "status=%1 bytes=16")
                              .arg(c.status) });
    }

    // A reply without any status counts as status 0.
    EXPECT_EQ(outcomeOf(Platform::HttpReply {}).error, otherAnswer.arg(0));
    EXPECT_EQ(outcomeOf(Platform::HttpReply {}).code(), "http_0");

    // The error kind picks the text shown to the user, while the transport's own wording, here
    // "Host unreachable", goes only to the log.
    struct TransportCase {
        HttpTransportError error;
        QString text;
    };
    const TransportCase failures[] = {
        { HttpTransportError::Offline,
            QStringLiteral("Brak połączenia z internetem. Sprawdź sieć i spróbuj ponownie.") },
        { HttpTransportError::TimedOut,
            QStringLiteral("Serwer nie odpowiedział na czas. Spróbuj ponownie za chwilę.") },
        { HttpTransportError::CannotReachHost,
            QStringLiteral("Nie udało się nawiązać połączenia z serwerem usługi. Spróbuj ponownie "
                           "później.") },
        { HttpTransportError::Other,
            QStringLiteral("Nie udało się połączyć z serwerem. Sprawdź "
                           "internet i spróbuj ponownie.") },
    };
    for (const TransportCase& c : failures) {
        SCOPED_TRACE(c.text.toStdString());
        drainAnnouncements();
        QSignalSpy errors(&log, &AppLogger::didLogError);
        const HubResponse response
            = outcomeOf(FakeHttpTransport::failure(c.error, QStringLiteral("Host unreachable")));
        // The four failures share the code "transport", so code() cannot tell a timeout from a
        // missing connection; only the text differs.
        EXPECT_EQ(
            response, (HubResponse { false, c.text, QJsonObject { { "code", "transport" } } }));
        EXPECT_EQ(errorsAnnounced(errors, 1),
            QStringList { "hub|api request exception action=check_update error=Host "
                          "unreachable" });
    }
}

// A deferred transport holds each reply until respond() names a request by its index. Answering
// request 1 before request 0 shows that a reply is tied to its own future and not to the order of
// sending.
TEST_F(HubClientTest, OverlappingRequestsEachGetTheirOwnReply)
{
    transport->deferred = true;
    auto client = makeClient();
    QFuture<HubResponse> first = client->request(QStringLiteral("check_update"), {});
    QFuture<HubResponse> second = client->reportBug("opis", "", "");
    EXPECT_FALSE(first.isFinished());
    EXPECT_FALSE(second.isFinished());

    transport->respond(1, FakeHttpTransport::answer(200, R"({"success":true,"report_id":"R-7"})"));
    // Stops the test if the future is still open, because result() would then wait without end.
    ASSERT_TRUE(second.isFinished());
    EXPECT_FALSE(first.isFinished());
    ASSERT_TRUE(second.result().data);
    EXPECT_EQ(second.result().data->value("report_id"), "R-7");

    // A transport failure also finishes the future with an ordinary response, so the waiting
    // caller needs no separate error path.
    transport->respond(0, FakeHttpTransport::failure(HttpTransportError::TimedOut));
    ASSERT_TRUE(first.isFinished());
    EXPECT_EQ(first.result().code(), "transport");
}
