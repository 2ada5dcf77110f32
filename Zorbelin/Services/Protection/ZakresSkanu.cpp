/*
 * Picks what a scan walks through and which files it hands on, comparing path text, first bytes
 * and size with constant tables. The two skip tests share poMiejscu, which settles a path by its
 * location or leaves it to the bundle test; they part ways only on folders inside a bundle. The
 * depth test and the content tests take no account of those answers, so a caller has to combine
 * them. No call changes any state, so they can come in any order.
 */
#include "Services/Protection/ZakresSkanu.h"

#include <algorithm>
#include <array>
#include <optional>

namespace ZakresSkanu
{

namespace
{

constexpr qint64 limitTekstu = 1'048'576;
constexpr qsizetype oknoTekstu = 256;

constexpr std::array<QStringView, 9> woluminSystemowy
    = { u"/System/", u"/bin/", u"/sbin/", u"/usr/bin/", u"/usr/sbin/", u"/usr/lib/",
          u"/usr/libexec/", u"/usr/share/", u"/Library/Apple/" };

// Lowercased once, on the first call, because poMiejscu searches a lowercased path for these; a
// fragment left in mixed case would never match.
const QStringList& stratacCzasu()
{
    static const QStringList fragmenty = [] {
        QStringList lista { QStringLiteral("/.Trash/"), QStringLiteral("/Backups.backupdb/"),
            QStringLiteral("/.MobileBackups/"), QStringLiteral("/Library/Mobile Documents/"),
            QStringLiteral("/Library/Caches/"), QStringLiteral("/.Spotlight-V100/"),
            QStringLiteral("/.fseventsd/"), QStringLiteral("/.DocumentRevisions-V100/"),
            QStringLiteral("/Library/Developer/CoreSimulator/"),
            QStringLiteral("/Library/Developer/Xcode/"), QStringLiteral("/Library/Containers/"),
            QStringLiteral("/Library/Group Containers/"), QStringLiteral("/node_modules/"),
            QStringLiteral("/.git/"), QStringLiteral("/.build/"), QStringLiteral("/.venv/"),
            QStringLiteral("/site-packages/"), QStringLiteral("/DerivedData/"),
            QStringLiteral("/.gradle/"), QStringLiteral("/.cargo/registry/"),
            QStringLiteral("/.npm/"), QStringLiteral("/.cache/"), QStringLiteral("/caches/") };
        for (QString& fragment : lista)
            fragment = fragment.toLower();
        return lista;
    }();
    return fragmenty;
}

constexpr std::array<QStringView, 8> czesciProgramu
    = { u"/Contents/MacOS/", u"/Contents/Library/LoginItems/", u"/Contents/Library/LaunchServices/",
          u"/Contents/Helpers/", u"/Contents/XPCServices/", u"/Contents/PlugIns/",
          u"/Contents/Frameworks/", u"/Contents/Info.plist" };
constexpr QStringView znacznikPakietu = u".app/Contents/";

struct Plytki {
    QStringView korzen;
    qint64 limit;
};
// These roots match as whole paths, so /opt has a limit and /opt/x has none. The ending below is
// matched as a suffix instead, which covers the folder in /Library and the one in the home alike.
constexpr std::array<Plytki, 5> plytkie = { { { u"/private/tmp", 2 }, { u"/tmp", 2 },
    { u"/var/tmp", 2 }, { u"/opt", 3 }, { u"/usr/local/bin", 2 } } };
constexpr QStringView plytkieKoncowki = u"/Library/Application Support";
constexpr qint64 limitKoncowki = 4;

constexpr std::array<QStringView, 8> miejscaUstawien = { u"/LaunchAgents/", u"/LaunchDaemons/",
    u"/Managed Preferences/", u"/Input Methods/", u"/Internet Plug-Ins/",
    u"/LaunchDaemons.disabled/", u"/Library/Preferences/", u"/Contents/Info.plist" };

constexpr std::array<QByteArrayView, 4> programy
    = { "\xCF\xFA\xED\xFE", "\xCE\xFA\xED\xFE", "\xCA\xFE\xBA\xBE", "\xBE\xBA\xFE\xCA" };
// The two entries that begin with zero bytes need their length given: a view made from the bare
// literal ends at the first zero, and an empty signature would match every file.
constexpr std::array<QByteArrayView, 12> nieProgramy = { "\xFF\xD8\xFF", "\x89PNG", "GIF8", "%PDF",
    QByteArrayView("\x00\x00\x00\x18", 4), QByteArrayView("\x00\x00\x00\x20", 4), "ID3", "fLaC",
    "RIFF", "\x1A\x45\xDF\xA3", "BM", "SQLi" };

template <std::size_t N>
bool pasuje(QByteArrayView bajty, const std::array<QByteArrayView, N>& sygnatury)
{
    return std::ranges::any_of(
        sygnatury, [&](QByteArrayView sygnatura) { return bajty.startsWith(sygnatura); });
}

// Bytes from 0x80 up pass, so UTF-8 text counts as text; without the unsigned cast they could turn
// negative and fail. An empty view passes too.
bool wygladaNaTekst(QByteArrayView bajty)
{
    return std::ranges::all_of(bajty.first(std::min(bajty.size(), oknoTekstu)), [](char c) {
        const auto bajt = static_cast<unsigned char>(c);
        return bajt >= 0x20 || bajt == '\t' || bajt == '\n' || bajt == '\r';
    });
}

bool zawieraJeden(const QString& sciezka, const auto& fragmenty)
{
    return std::ranges::any_of(
        fragmenty, [&](QStringView fragment) { return sciezka.contains(fragment); });
}

bool wnetrzeProgramuBezZnaczenia(const QString& sciezka)
{
    return sciezka.contains(znacznikPakietu) && !zawieraJeden(sciezka, czesciProgramu);
}

QString bezKoncowegoUkosnika(const QString& sciezka)
{
    return sciezka.endsWith(u'/') ? sciezka.chopped(1) : sciezka;
}

// The tests of location that come before the bundle's interior: the exemptions and the two
// tables. True or false when they decide, nothing when the interior test is left.
std::optional<bool> poMiejscu(const QString& sciezka)
{
    // Must stay first: it also spares these trees the waste-of-time and bundle tests, so
    // /opt/x/node_modules is still walked.
    if (sciezka.startsWith(u"/usr/local/") || sciezka.startsWith(u"/opt/"))
        return false;
    // The added slash lets a folder match its own entry: /System is caught by /System/, while
    // /Systematic is not.
    const QString zUkosnikiem = sciezka.endsWith(u'/') ? sciezka : sciezka + u'/';
    if (std::ranges::any_of(
            woluminSystemowy, [&](QStringView prefiks) { return zUkosnikiem.startsWith(prefiks); }))
        return true;
    if (zawieraJeden(zUkosnikiem.toLower(), stratacCzasu()))
        return true;
    return std::nullopt;
}

} // namespace

QStringList katalogiDoSkanu(const QString& katalogDomowy)
{
    const QString h = bezKoncowegoUkosnika(katalogDomowy);
    return { QStringLiteral("/Applications"), QStringLiteral("/Library/LaunchAgents"),
        QStringLiteral("/Library/LaunchDaemons"), QStringLiteral("/Library/Application Support"),
        QStringLiteral("/Library/Input Methods"), QStringLiteral("/Library/Internet Plug-Ins"),
        QStringLiteral("/Library/Managed Preferences"), QStringLiteral("/Users/Shared"),
        QStringLiteral("/private/tmp"), QStringLiteral("/usr/local/bin"), QStringLiteral("/opt"),
        h + QStringLiteral("/Applications"), h + QStringLiteral("/Downloads"),
        h + QStringLiteral("/Library/LaunchAgents"),
        h + QStringLiteral("/Library/Application Support"),
        h + QStringLiteral("/Library/Input Methods"),
        h + QStringLiteral("/Library/Internet Plug-Ins"), h + QStringLiteral("/Library/Services"),
        h + QStringLiteral("/Library/Preferences") };
}

// A bundle folder given without a final slash, such as X.app/Contents/MacOS, is passed over here
// because the fragment /Contents/MacOS/ is not found in it; folders belong to pomijamyKatalog.
bool pomijamy(const QString& sciezka)
{
    if (const auto decyzja = poMiejscu(sciezka))
        return *decyzja;
    return wnetrzeProgramuBezZnaczenia(sciezka);
}

bool pomijamyKatalog(const QString& sciezka)
{
    if (const auto decyzja = poMiejscu(sciezka))
        return *decyzja;
    const QString bez = bezKoncowegoUkosnika(sciezka);
    // Neither folder contains a fragment of czesciProgramu, so the last test would refuse both and
    // the walk would never reach the code below them.
    if (bez.endsWith(u".app/Contents") || bez.endsWith(u".app/Contents/Library"))
        return false;
    return wnetrzeProgramuBezZnaczenia(bez + u'/');
}

qint64 limitGlebokosci(const QString& korzen)
{
    const QString r = bezKoncowegoUkosnika(korzen);
    for (const Plytki& plytki : plytkie) {
        if (r == plytki.korzen)
            return plytki.limit;
    }
    return r.endsWith(plytkieKoncowki) ? limitKoncowki : 0;
}

bool zaGleboko(const QString& sciezka, const QString& korzen)
{
    const qint64 limit = limitGlebokosci(korzen);
    if (limit <= 0)
        return false;
    const QString r = bezKoncowegoUkosnika(korzen) + u'/';
    if (!sciezka.startsWith(r))
        return false;
    // Counts the slashes left after the root. With /opt and its limit of 3, /opt/a/b/c leaves two
    // and is kept, /opt/a/b/c/d leaves three and is too deep. The root itself never is.
    return sciezka.sliced(r.size()).count(u'/') >= limit;
}

bool wartoSkanowac(const QString& sciezka, QByteArrayView pierwszeBajty, qint64 rozmiar)
{
    if (rozmiar < 1 || rozmiar > maksymalnyRozmiar)
        return false;
    // A match in nieProgramy only rules out the program test; the file can still pass as text
    // below, for instance a .plist whose text starts with BM.
    if (!pierwszeBajty.isEmpty() && !pasuje(pierwszeBajty, nieProgramy)) {
        if (pasuje(pierwszeBajty, programy) || pierwszeBajty.startsWith("#!"))
            return true;
    }
    if (rozmiar <= limitTekstu && wygladaNaTekst(pierwszeBajty)) {
        return sciezka.endsWith(u".plist") || sciezka.endsWith(u".mobileconfig")
            || zawieraJeden(sciezka, miejscaUstawien);
    }
    return false;
}

// Here a nieProgramy match is final and empty first bytes are refused, whereas the overload with a
// path lets both go on to its text rule.
bool wartoSkanowac(QByteArrayView pierwszeBajty, qint64 rozmiar)
{
    if (rozmiar < 1 || rozmiar > maksymalnyRozmiar || pierwszeBajty.isEmpty())
        return false;
    if (pasuje(pierwszeBajty, nieProgramy))
        return false;
    return pasuje(pierwszeBajty, programy) || pierwszeBajty.startsWith("#!");
}

} // namespace ZakresSkanu
