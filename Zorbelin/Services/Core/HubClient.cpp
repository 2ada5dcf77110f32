/*
 * Posts JSON requests to the web service, one action per request, and answers each with a future
 * of HubResponse. The public calls build a payload for request(), which checks the key and the
 * address, has body() add the common fields and hands the result to the transport. The reply
 * passes through interpret(), and a JSON object also through interpretObject(), on its way into
 * the future. Failures arrive as a response with success false and an error text. Pings and events
 * are dropped while telemetry is off.
 */
#include "Services/Core/HubClient.h"

#include "Models/AppVersion.h"
#include "Models/OnboardingState.h"
#include "Platform/BundleInfo.h"
#include "Platform/HttpTransport.h"
#include "Platform/Settings.h"
#include "Platform/SystemInfo.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/MachineIdentity.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QPromise>
#include <QUrlQuery>

namespace
{

const QString kCategory = QStringLiteral("hub");
const QString kPlaceholderKey = QStringLiteral("ORVELUNE_PLACEHOLDER_KEY");
constexpr std::chrono::milliseconds kTimeout { 8000 };

// Wraps an answer known at once, so early exits look to the caller like a real reply. Without
// finish() the promise's destructor would cancel the future.
QFuture<HubResponse> finished(const HubResponse& response)
{
    QPromise<HubResponse> promise;
    promise.start();
    promise.addResult(response);
    promise.finish();
    return promise.future();
}

HubResponse failure(const QString& error, const QJsonObject& data)
{
    return { false, error, data };
}

// Single codes are tested before the range: 503 gets its own text, while 500 or 502 falls to the
// 500 to 599 branch and 418 to the last return.
QString friendlyHTTPError(int status)
{
    const QString number = QString::number(status);
    if (status == 401 || status == 403)
        return QStringLiteral("Serwer odrzucił żądanie (%1). Upewnij się, że używasz aktualnej "
                              "wersji aplikacji.")
            .arg(number);
    if (status == 404)
        return QStringLiteral("Nie znaleziono usługi na serwerze (404). Skontaktuj się z pomocą.");
    if (status == 429)
        return QStringLiteral("Zbyt wiele prób. Odczekaj chwilę i spróbuj ponownie.");
    if (status == 503)
        return QStringLiteral(
            "Serwer usługi jest chwilowo niedostępny (503). Spróbuj ponownie za kilka minut.");
    if (status >= 500 && status <= 599)
        return QStringLiteral("Serwer usługi zgłosił błąd (%1). Spróbuj ponownie później.")
            .arg(number);
    return QStringLiteral("Serwer usługi odpowiedział błędem (%1). Spróbuj ponownie później.")
        .arg(number);
}

QString friendlyTransportError(Platform::HttpTransportError error)
{
    using Platform::HttpTransportError;
    // With no default branch, the compiler can warn when an enumerator is added; those listed last
    // share the general text below.
    switch (error) {
    case HttpTransportError::Offline:
        return QStringLiteral("Brak połączenia z internetem. Sprawdź sieć i spróbuj ponownie.");
    case HttpTransportError::TimedOut:
        return QStringLiteral("Serwer nie odpowiedział na czas. Spróbuj ponownie za chwilę.");
    case HttpTransportError::CannotReachHost:
        return QStringLiteral("Nie udało się nawiązać połączenia z serwerem usługi. Spróbuj "
                              "ponownie później.");
    case HttpTransportError::None:
    case HttpTransportError::Cancelled:
    case HttpTransportError::Other:
        break;
    }
    return QStringLiteral(
        "Nie udało się połączyć z serwerem. Sprawdź internet i spróbuj ponownie.");
}

// Only an https address with a host is used: the key travels in every request.
std::optional<QUrl> endpoint(const QUrl& base, const QString& action)
{
    if (!base.isValid() || base.scheme() != u"https" || base.host().isEmpty())
        return std::nullopt;
    // setQuery() replaces whatever query the base address had, so action is the only parameter
    // sent.
    QUrl url = base;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("action"), action);
    url.setQuery(query);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

HubResponse interpretObject(
    AppLogger& log, const QString& action, int status, const QJsonObject& reply)
{
    const QJsonValue success = reply.value(QStringLiteral("success"));
    const QJsonValue error = reply.value(QStringLiteral("error"));
    const QJsonValue code = reply.value(QStringLiteral("code"));
    // Only a JSON true counts as success: 1, "true" or a missing field gives false. The whole
    // reply is kept as data either way.
    HubResponse response { success.isBool() && success.toBool(), std::nullopt, reply };
    // A failed reply without an error string leaves error empty; "unknown" goes to the log only.
    if (error.isString())
        response.error = error.toString();
    const QString codeText = code.isString() ? code.toString() : QStringLiteral("none");
    const QString where
        = QStringLiteral("action=%1 status=%2 code=%3").arg(action).arg(status).arg(codeText);
    if (response.success)
        log.write(
            QStringLiteral("INFO"), kCategory, QStringLiteral("api request success ") + where);
    else
        log.error(QStringLiteral("api request failed %1 error=%2")
                      .arg(where, response.error.value_or(QStringLiteral("unknown"))),
            kCategory);
    return response;
}

// Tests the transport, then the status, then the JSON, and stops at the first that fails. Each
// failure has its own code in data, such as transport, http_404 or bad_response.
HubResponse interpret(AppLogger& log, const QString& action, const Platform::HttpReply& reply)
{
    if (reply.error != Platform::HttpTransportError::None) {
        log.error(QStringLiteral("api request exception action=%1 error=%2")
                      .arg(action, reply.errorDescription),
            kCategory);
        return failure(friendlyTransportError(reply.error),
            { { QStringLiteral("code"), QStringLiteral("transport") } });
    }
    // A reply without a status becomes 0, which lies outside 200 to 299 and so ends as http_0 with
    // the general text.
    const int status = reply.status.value_or(0);
    const QString where = QStringLiteral("action=%1 status=%2 bytes=%3")
                              .arg(action)
                              .arg(status)
                              .arg(reply.body.size());
    if (status < 200 || status > 299) {
        log.error(QStringLiteral("api request http_error ") + where, kCategory);
        return failure(friendlyHTTPError(status),
            { { QStringLiteral("code"), QStringLiteral("http_%1").arg(status) },
                { QStringLiteral("http_status"), status } });
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(reply.body, &parseError);
    // A valid array or an empty body is refused too, so a 204 with nothing in it ends as
    // bad_response.
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        log.error(QStringLiteral("api request bad_json ") + where, kCategory);
        return failure(
            QStringLiteral("Serwer zwrócił nieprawidłową odpowiedź. Spróbuj ponownie za chwilę."),
            { { QStringLiteral("code"), QStringLiteral("bad_response") } });
    }
    return interpretObject(log, action, status, document.object());
}

// Reported as a success, so that switched-off telemetry is not taken for an error; data gives the
// reason.
HubResponse skipped()
{
    return { true, std::nullopt,
        QJsonObject { { QStringLiteral("skipped"), QStringLiteral("telemetry_disabled") } } };
}

} // namespace

HubClient& HubClient::shared()
{
    // Created on first use and never deleted, so no destructor runs at exit while other code may
    // still hold the reference.
    static HubClient* client = new HubClient();
    return *client;
}

// The address, key, version, channel and machine hash are read once here: changing the environment
// variable later does not affect this client. A null transport or logger is resolved when it is
// used.
HubClient::HubClient(std::shared_ptr<Platform::HttpTransport> transport, AppLogger* logger)
    : transport_(std::move(transport))
    , logger_(logger)
    , baseURL_(Platform::bundleInfo().serviceUrl())
    , apiKey_(configuredAPIKey(qEnvironmentVariableIsSet("ORVELUNE_API_KEY")
              ? std::optional<QString>(qEnvironmentVariable("ORVELUNE_API_KEY"))
              : std::nullopt,
          Platform::bundleInfo().string(QStringLiteral("OrveluneAPIKey"))))
    , appVersion_(AppVersion::shortVersion())
    , channel_(AppVersion::kanal().isEmpty() ? QStringLiteral("dev") : AppVersion::kanal())
    , machineHash_(MachineIdentity::hashedMachineID(
          MachineIdentity::serialNumber(), Platform::bundleInfo().bundleIdentifier()))
{
}

// The first value with anything left after trimming wins, the environment before the bundle: "  "
// and " k1 " give "k1". With neither, the result is the key that hasConfiguredAPIKey() counts as
// none.
QString HubClient::configuredAPIKey(
    const std::optional<QString>& environmentValue, const std::optional<QString>& bundleValue)
{
    for (const auto& candidate : { environmentValue, bundleValue }) {
        const QString trimmed = candidate.value_or(QString()).trimmed();
        if (!trimmed.isEmpty())
            return trimmed;
    }
    return kPlaceholderKey;
}

bool HubClient::hasConfiguredAPIKey() const
{
    const QString trimmed = apiKey_.trimmed();
    return !trimmed.isEmpty() && trimmed != kPlaceholderKey;
}

// Needs both the direct channel and the user's opt-in, which defaults to false. It is read at each
// call, so a changed setting applies from the next ping or event.
bool HubClient::isTelemetryEnabled()
{
    return AppVersion::kanal() == u"direct"
        && Platform::settings().boolValue(OnboardingState::analyticsOptInKey(), false);
}

AppLogger& HubClient::logger() const
{
    return logger_ ? *logger_ : AppLogger::shared();
}

QFuture<HubResponse> HubClient::ping()
{
    if (!isTelemetryEnabled())
        return finished(skipped());
    return request(
        QStringLiteral("ping"), { { QStringLiteral("model"), MachineIdentity::model() } });
}

// Unlike ping() and logEvent(), this does not ask isTelemetryEnabled(): a report goes out whatever
// that setting is. The version and the logs are each sent under two field names.
QFuture<HubResponse> HubClient::reportBug(
    const QString& message, const QString& email, const QString& logs)
{
    return request(QStringLiteral("report_bug"),
        {
            { QStringLiteral("message"), message },
            { QStringLiteral("email"), email },
            { QStringLiteral("app_version"), appVersion_ },
            { QStringLiteral("version"), appVersion_ },
            { QStringLiteral("log_content"), logs },
            { QStringLiteral("logs"), logs },
        });
}

// The caller's data stays nested under event_data, so its keys cannot collide with those body()
// writes at the top level.
QFuture<HubResponse> HubClient::logEvent(const QString& name, const QJsonObject& data)
{
    if (!isTelemetryEnabled())
        return finished(skipped());
    return request(QStringLiteral("log_event"),
        {
            { QStringLiteral("event_name"), name },
            { QStringLiteral("event_data"), data },
        });
}

QJsonObject HubClient::body(const QString& action, const QJsonObject& payload) const
{
    const Platform::OsVersion os = Platform::systemInfo().osVersion();
    // Starts from the payload and writes the common fields over it, so a payload key such as
    // "version" or "action" loses to the value set here.
    QJsonObject result = payload;
    result[QStringLiteral("action")] = action;
    result[QStringLiteral("app_key")] = apiKey_;
    result[QStringLiteral("machine_id_hash")] = machineHash_;
    result[QStringLiteral("machine_hash")] = machineHash_;
    result[QStringLiteral("app_version")] = appVersion_;
    result[QStringLiteral("version")] = appVersion_;
    result[QStringLiteral("channel")] = channel_;
    result[QStringLiteral("locale")] = Platform::systemInfo().localeIdentifier();
    result[QStringLiteral("os_version")]
        = QStringLiteral("%1.%2.%3").arg(os.major).arg(os.minor).arg(os.patch);
    result[QStringLiteral("os_major")] = os.major;
    return result;
}

QFuture<HubResponse> HubClient::request(const QString& action, const QJsonObject& payload)
{
    AppLogger& log = logger();
    // Checked before the address is built, so without a key nothing is sent.
    if (!hasConfiguredAPIKey()) {
        log.error(
            QStringLiteral("api request blocked: missing_api_key action=") + action, kCategory);
        return finished(failure(QStringLiteral("Ten build nie ma skonfigurowanego klucza API. "
                                               "Zbuduj paczkę z ORVELUNE_API_KEY."),
            { { QStringLiteral("code"), QStringLiteral("missing_api_key") } }));
    }
    const std::optional<QUrl> url = endpoint(baseURL_, action);
    if (!url) {
        log.error(QStringLiteral("api request failed: invalid_url action=") + action, kCategory);
        // This failure carries no data, unlike the others made here, so a caller looking for a
        // code must allow for none.
        return finished({ false, QStringLiteral("Invalid URL"), std::nullopt });
    }
    // Neither the payload nor the key is logged.
    log.write(QStringLiteral("INFO"), kCategory,
        QStringLiteral("api request start action=%1 version=%2 channel=%3")
            .arg(action, appVersion_, channel_));

    Platform::HttpRequest outgoing;
    outgoing.url = *url;
    outgoing.headers
        = { { "Content-Type", "application/json" }, { "X-API-KEY", apiKey_.toUtf8() } };
    outgoing.body = QJsonDocument(body(action, payload)).toJson(QJsonDocument::Compact);
    outgoing.timeout = kTimeout;

    // A QPromise cannot be copied, so the callback shares ownership of it and keeps it alive after
    // this function returns.
    auto promise = std::make_shared<QPromise<HubResponse>>();
    promise->start();
    QFuture<HubResponse> future = promise->future();
    // The logger may be destroyed before the reply comes; the pointer then turns null and the
    // shared log is used. The callback does not capture this, so it does not depend on the client
    // still existing.
    QPointer<AppLogger> logTarget(&log);
    // The transport given to the constructor comes first; otherwise the seam is asked at each
    // request, so one registered later is picked up.
    const std::shared_ptr<Platform::HttpTransport> transport
        = transport_ ? transport_ : Platform::Seam<Platform::HttpTransport>::current();
    // The result is added before finish(), so whoever waits on the future finds it there. The
    // future stays unfinished until the transport calls back.
    transport->post(outgoing, [promise, logTarget, action](const Platform::HttpReply& reply) {
        promise->addResult(interpret(logTarget ? *logTarget : AppLogger::shared(), action, reply));
        promise->finish();
    });
    return future;
}
