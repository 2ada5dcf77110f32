/*
 * Holds the fixed hosts the internet check works with, built once on first use and shared by
 * reference, and the test for a plain host name.
 */
#include "Services/Maintenance/UstawieniaInternetu.h"

#include <QRegularExpression>

const UstawieniaInternetu& UstawieniaInternetu::domyslne()
{
    static const UstawieniaInternetu ustawienia {
        QStringLiteral("captive.apple.com"),
        QStringLiteral("www.wikipedia.org"),
        QStringLiteral("zb-q7k2v9x4m1t8p3w6.com"),
        QStringLiteral("www.wikipedia.org"),
        QStringLiteral("time.apple.com"),
        {
            QStringLiteral("dns.google"),
            QStringLiteral("cloudflare-dns.com"),
            QStringLiteral("mozilla.cloudflare-dns.com"),
            QStringLiteral("dns.quad9.net"),
            QStringLiteral("doh.opendns.com"),
            QStringLiteral("dns.adguard-dns.com"),
            QStringLiteral("dns.nextdns.io"),
            QStringLiteral("doh.cleanbrowsing.org"),
        },
    };
    return ustawienia;
}

bool zwyklaNazwaHosta(const QString& nazwa)
{
    // The lookahead caps the whole name at 253 characters. A label is one alphanumeric, optionally
    // followed by up to 61 inner characters and a closing alphanumeric, so 63 at most.
    static const QRegularExpression wzor(
        QStringLiteral("^(?=.{1,253}$)([A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)"
                       "(\\.[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*$"));
    return wzor.match(nazwa).hasMatch();
}
