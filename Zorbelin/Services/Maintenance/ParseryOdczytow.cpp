/*
 * Turns the text printed by network tools into small facts: numbers, flags, lists and short Polish
 * phrases. The functions keep no mutable state between calls, so they may run in any order and on
 * any text, including an empty one. A parser that recognises nothing reports that through its
 * result, as an empty optional, an empty list or the starting values of a struct, and raises no
 * error. Most of the work is matching fixed English phrases, so a change in a tool's wording shows
 * up as nothing found. One function takes the whole map of sections instead of one text, because a
 * proxy can be set in several places.
 */
#include "Services/Maintenance/ParseryOdczytow.h"

#include "Foundation/OV3Plural.h"
#include "Services/Maintenance/ListaPolaczen.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace NaprawaInternetu
{

namespace
{

// Splits on the space character alone; runs of spaces count as one, but a tab stays inside a word.
QStringList slowa(const QString& linia)
{
    return linia.split(u' ', Qt::SkipEmptyParts);
}

// The pattern admits nothing but an optional sign and ASCII digits, so "12ms" or "1.5" gives none.
// A number too large for int passes the pattern and is then refused by toInt, which also gives
// none.
std::optional<int> liczbaCalkowita(const QString& tekst)
{
    static const QRegularExpression wzor(QStringLiteral("^[+-]?[0-9]+$"));
    if (!wzor.match(tekst).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int wartosc = tekst.toInt(&ok);
    return ok ? std::optional<int>(wartosc) : std::nullopt;
}

// The rest of the first line that begins with `poczatek`, trimmed.
std::optional<QString> wartoscLinii(const QString& tekst, const QString& poczatek)
{
    // The first matching line decides, even when nothing follows the label: the result is then an
    // empty string, which callers must tell apart from none.
    for (const QString& linia : linie(tekst)) {
        const QString przycieta = przytnij(linia);
        if (przycieta.startsWith(poczatek))
            return przytnij(przycieta.mid(poczatek.size()));
    }
    return std::nullopt;
}

// A faked answer may give an offset of any size: it is clamped to whole numbers a double
// holds exactly, far beyond any real clock, before it becomes an integer.
qint64 zaokraglij(double x)
{
    // This is 2 to the power 53, the limit up to which a double represents each whole number
    // exactly; it also fits easily in qint64, so the cast below is always defined.
    constexpr double najdalej = 9'007'199'254'740'992.0;
    // std::clamp would let a NaN through, and casting a NaN to an integer is undefined, so it must
    // be caught first.
    if (std::isnan(x))
        return 0;
    return static_cast<qint64>(std::round(std::clamp(x, -najdalej, najdalej)));
}

} // namespace

const QSet<QString>& znaneSerweryNazw()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. Lookup compares strings, not addresses: a caller must lower the case first, and
    // another spelling of the same IPv6 address is not found.
    static const QSet<QString> adresy {
        "1.1.1.1",
        "1.0.0.1",
        "1.1.1.2",
        "1.0.0.2",
        "1.1.1.3",
        "1.0.0.3",
        "2606:4700:4700::1111",
        "2606:4700:4700::1001",
        "2606:4700:4700::1112",
        "2606:4700:4700::1002", //
        "8.8.8.8",
        "8.8.4.4",
        "2001:4860:4860::8888",
        "2001:4860:4860::8844", //
        "9.9.9.9",
        "149.112.112.112",
        "9.9.9.10",
        "149.112.112.10",
        "9.9.9.11",
        "149.112.112.11",
        "2620:fe::fe",
        "2620:fe::9",
        "2620:fe::10",
        "2620:fe::11", //
        "208.67.222.222",
        "208.67.220.220",
        "208.67.222.123",
        "208.67.220.123",
        "2620:119:35::35",
        "2620:119:53::53", //
        "94.140.14.14",
        "94.140.15.15",
        "94.140.14.15",
        "94.140.15.16",
        "94.140.14.140",
        "94.140.14.141",
        "2a10:50c0::ad1:ff",
        "2a10:50c0::ad2:ff",
        "2a10:50c0::bad1:ff",
        "2a10:50c0::bad2:ff", //
        "8.26.56.26",
        "8.20.247.20", //
        "76.76.2.0",
        "76.76.10.0",
        "2606:1a40::",
        "2606:1a40:1::", //
        "185.228.168.9",
        "185.228.169.9",
        "185.228.168.10",
        "185.228.169.11", //
        "45.90.28.0",
        "45.90.30.0", //
        "64.6.64.6",
        "64.6.65.6",
    };
    return adresy;
}

bool maOdpowiedzNazwy(const QString& tekst)
{
    for (const QString& linia : linie(tekst)) {
        // The space test keeps out sentences such as error messages, which may well contain a dot.
        if (linia.contains(u'.') && !linia.contains(u' '))
            return true;
    }
    return false;
}

// The expected page contains "Success", so markup without that word means that something else
// answered. Empty text or an error message from curl means that no page came back, and text
// without a '<' is no page either; neither counts as a login page.
bool siecZLogowaniem(const QString& tekst)
{
    if (tekst.isEmpty() || tekst.contains(QStringLiteral("curl:")) || !tekst.contains(u'<'))
        return false;
    return !tekst.contains(QStringLiteral("Success"));
}

// Takes the first line whose first two words are both whole numbers, HTTP code first and
// certificate result second, and ignores further words. "200 0" gives { 200, 0 }; without such a
// line the struct keeps its defaults, 0 and -1.
WynikTLS wynikTLS(const QString& tekst)
{
    for (const QString& linia : linie(tekst)) {
        const QStringList w = slowa(linia);
        // Guards the two index accesses below, since blank and one-word lines are common in tool
        // output.
        if (w.size() < 2)
            continue;
        const std::optional<int> kod = liczbaCalkowita(w[0]);
        const std::optional<int> certyfikat = liczbaCalkowita(w[1]);
        if (kod && certyfikat)
            return { *kod, *certyfikat };
    }
    return {};
}

// Looks for a line shaped like "+0.0123 +/- 0.0345 ...", and returns the signed first word, here
// 0.0123. Both the leading sign and the "+/-" in second place are required, so other lines that
// start with a number are not taken for an offset.
std::optional<double> rozjazdZegara(const QString& tekst)
{
    for (const QString& linia : linie(tekst)) {
        const QStringList w = slowa(linia);
        if (w.size() < 2 || !w[1].startsWith(QStringLiteral("+/-"))
            || !(w[0].startsWith(u'+') || w[0].startsWith(u'-')))
            continue;
        bool ok = false;
        const double sekundy = w[0].toDouble(&ok);
        // An infinite or undefined offset is no reading of the clock.
        if (ok && std::isfinite(sekundy))
            return sekundy;
    }
    return std::nullopt;
}

// Each unit is used until two of the next one are reached, which keeps the phrase precise for
// small values: 90 gives 90 seconds, 120 gives 2 minutes, 5400 gives 90 minutes, 7200 gives 2
// hours and 172800 gives 2 days. Callers pass an absolute value, because a negative one would
// always land in the seconds branch.
QString opisRozjazdu(double x)
{
    if (x < 120)
        return ov3Plural(zaokraglij(x), QStringLiteral("sekundę"), QStringLiteral("sekundy"),
            QStringLiteral("sekund"));
    if (x < 7200)
        return ov3Plural(zaokraglij(x / 60), QStringLiteral("minutę"), QStringLiteral("minuty"),
            QStringLiteral("minut"));
    if (x < 172800)
        return ov3Plural(zaokraglij(x / 3600), QStringLiteral("godzinę"), QStringLiteral("godziny"),
            QStringLiteral("godzin"));
    return ov3Plural(zaokraglij(x / 86400), QStringLiteral("dzień"), QStringLiteral("dni"),
        QStringLiteral("dni"));
}

// Reads the labels line by line and collects independent flags. A manual configuration can
// therefore be reported together with a present or a missing address, and the caller decides which
// matters more.
AdresSieci adresWSieci(const QString& tekst)
{
    AdresSieci adres;
    // Assumed missing until a line proves otherwise, so empty text also reports a missing address.
    adres.brakAdresu = true;
    for (const QString& surowa : linie(tekst)) {
        const QString linia = przytnij(surowa);
        if (linia.startsWith(QStringLiteral("Manual Configuration")))
            adres.konfiguracjaReczna = true;
        if (linia.startsWith(QStringLiteral("IP address:"))) {
            // 11 is the length of "IP address:", and 5 further down is the length of "IPv6:"; each
            // must change together with its label.
            const QString wartosc = przytnij(linia.mid(11));
            if (!wartosc.isEmpty() && wartosc.toLower() != QStringLiteral("none")) {
                adres.brakAdresu = false;
                // This is the link-local range from which a machine picks an address itself when
                // no DHCP server answers. Such an address clears brakAdresu, so callers have to
                // check both flags.
                if (wartosc.startsWith(QStringLiteral("169.254.")))
                    adres.adresSamoprzypisany = true;
            }
        }
        if (linia.startsWith(QStringLiteral("IPv6:"))
            && przytnij(linia.mid(5)).compare(QStringLiteral("Off"), Qt::CaseInsensitive) == 0)
            adres.ipv6Wylaczone = true;
    }
    return adres;
}

QStringList brakujacePorty(const QString& porty, const QString& uslugi)
{
    QStringList uslugiNazwy;
    for (const QString& linia : linie(uslugi))
        uslugiNazwy.append(przytnij(linia).remove(u'*'));
    QStringList wynik;
    const QString znak = QStringLiteral("Hardware Port:");
    for (const QString& surowa : linie(porty)) {
        const QString linia = przytnij(surowa);
        if (!linia.startsWith(znak))
            continue;
        const QString port = przytnij(linia.mid(znak.size()));
        // Only these ports are considered, so Bluetooth or Thunderbolt bridge ports never count as
        // missing. Ethernet is matched by its beginning because adapters carry longer names, while
        // the comparison with the services needs the whole name.
        if ((port == QStringLiteral("Wi-Fi") || port.startsWith(QStringLiteral("Ethernet")))
            && !uslugiNazwy.contains(port))
            wynik.append(port);
    }
    return wynik;
}

// Collects the places where a proxy is set and joins them into one phrase. The three manual
// proxies count only when enabled and given a server; the configuration URL and automatic
// discovery are added after them. With one server p.example the result is { true, " (p.example)"
// }. A server used for two kinds of traffic is listed twice.
Posrednik posrednikWlaczony(const Sekcje& odczyty)
{
    const QString wlaczone = QStringLiteral("Enabled: Yes");
    QStringList znaleziska;
    for (const char* klucz : { "PROXY_WWW", "PROXY_BEZP", "PROXY_SOCKS" }) {
        const auto sekcja = odczyty.constFind(QString::fromLatin1(klucz));
        // A missing section is treated like a proxy that is off.
        if (sekcja == odczyty.cend() || !sekcja->tekst.contains(wlaczone))
            continue;
        const std::optional<QString> serwer
            = wartoscLinii(sekcja->tekst, QStringLiteral("Server:"));
        if (serwer && !serwer->isEmpty())
            znaleziska.append(*serwer);
    }
    if (const auto url = odczyty.constFind(QStringLiteral("PROXY_URL")); url != odczyty.cend()) {
        const QString wartosc
            = wartoscLinii(url->tekst, QStringLiteral("URL:")).value_or(QString());
        // "(null)" is printed in place of an address when no URL is set, so it must not be taken
        // for one.
        if (url->tekst.contains(wlaczone) && !wartosc.isEmpty()
            && wartosc != QStringLiteral("(null)"))
            znaleziska.append(wartosc);
    }
    if (const auto autom = odczyty.constFind(QStringLiteral("PROXY_AUTO")); autom != odczyty.cend()
        && autom->tekst.contains(QStringLiteral("Auto Proxy Discovery: On")))
        znaleziska.append(QStringLiteral("ustawienia szukane w sieci"));
    // The system-wide view is consulted only when the service's own settings showed nothing. It
    // would otherwise repeat the proxies found above and blame them on a background program.
    if (znaleziska.isEmpty()) {
        const auto system = odczyty.constFind(QStringLiteral("PROXY_SYSTEM"));
        if (system != odczyty.cend()) {
            for (const char* znak : { "HTTPEnable : 1", "HTTPSEnable : 1", "SOCKSEnable : 1",
                     "ProxyAutoConfigURLString" }) {
                if (system->tekst.contains(QString::fromLatin1(znak))) {
                    znaleziska.append(
                        QStringLiteral("ustawienie narzucone przez program działający w tle"));
                    // One sign is enough; without the break the same phrase would be added once
                    // for each match.
                    break;
                }
            }
        }
    }
    if (znaleziska.isEmpty())
        return {};
    return { true, QStringLiteral(" (") + znaleziska.join(QStringLiteral(", ")) + u')' };
}

bool adresWSieciDomowej(const QString& surowy)
{
    const QString adres = przytnij(surowy);
    // These ranges can be recognised by their beginning alone. The private 172 block cannot,
    // because only part of it is private, so it is parsed below.
    for (const char* poczatek : { "10.", "192.168.", "127.", "fd", "fe80:" }) {
        if (adres.startsWith(QString::fromLatin1(poczatek)))
            return true;
    }
    if (adres == QStringLiteral("::1"))
        return true;
    const QStringList czesci = adres.split(u'.', Qt::SkipEmptyParts);
    if (czesci.size() != 4 || czesci[0] != QStringLiteral("172"))
        return false;
    const std::optional<int> drugi = liczbaCalkowita(czesci[1]);
    // The private block runs from 16 to 31 in the second part: 20 passes and 32 does not. The
    // optional is tested first, so a part that is not a number gives false.
    return drugi && *drugi >= 16 && *drugi <= 31;
}

// Each line of the host file gives at most one string, with its remaining names before the arrow
// and the address after it. A line with no name left after filtering gives nothing, so the size of
// the result is a count of lines, not of names.
QStringList przekierowaniaStron(const QString& tekst)
{
    static const QRegularExpression odstepy(QStringLiteral("[ \\t]+"));
    QStringList wynik;
    for (const QString& surowa : linie(tekst)) {
        const QString linia = przytnij(surowa);
        if (linia.isEmpty() || linia.startsWith(u'#'))
            continue;
        const QStringList czesci = linia.split(odstepy, Qt::SkipEmptyParts);
        if (czesci.size() < 2 || linia.contains(QStringLiteral("#prl_hostonly")))
            continue;
        QStringList nazwy;
        for (qsizetype i = 1; i < czesci.size(); ++i) {
            const QString& nazwa = czesci[i];
            // Lower case serves only the comparisons; the name is shown as it was written.
            const QString mala = nazwa.toLower();
            // Local and test names, and names without a dot, are ordinary entries that do not
            // redirect a public site. The '#' test drops the word that opens a trailing comment.
            if (nazwa.startsWith(u'#') || mala == QStringLiteral("localhost")
                || mala == QStringLiteral("broadcasthost")
                || mala.endsWith(QStringLiteral(".local")) || mala.endsWith(QStringLiteral(".test"))
                || mala.endsWith(QStringLiteral(".localhost")) || !mala.contains(u'.'))
                continue;
            nazwy.append(nazwa);
        }
        if (!nazwy.isEmpty())
            wynik.append(nazwy.join(QStringLiteral(", ")) + QStringLiteral(" → ") + czesci[0]);
    }
    return wynik;
}

QList<PolaczenieVPN> polaczeniaVPN(const QString& tekst)
{
    QList<PolaczenieVPN> wynik;
    for (const QString& surowa : linie(tekst)) {
        const QString linia = przytnij(surowa);
        // Connection rows begin with a star or a parenthesised state; this skips the heading of
        // the list.
        if (!linia.startsWith(u'*') && !linia.startsWith(u'('))
            continue;
        const qsizetype pierwszy = linia.indexOf(u'"');
        const qsizetype ostatni = linia.lastIndexOf(u'"');
        // Covers a row with no quotes, with a single quote, where both indexes are equal, and with
        // an empty name, where they are adjacent. Using the last quote as the end keeps quotes
        // that belong to the name itself.
        if (pierwszy < 0 || ostatni <= pierwszy + 1)
            continue;
        wynik.append({ linia.mid(pierwszy + 1, ostatni - pierwszy - 1),
            linia.contains(QStringLiteral("(Connected)")) });
    }
    return wynik;
}

// In "Active MTU: 1400 (Current Setting: 1500)" the configured value wins and the result is 1500;
// the active value is read only when the first label is absent. If the chosen label is not
// followed by a digit, the result is none, with no second try at the other label.
std::optional<int> wartoscMTU(const QString& tekst)
{
    qsizetype przy = -1;
    qsizetype dlugosc = 0;
    for (const QString& znak :
        { QStringLiteral("Current Setting: "), QStringLiteral("Active MTU: ") }) {
        przy = tekst.indexOf(znak);
        if (przy >= 0) {
            dlugosc = znak.size();
            break;
        }
    }
    if (przy < 0)
        return std::nullopt;
    qsizetype koniec = przy + dlugosc;
    // Stops at the first character that is not an ASCII digit, so a closing parenthesis or a line
    // end after the number does no harm.
    while (koniec < tekst.size() && tekst[koniec] >= u'0' && tekst[koniec] <= u'9')
        ++koniec;
    if (koniec == przy + dlugosc)
        return std::nullopt;
    bool ok = false;
    const int wartosc = tekst.mid(przy + dlugosc, koniec - przy - dlugosc).toInt(&ok);
    return ok ? std::optional<int>(wartosc) : std::nullopt;
}

} // namespace NaprawaInternetu
