/*
 * Holds an update address to the download rule and publishes the outcome as a phase with a Polish
 * text, announced by phaseChanged().
 */
#include "Services/Updates/UpdateInstaller.h"

#include "Platform/BundleInfo.h"

UpdateInstaller& UpdateInstaller::shared()
{
    // Created on first use and not deleted, so it stays usable while other static objects are
    // being destroyed at exit.
    static UpdateInstaller* installer = new UpdateInstaller;
    return *installer;
}

bool UpdateInstaller::isAllowed(const QUrl& url, const QString& downloadDomain)
{
    const QString host = url.host().toLower();
    const QString domain = downloadDomain.toLower();
    // A subdomain must end in a dot plus the domain: for "example.com", "dl.example.com" passes
    // and "badexample.com" fails.
    return url.isValid() && url.scheme().toLower() == QStringLiteral("https") && !domain.isEmpty()
        && (host == domain || host.endsWith(QLatin1Char('.') + domain));
}

void UpdateInstaller::downloadAndOpen(const QUrl& url)
{
    if (!isAllowed(url, Platform::bundleInfo().downloadDomain())) {
        fail(QStringLiteral("Nieprawidłowy adres pliku."));
        return;
    }
    fail(QStringLiteral("Pobieranie aktualizacji z aplikacji nie jest jeszcze dostępne. Pobierz "
                        "nową wersję ze strony."));
}

void UpdateInstaller::fail(const QString& text)
{
    // Phase and text are both written before the signal, so a slot that reads them sees a matching
    // pair.
    phase_ = Phase::failed;
    failure_ = text;
    Q_EMIT phaseChanged();
}
