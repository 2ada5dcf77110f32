/*
 * Finds network settings that send traffic elsewhere: redirected names in the hosts file, and the
 * proxies and name servers of each network service. The main check reads the hosts file on the
 * calling thread, then questions the services through networksetup on a small pool, whose tasks
 * add to one list under a mutex. Judging is kept apart from gathering: the assessing functions
 * take plain strings, run no tool and return either one finding or none. Once both sources are in,
 * each finding is looked up in the trust list by its key. A tool that gives no answer yields no
 * finding; only the hosts reading reports how much was read.
 */
#include "Services/Protection/SladyReklamowe.h"

#include "Foundation/DecimalInteger.h"
#include "Foundation/TextLines.h"
#include "Foundation/WorkerPool.h"
#include "Platform/BundleInfo.h"
#include "Platform/FileSystem.h"
#include "Platform/HandedOver.h"
#include "Platform/Paths.h"
#include "Platform/ProcessRunner.h"
#include "Platform/RegularFile.h"
#include "Platform/ToolPaths.h"
#include "Services/Protection/ListaZaufanych.h"

#include <QFile>
#include <QFuture>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <chrono>
#include <mutex>

#include <cerrno>
#include <unistd.h>

namespace SladyReklamowe
{

namespace
{

using Rodzaj = SladSieciowy::Rodzaj;

// Looked for anywhere inside the lower-cased service name, so entries must be lower case. Adding a
// word has two effects: ocenProxy treats matching services as a company or VPN connection, and
// ocenSerweryNazw stops reporting their name servers.
const QStringList slowaVPN { "vpn", "wireguard", "tailscale", "zerotier", "openvpn", "ipsec",
    "l2tp", "pptp", "cisco", "anyconnect", "globalprotect", "forti", "zscaler", "netskope",
    "proton", "mullvad", "nord", "express", "tunnel", "utun", "warp" };

// Compared as whole text, not as parsed addresses, so an IPv6 entry matches only in this
// shortened, lower-case spelling.
const QStringList znaneAdresy { "1.1.1.1", "1.0.0.1", "1.1.1.2", "1.0.0.2", "1.1.1.3", "1.0.0.3",
    "2606:4700:4700::1111", "2606:4700:4700::1001", "2606:4700:4700::1112", "2606:4700:4700::1002",
    "8.8.8.8", "8.8.4.4", "2001:4860:4860::8888", "2001:4860:4860::8844", "9.9.9.9",
    "149.112.112.112", "9.9.9.10", "149.112.112.10", "9.9.9.11", "149.112.112.11", "2620:fe::fe",
    "2620:fe::9", "2620:fe::10", "2620:fe::11", "208.67.222.222", "208.67.220.220",
    "208.67.222.123", "208.67.220.123", "2620:119:35::35", "2620:119:53::53", "94.140.14.14",
    "94.140.15.15", "94.140.14.15", "94.140.15.16", "94.140.14.140", "94.140.14.141",
    "2a10:50c0::ad1:ff", "2a10:50c0::ad2:ff", "2a10:50c0::bad1:ff", "2a10:50c0::bad2:ff",
    "8.26.56.26", "8.20.247.20", "76.76.2.0", "76.76.10.0",
    "2606:1a40::", "2606:1a40:1::", "185.228.168.9", "185.228.169.9", "185.228.168.10",
    "185.228.169.11", "45.90.28.0", "45.90.30.0", "64.6.64.6", "64.6.65.6" };

// The encrypted-DNS endpoints of the same public resolvers. Host names are written as one
// list to split, so no lone dotted literal reads as a symbol name.
const QStringList znaneSerweryDoH = QStringLiteral(
    "cloudflare-dns.com dns.google dns.quad9.net doh.opendns.com dns.adguard-dns.com "
    "freedns.controld.com doh.cleanbrowsing.org dns.nextdns.io")
                                        .split(u' ');

// Redirecting these cuts the Mac off from its updates and from security help.
QStringList chronioneDomeny()
{
    // Each piece but the last ends with a space because the literals are joined before the split;
    // without it two domains would fuse into one that matches nothing.
    QStringList domeny = QStringLiteral(
        "apple.com icloud.com cdn-apple.com mzstatic.com microsoft.com windowsupdate.com "
        "malwarebytes.com kaspersky.com eset.com avast.com bitdefender.com norton.com "
        "sophos.com virustotal.com")
                             .split(u' ');
    // Lower-cased because blokujeOchrone compares it with a lower-cased name.
    domeny.append(Platform::bundleInfo().downloadDomain().toLower());
    return domeny;
}

// Name endings that never denote a public internet name.
const QStringList niepubliczneKoncowki { ".local", ".localhost", ".test", ".invalid", ".example",
    ".internal", ".lan", ".home", ".home.arpa", ".dev.local" };

// The limit holds for one run of the tool, and a service takes several. If every run hangs, a
// service costs five of them (automatic proxy, three proxy kinds, name servers), so about 50
// seconds.
constexpr auto czasNarzedzia = std::chrono::seconds(10);

bool lokalny(const QString& adres)
{
    return adres == QLatin1String("::1") || adres == QLatin1String("0.0.0.0")
        || adres.startsWith(QLatin1String("127."));
}

bool jestLubPod(const QString& nazwa, const QString& domena)
{
    return nazwa == domena || nazwa.endsWith(u'.' + domena);
}

// Leaves the line number empty and the finding not known: ocenLinieHosts adds the first,
// sprawdzZOdczytem decides the second.
SladSieciowy slad(Rodzaj rodzaj, std::optional<QString> usluga, QString szczegol,
    PersistenceUstalenie ustalenie, bool wymagaKonsultacji)
{
    SladSieciowy s;
    s.rodzaj = rodzaj;
    s.usluga = std::move(usluga);
    s.szczegol = std::move(szczegol);
    s.ustalenie = std::move(ustalenie);
    s.wymagaKonsultacji = wymagaKonsultacji;
    return s;
}

// What the tool printed; nothing when it cannot be started or does not answer in time, so
// a hung tool ends only its own question.
QString uruchom(const QStringList& argumenty)
{
    const std::optional<QString> tool
        = Platform::toolPaths().tool(QStringLiteral("/usr/sbin/networksetup"));
    if (!tool)
        return {};
    Platform::ProcessOptions options;
    options.timeout = czasNarzedzia;
    const Platform::ProcessResult result = Platform::processRunner().run(*tool, argumenty, options);
    if (!result.started || result.timedOut)
        return {};
    return Platform::decodeOutput(result.standardOutput, Platform::OutputDecoding::Repair)
        .value_or(QString());
}

// Runs the tool anew on every call and takes the first line that starts with the key and a colon,
// so "Enabled: Yes" gives "Yes". The match must be at the line's start: networksetup also prints
// "Authenticated Proxy Enabled:", which is another setting. A missing line gives none, while a key
// with nothing after it gives an empty string.
std::optional<QString> wartosc(const QStringList& argumenty, const QString& klucz)
{
    const QString poczatek = klucz + u':';
    for (const QString& linia : splitAtNewlines(uruchom(argumenty), Qt::KeepEmptyParts))
        if (linia.startsWith(poczatek))
            return linia.mid(poczatek.size()).trimmed();
    return std::nullopt;
}

// No value counts as off, so a tool that did not answer reads as a disabled setting.
bool wlaczone(const std::optional<QString>& wartosc)
{
    return wartosc && wartosc->toLower() == QLatin1String("yes");
}

QStringList uslugiSieciowe()
{
    const QStringList linie = splitAtNewlines(
        uruchom({ QStringLiteral("-listallnetworkservices") }), Qt::KeepEmptyParts);
    QStringList uslugi;
    // Starts at 1 because networksetup opens the list with a sentence explaining the asterisk.
    // Empty output leaves nothing past index 0, so the loop does not run.
    for (qsizetype i = 1; i < linie.size(); ++i) {
        QString nazwa = linie[i].trimmed();
        if (nazwa.isEmpty())
            continue;
        // A disabled service is marked, and examined like the others.
        if (nazwa.startsWith(u'*'))
            nazwa.remove(0, 1);
        uslugi.append(nazwa);
    }
    return uslugi;
}

// Runs on a pool thread and fills only its own list, so it needs no lock. One service gives at
// most five findings: one for the automatic proxy, three for the proxy kinds, one for the name
// servers. The same server set for two proxy kinds gives two findings with one trust key, as the
// key holds only the service and the address.
QList<SladSieciowy> sladyJednejUslugi(const QString& usluga)
{
    QList<SladSieciowy> slady;
    const auto dodaj = [&](std::optional<SladSieciowy> s) {
        if (s)
            slady.append(std::move(*s));
    };
    const QStringList auto_ { QStringLiteral("-getautoproxyurl"), usluga };
    // A URL may stay stored while the setting is off, so it counts only together with Enabled.
    // With no URL line the second run is spared.
    if (const std::optional<QString> url = wartosc(auto_, QStringLiteral("URL")))
        if (wlaczone(wartosc(auto_, QStringLiteral("Enabled"))))
            dodaj(ocenProxy(usluga, std::nullopt, std::nullopt, url));
    for (const char* polecenie :
        { "-getwebproxy", "-getsecurewebproxy", "-getsocksfirewallproxy" }) {
        const QStringList argumenty { QString::fromLatin1(polecenie), usluga };
        // Asked first, so a proxy that is off costs one run of the tool instead of three.
        if (!wlaczone(wartosc(argumenty, QStringLiteral("Enabled"))))
            continue;
        const std::optional<QString> serwer = wartosc(argumenty, QStringLiteral("Server"));
        if (!serwer || serwer->isEmpty())
            continue;
        const std::optional<QString> port = wartosc(argumenty, QStringLiteral("Port"));
        // A port that does not parse as a number is dropped, and the finding then names the server
        // alone.
        dodaj(ocenProxy(usluga, serwer, port ? decimalInteger(*port) : std::nullopt, std::nullopt));
    }
    QStringList adresy;
    for (const QString& linia : splitAtNewlines(
             uruchom({ QStringLiteral("-getdnsservers"), usluga }), Qt::KeepEmptyParts)) {
        const QString adres = linia.trimmed();
        // With no servers set by hand the tool prints a sentence in place of addresses;
        // unfiltered, it would be reported as an unknown name server.
        if (!adres.isEmpty() && !adres.startsWith(QLatin1String("There aren't any")))
            adresy.append(adres);
    }
    if (!adresy.isEmpty())
        dodaj(ocenSerweryNazw(usluga, adresy));
    return slady;
}

} // namespace

// Looks up the same path as uruchom. When this is false, every question to the services comes back
// empty, so a lack of findings about them says nothing about their settings.
bool uslugiDostepne()
{
    return Platform::toolPaths().tool(QStringLiteral("/usr/sbin/networksetup")).has_value();
}

// Drops the state of the hosts reading; a caller that must tell "nothing found" from "could not
// read" needs sprawdzZOdczytem.
QList<SladSieciowy> sprawdz(bool zZnanymi, const ListaZaufanych& zaufane)
{
    return sprawdzZOdczytem(zZnanymi, zaufane).slady;
}

// Blocks until every service has answered or timed out. Hosts findings come first, in line order,
// followed by those of the services. With zZnanymi the trusted findings stay in the result, marked
// as known; without it they are left out.
WynikSladow sprawdzZOdczytem(bool zZnanymi, const ListaZaufanych& zaufane)
{
    WynikHosts hosts = czytajHosts(Platform::paths().system(QStringLiteral("/etc/hosts")));
    QList<SladSieciowy> slady = std::move(hosts.slady);
    slady += sladyUslug();
    WynikSladow wynik;
    wynik.hosts = hosts.odczyt;
    for (SladSieciowy& s : slady) {
        // Set before the filter, and before the finding is moved away, since the key is built from
        // its fields.
        s.znane = zaufane.zaufany(s.kluczZaufania());
        if (zZnanymi || !s.znane)
            wynik.slady.append(std::move(s));
    }
    return wynik;
}

// Reads in pieces of 64 KiB and gathers each line across them before ocenLinieHosts judges it. The
// reading state keeps its default for a missing file or a full read, becomes czesc when a line or
// the rest of the file was passed over, and zaden when nothing could be read. Findings made before
// a failure are kept.
WynikHosts czytajHosts(const QString& sciezka)
{
    // Even the longest published block lists stay far below the file's bound, and no entry
    // comes near the line's: a longer line is no entry a person wrote.
    constexpr qint64 najwiekszyHosts = 256 * 1024 * 1024;
    constexpr qsizetype najdluzszaLinia = 64 * 1024;
    constexpr qsizetype porcja = 64 * 1024;

    WynikHosts wynik;
    const QByteArray sciezkaBajty = QFile::encodeName(sciezka);
    // No file redirects nothing.
    if (!Platform::FileSystem::resolves(sciezkaBajty))
        return wynik;
    const Platform::Descriptor plik = Platform::FileSystem::openRegularFile(sciezkaBajty);
    // The path resolves but cannot be opened: unlike a missing file, this must not look like a
    // file without redirects.
    if (!plik) {
        wynik.odczyt = OdczytHosts::zaden;
        return wynik;
    }
    // Invalid sequences become replacement characters, which no rule takes for a name's
    // letters, and a sequence split between two reads is decoded whole.
    QStringDecoder dekoder(QStringDecoder::Utf8);
    QString linia;
    qint64 numer = 0;
    // Stays set until the line's end, so the remaining pieces of an over-long line are dropped and
    // not taken for a new entry.
    bool zaDluga = false;
    const auto ocen = [&] {
        // Over-long lines are counted too, so they do not shift the numbers of the lines after
        // them.
        ++numer;
        if (zaDluga)
            wynik.odczyt = OdczytHosts::czesc;
        else if (std::optional<SladSieciowy> s = ocenLinieHosts(linia, numer))
            wynik.slady.append(std::move(*s));
        linia.clear();
        zaDluga = false;
    };
    QByteArray bufor(porcja, Qt::Uninitialized);
    qint64 przeczytane = 0;
    for (;;) {
        const ssize_t n = ::read(plik.get(), bufor.data(), size_t(bufor.size()));
        // A signal interrupted the read before any data came, so it is simply repeated.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // The unfinished line is not judged, as its name or address may be cut short.
            wynik.odczyt = numer == 0 && linia.isEmpty() ? OdczytHosts::zaden : OdczytHosts::czesc;
            return wynik;
        }
        if (n == 0)
            break;
        // A file of exactly 256 MiB is read whole: 4096 full pieces use up the bound and the next
        // read returns 0. With one byte more, that read returns 1, wolno is 0, and the reading
        // ends as czesc.
        const qint64 wolno = std::min<qint64>(n, najwiekszyHosts - przeczytane);
        przeczytane += wolno;
        const QString tekst = dekoder(QByteArrayView(bufor.constData(), wolno));
        qsizetype od = 0;
        // Runs one step past the last character so the tail of the piece joins linia without being
        // judged; the next piece continues it. An entry split as "exa" and "mple.com" is thus
        // judged as one. The end is tested before the character is read, which keeps the index in
        // range.
        for (qsizetype i = 0; i <= tekst.size(); ++i) {
            const bool koniec = i == tekst.size();
            if (!koniec && !isNewlineCharacter(tekst.at(i)))
                continue;
            if (!zaDluga) {
                linia += QStringView(tekst).mid(od, i - od);
                // Tested after each append, so linia holds at most the limit plus about one piece.
                if (linia.size() > najdluzszaLinia) {
                    zaDluga = true;
                    linia.clear();
                }
            }
            if (!koniec)
                ocen();
            od = i + 1;
        }
        if (wolno < n) {
            // The rest of the file is not read; the line cut at the bound is not judged.
            wynik.odczyt = OdczytHosts::czesc;
            return wynik;
        }
    }
    // The last line may have no newline after it. When the file does end with one, linia is empty
    // here and gives no finding.
    ocen();
    return wynik;
}

QList<SladSieciowy> sladyHosts(const QString& sciezka)
{
    return czytajHosts(sciezka).slady;
}

// Takes the text before the first # as an address followed by names, and gives at most one
// finding, named after the first public name. Comments, blank lines and an address alone have
// fewer than two parts and give none.
std::optional<SladSieciowy> ocenLinieHosts(const QString& linia, qint64 numer)
{
    static const QRegularExpression odstepy(QStringLiteral("[ \t]+"));
    const QStringList czesci = linia.section(u'#', 0, 0).split(odstepy, Qt::SkipEmptyParts);
    if (czesci.size() < 2)
        return std::nullopt;
    const QString& adres = czesci.first();
    const auto nazwa = std::find_if(czesci.begin() + 1, czesci.end(), publicznaDomena);
    if (nazwa == czesci.end())
        return std::nullopt;
    std::optional<SladSieciowy> s;
    if (lokalny(adres)) {
        // Pointing names at this Mac is how block lists work, so such a line is reported only when
        // it hits a domain that updates or security help need.
        if (!blokujeOchrone(*nazwa))
            return std::nullopt;
        s = slad(Rodzaj::wpisHosts, std::nullopt, *nazwa,
            { QStringLiteral("hosts-blokuje-aktualizacje"), QStringLiteral("Blokuje aktualizacje"),
                QStringLiteral("Adres ") + *nazwa
                    + QStringLiteral(" jest przekierowany na ten komputer, więc nie da się pobrać "
                                     "aktualizacji."),
                QStringLiteral("Ten wpis blokuje aktualizacje systemu. Warto go usunąć, chyba że "
                               "dodałeś go świadomie."),
                5 },
            false);
    } else if (adresPrywatny(adres)) {
        // A private address usually means a server on the local network, so it is not reported.
        return std::nullopt;
    } else {
        s = slad(Rodzaj::wpisHosts, std::nullopt, *nazwa,
            { QStringLiteral("hosts-przejety-adres"), QStringLiteral("Przejęty adres strony"),
                QStringLiteral("Adres ") + *nazwa + QStringLiteral(" jest ręcznie skierowany na ")
                    + adres + QStringLiteral(", a nie tam, gdzie wskazuje internet."),
                QStringLiteral("Jeśli nie dodałeś tego wpisu sam, usuń go. Do tego czasu ta strona "
                               "może pokazywać coś innego, niż powinna."),
                5 },
            false);
    }
    // The branches that reach this point have all set s; the others have returned.
    s->numerLinii = numer;
    return s;
}

// Starts one task per service and waits for them all. Findings of one service stay together, but
// the services come in the order they finish, which can differ between runs.
QList<SladSieciowy> sladyUslug()
{
    // A pool of the check's own: the services' tools must not queue behind long walks, and the
    // check itself waits on them.
    QThreadPool& pula = WorkerPool::named(QStringLiteral("network-traces"), { .maxThreads = 4 });
    std::mutex mutex;
    QList<SladSieciowy> slady;
    QList<QFuture<void>> praca;
    // The tasks hold references to the mutex and the list on this stack, so no return may come
    // before the wait below. The service name is copied, as the loop's reference ends with its
    // step.
    for (const QString& usluga : uslugiSieciowe())
        praca.append(QtConcurrent::run(&pula, HandedOver([&mutex, &slady, usluga] {
            // The tool runs outside the lock; holding it here would make the services wait for one
            // another.
            const QList<SladSieciowy> znalezione = sladyJednejUslugi(usluga);
            if (znalezione.isEmpty())
                return;
            std::lock_guard lock(mutex);
            slady += znalezione;
        })));
    for (QFuture<void>& f : praca)
        f.waitForFinished();
    // Taken under the lock the services added under. Their futures' end orders it as well,
    // but under a lock inside Qt, which a thread checker does not see.
    const std::lock_guard lock(mutex);
    return slady;
}

// The order of the tests decides the result. A rules URL wins over any address; a proxy on this
// Mac gives no finding; a VPN-like service or a private address gives the mild finding that asks
// to consult first; what is left is reported as a foreign server.
std::optional<SladSieciowy> ocenProxy(const QString& usluga, const std::optional<QString>& adres,
    std::optional<qint64> port, const std::optional<QString>& pac)
{
    if (pac && !pac->isEmpty())
        return slad(Rodzaj::serwerPosredniczacy, usluga, *pac,
            { QStringLiteral("proxy-plik-regul"), QStringLiteral("Reguły z serwera"),
                QStringLiteral("Połączenia idą według reguł pobieranych z ") + *pac + u'.',
                QStringLiteral("Tak ustawia się sieć w firmach i szkołach. Zanim to zmienisz, "
                               "zapytaj informatyka w pracy."),
                2 },
            true);
    if (!adres || adres->isEmpty() || lokalny(*adres))
        return std::nullopt;
    if (wygladaNaVPN(usluga) || adresPrywatny(*adres))
        return slad(Rodzaj::serwerPosredniczacy, usluga, *adres,
            { QStringLiteral("proxy-siec-firmowa"), QStringLiteral("Ustawienie sieci"),
                QStringLiteral("Usługa ") + usluga + QStringLiteral(" kieruje połączenia przez ")
                    + *adres + u'.',
                QStringLiteral("Tak działają połączenia firmowe i programy VPN. Zostaw, jeśli "
                               "korzystasz z takiego połączenia."),
                1 },
            true);
    // The port appears only in the text. The detail, and with it the trust key, holds the address
    // alone, so a trusted server stays trusted when its port changes.
    return slad(Rodzaj::serwerPosredniczacy, usluga, *adres,
        { QStringLiteral("proxy-obcy-serwer"), QStringLiteral("Ruch przez obcy serwer"),
            QStringLiteral("Połączenia z sieci ") + usluga + QStringLiteral(" idą przez ") + *adres
                + (port ? u':' + QString::number(*port) : QString()) + u'.',
            QStringLiteral("Jeśli nie ustawiałeś tego sam ani nie korzystasz z firmowej sieci, "
                           "warto to wyłączyć."),
            5 },
        false);
}

std::optional<SladSieciowy> ocenSerweryNazw(const QString& usluga, const QStringList& adresy)
{
    QStringList nieznane;
    for (const QString& adres : adresy)
        if (!znanySerwerNazw(adres) && !adresPrywatny(adres) && !lokalny(adres))
            nieznane.append(adres);
    if (nieznane.isEmpty() || wygladaNaVPN(usluga))
        return std::nullopt;
    const QString lista = nieznane.join(QStringLiteral(", "));
    return slad(Rodzaj::serweryNazw, usluga, lista,
        { QStringLiteral("dns-nieznany"), QStringLiteral("Inny serwer nazw"),
            QStringLiteral("Sieć ") + usluga + QStringLiteral(" pyta o adresy stron serwer ")
                + lista + QStringLiteral(", a nie ten od dostawcy internetu."),
            QStringLiteral(
                "Jeśli sam wpisałeś ten adres albo zrobił to informatyk, zostaw. W innym "
                "razie warto wrócić do ustawień automatycznych."),
            3 },
        false);
}

// Accepts a listed address, or a listed host name and anything below it, so a personal name under
// dns.nextdns.io counts as known.
bool znanySerwerNazw(const QString& adres)
{
    if (znaneAdresy.contains(adres))
        return true;
    const QString nazwa = adres.toLower();
    return std::any_of(znaneSerweryDoH.begin(), znaneSerweryDoH.end(),
        [&](const QString& host) { return jestLubPod(nazwa, host); });
}

bool publicznaDomena(const QString& nazwa)
{
    const QString n = nazwa.toLower();
    if (!n.contains(u'.') || n.endsWith(u'.'))
        return false;
    if (std::any_of(niepubliczneKoncowki.begin(), niepubliczneKoncowki.end(),
            [&](const QString& k) { return n.endsWith(k); }))
        return false;
    const QStringList etykiety = n.split(u'.', Qt::SkipEmptyParts);
    const QString etykieta = etykiety.isEmpty() ? QString() : etykiety.last();
    return etykieta.size() >= 2
        && std::all_of(etykieta.begin(), etykieta.end(), [](QChar c) { return c.isLetter(); });
}

bool blokujeOchrone(const QString& nazwa)
{
    const QString n = nazwa.toLower();
    const QStringList domeny = chronioneDomeny();
    return std::any_of(
        domeny.begin(), domeny.end(), [&](const QString& d) { return jestLubPod(n, d); });
}

// Works on the text's prefix, without parsing the address: the private IPv4 ranges, link-local
// 169.254 and fe80, and the fd half of the IPv6 unique local range.
bool adresPrywatny(const QString& adres)
{
    for (const char* prefiks : { "10.", "192.168.", "169.254.", "fd", "fe80" })
        if (adres.startsWith(QLatin1String(prefiks)))
            return true;
    if (!adres.startsWith(QLatin1String("172.")))
        return false;
    const std::optional<qint64> druga
        = decimalInteger(adres.split(u'.', Qt::SkipEmptyParts).value(1));
    return druga && *druga >= 16 && *druga <= 31;
}

// Judges by the service's name alone, so "Biuro VPN 2" matches through "vpn" whatever the service
// really does.
bool wygladaNaVPN(const QString& usluga)
{
    const QString n = usluga.toLower();
    return std::any_of(
        slowaVPN.begin(), slowaVPN.end(), [&](const QString& s) { return n.contains(s); });
}

} // namespace SladyReklamowe
