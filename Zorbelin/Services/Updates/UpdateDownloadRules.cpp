/*
 * Decides which addresses an update may be downloaded from, what the saved image is called and
 * which text describes a failed download. The functions keep no state; a transport error passes
 * through urlErrorCode first and its result then goes to opis.
 */
#include "Services/Updates/UpdateDownloadRules.h"

namespace UpdateDownloadRules
{

bool isAllowed(const QUrl& url, const QString& downloadDomain)
{
    const QString host = url.host().toLower();
    const QString domain = downloadDomain.toLower();
    // The added dot keeps look-alike hosts out: for "example.com", "dl.example.com" passes and
    // "badexample.com" does not. An empty domain is refused outright, or an address without a host
    // would equal it.
    return url.isValid() && url.scheme().toLower() == QStringLiteral("https") && !domain.isEmpty()
        && (host == domain || host.endsWith(QLatin1Char('.') + domain));
}

QString imageName(const QUrl& url)
{
    const QString name = url.fileName(QUrl::FullyDecoded);
    // An address ending in a slash has an empty last component. The two dot names would point at a
    // folder, and a zero character could cut the name short in system calls.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QChar(0)))
        return QStringLiteral("Zorbelin.dmg");
    return name;
}

// Other yields no code, and opis then falls back to its general text.
std::optional<int> urlErrorCode(Platform::HttpTransportError error)
{
    using Platform::HttpTransportError;
    switch (error) {
    case HttpTransportError::Offline:
        return -1005;
    case HttpTransportError::TimedOut:
        return -1001;
    case HttpTransportError::Cancelled:
        return -999;
    case HttpTransportError::CannotReachHost:
        return -1004;
    case HttpTransportError::None:
    case HttpTransportError::Other:
        break;
    }
    return std::nullopt;
}

QString opis(std::optional<int> urlErrorCode)
{
    // A missing code becomes 0 and lands in the default, as does -1004. A cancellation gives an
    // empty text, since the user has no failure to be told of.
    switch (urlErrorCode.value_or(0)) {
    case -1009:
    case -1005:
        return QStringLiteral("Brak połączenia z internetem.");
    case -1001:
        return QStringLiteral("Serwer nie odpowiada. Spróbuj ponownie.");
    case -999:
        return {};
    default:
        return QStringLiteral("Nie udało się pobrać aktualizacji.");
    }
}

} // namespace UpdateDownloadRules
