/*
 * Reads the extension settings that Chromium-family browsers keep per profile and rates each
 * extension by where it came from and what it may do. znajdzZPominietymi() takes the browsers from
 * a fixed table, lists each data folder and hands every "Secure Preferences" found to zPliku(),
 * which turns the JSON entries into facts and passes them to ocen(). A file that cannot be read is
 * noted by browser and profile, while one that reads but lacks the expected JSON structure simply
 * adds no extensions.
 */
#include "Services/Protection/RozszerzeniaPrzegladarki.h"

#include "Foundation/JsonInteger.h"
#include "Foundation/PerceivedLength.h"
#include "Platform/FileSystem.h"
#include "Platform/Paths.h"
#include "Services/Core/ContentReader.h"
#include "Services/FileWalk/FolderListing.h"
#include "Services/Protection/ManifestZFolderu.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <array>

namespace
{

struct Przegladarka {
    const char* nazwa;
    // Below ~/Library/Application Support.
    const char* folderDanych;
};

// Row order is the order of the results. A new row also needs the array size raised, or it does
// not compile.
constexpr std::array<Przegladarka, 7> przegladarki { {
    { "Chrome", "Google/Chrome" },
    { "Chrome Beta", "Google/Chrome Beta" },
    { "Brave", "BraveSoftware/Brave-Browser" },
    { "Edge", "Microsoft Edge" },
    { "Vivaldi", "Vivaldi" },
    { "Opera", "com.operasoftware.Opera" },
    { "Chromium", "Chromium" },
} };

// The browser's install-location codes.
constexpr std::array<qint64, 2> skladnikiPrzegladarki { 5, 10 };
// Matched in ocen() by the code alone, whatever "from_webstore" says.
constexpr std::array<qint64, 2> wymuszoneRegula { 7, 9 };
// Leads to a finding only together with a "from_webstore" of false.
constexpr std::array<qint64, 2> dolozonePrzezProgram { 2, 6 };
// Loaded by hand from a folder in the browser's developer mode.
constexpr qint64 wczytaneZFolderu = 4;
// Loaded from a folder in developer mode or from the command line: the entry keeps the
// folder's path instead of a copy of the manifest.
constexpr std::array<qint64, 2> wczytaneZeSciezki { wczytaneZFolderu, 8 };
// What an entry without a code counts as: in none of the sets.
constexpr qint64 bezKodu = 1;

// The size is deduced, so a set can grow without a change here.
template <std::size_t N> bool wZbiorze(const std::array<qint64, N>& zbior, qint64 kod)
{
    return std::find(zbior.begin(), zbior.end(), kod) != zbior.end();
}

PersistenceUstalenie wymuszoneRegulaUstalenie()
{
    return { QStringLiteral("wymuszone-regula"), QStringLiteral("Nie da się usunąć"),
        QStringLiteral("Zostało narzucone regułą, więc w przeglądarce nie ma przycisku usuwania."),
        QStringLiteral("Otwórz w przeglądarce menu rozszerzeń. Jeśli nie ma przycisku usuwania, "
                       "ktoś narzucił je profilem konfiguracyjnym."),
        5 };
}

PersistenceUstalenie spozaSklepuUstalenie()
{
    return { QStringLiteral("spoza-sklepu"), QStringLiteral("Spoza sklepu Chrome"),
        QStringLiteral("Dołożył je inny program, z pominięciem sklepu przeglądarki."),
        QStringLiteral("Nie instalowałeś tego sam? Otwórz menu przeglądarki, przejdź do "
                       "Rozszerzeń i kliknij Usuń."),
        5 };
}

// Has the same title as spozaSklepuUstalenie() but another key. ocen() adds at most one of the
// two, so the title does not appear twice for one extension.
PersistenceUstalenie nieZeSklepuUstalenie()
{
    return { QStringLiteral("nie-ze-sklepu"), QStringLiteral("Spoza sklepu Chrome"),
        QStringLiteral("Nie pochodzi ze sklepu przeglądarki."),
        QStringLiteral("Jeśli nie wiesz, skąd się wzięło, usuń je w przeglądarce w menu "
                       "Rozszerzenia."),
        3 };
}

PersistenceUstalenie wczytaneRecznieUstalenie()
{
    return { QStringLiteral("wczytane-recznie"), QStringLiteral("Wczytane ręcznie"),
        QStringLiteral("Wczytane z pliku w trybie dla programistów, a nie zainstalowane ze "
                       "sklepu."),
        QStringLiteral("To wersja robocza wczytana z pliku. Jeśli jej nie wgrywałeś, usuń ją w "
                       "przeglądarce."),
        3 };
}

PersistenceUstalenie przekierowujeRuchUstalenie()
{
    return { QStringLiteral("przekierowuje-ruch"), QStringLiteral("Przekierowuje ruch"),
        QStringLiteral("Może przepuszczać cały ruch z przeglądarki przez wskazany przez siebie "
                       "serwer."),
        QStringLiteral("Tak działają programy VPN. Jeśli takiego nie instalowałeś, usuń to "
                       "rozszerzenie."),
        3 };
}

// A manifest text that begins so is a key into the extension's locale files, not a name fit to
// show.
const QString placeholderPrefix = QStringLiteral("__MSG_");

// The readable name; the locale files a placeholder of a kept manifest points into are not
// read.
QString czytelnaNazwa(const QJsonObject& manifest, const QString& id)
{
    const QJsonValue name = manifest.value(QLatin1String("name"));
    // Without a text name the id is used at once; "short_name" is looked at only when the name is
    // a placeholder.
    if (!name.isString())
        return id;
    const QString text = name.toString();
    if (!text.startsWith(placeholderPrefix))
        return text.isEmpty() ? id : text;
    // With "__MSG_appName__" as the name and "Notes" as the short name the result is "Notes"; when
    // both are placeholders it is the id.
    const QJsonValue shortName = manifest.value(QLatin1String("short_name"));
    if (shortName.isString() && !shortName.toString().startsWith(placeholderPrefix))
        return shortName.toString();
    return id;
}

// A missing key or a value that is no array gives an empty list, and elements that are not texts,
// such as objects, are left out.
QStringList texts(const QJsonValue& value)
{
    QStringList result;
    for (const QJsonValue& element : value.toArray())
        if (element.isString())
            result.append(element.toString());
    return result;
}

// None when the file could not be read at all.
std::optional<RozszerzeniaSkaner::Znalezione> zPliku(
    const QByteArray& sciezka, const QString& przegladarka, const QString& profil)
{
    const std::optional<QByteArray> bytes
        = ContentReader::readWhole(sciezka, RozszerzeniaSkaner::najwiekszyPlikPreferencji);
    // No value makes the caller list the profile as unread. The empty lists returned further down
    // mean that the file was read and gave no extensions.
    if (!bytes)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return RozszerzeniaSkaner::Znalezione {};
    const QJsonValue extensions = document.object().value(QLatin1String("extensions"));
    // toObject() gives an empty object for any other type, so the lookup is valid before the types
    // are checked below.
    const QJsonValue settings = extensions.toObject().value(QLatin1String("settings"));
    if (!extensions.isObject() || !settings.isObject())
        return RozszerzeniaSkaner::Znalezione {};

    RozszerzeniaSkaner::Znalezione found;
    const QJsonObject entries = settings.toObject();
    // QJsonObject keeps its keys sorted, so the extensions come out by id and not in the order of
    // the file.
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        // Only the length of the key is tested, not its letters. One odd entry is skipped without
        // losing the rest of the profile.
        if (perceivedLength(it.key()) != 32 || !it.value().isObject())
            continue;
        const QJsonObject entry = it.value().toObject();
        const QJsonValue fromWebstore = entry.value(QLatin1String("from_webstore"));
        const std::optional<qint64> state = integerOf(entry.value(QLatin1String("state")));

        RozszerzenieFakty fakty;
        fakty.id = it.key();
        // Has to be set before the manifest is chosen, because that choice depends on it.
        fakty.zrodlo = integerOf(entry.value(QLatin1String("location")));
        // A copy that is an object is used whatever the code. Without one, codes 4 and 8 read the
        // folder; any other code leaves the manifest empty, so the name falls back to the id and
        // there are no permissions.
        const QJsonValue cached = entry.value(QLatin1String("manifest"));
        // An extension loaded from a folder has no copy of its manifest here, only the path.
        const QJsonObject manifest
            = !cached.isObject() && fakty.zrodlo && wZbiorze(wczytaneZeSciezki, *fakty.zrodlo)
            ? ManifestZFolderu::wczytaj(entry.value(QLatin1String("path")).toString())
            : cached.toObject();
        fakty.nazwa = czytelnaNazwa(manifest, it.key());
        fakty.przegladarka = przegladarka;
        fakty.profil = profil;
        // Anything but a truth value leaves the field unset, which ocen() does not take for false.
        if (fromWebstore.isBool())
            fakty.zeSklepu = fromWebstore.toBool();
        fakty.uprawnienia = texts(manifest.value(QLatin1String("permissions")))
            + texts(manifest.value(QLatin1String("host_permissions")));
        // A missing "state" counts as enabled, as does 1; any other integer, such as 0, counts as
        // disabled.
        fakty.wlaczone = !state || *state == 1;
        found.append({ fakty, RozszerzeniaHeuristics::ocen(fakty) });
    }
    return found;
}

} // namespace

namespace RozszerzeniaSkaner
{

Znalezione znajdz()
{
    return znajdzZPominietymi().znalezione;
}

Wynik znajdzZPominietymi()
{
    // Paths stay in bytes from here to the read, joined with names just as the listing gives them;
    // only the browser and profile names for the result are decoded.
    const QByteArray base = QFile::encodeName(
        Platform::paths().inHome(QStringLiteral("Library/Application Support")));
    Wynik wynik;
    for (const Przegladarka& przegladarka : przegladarki) {
        const QByteArray dataFolder = base + '/' + przegladarka.folderDanych;
        const auto profiles = FileWalk::listNames(dataFolder, FileWalk::RootLink::refuse, true);
        // A browser whose data folder cannot be listed, as when it is not installed, is passed
        // over without an entry in nieprzeczytane.
        if (!profiles)
            continue;
        for (const QByteArray& profile : *profiles) {
            const QByteArray candidate = dataFolder + '/' + profile + "/Secure Preferences";
            // The data folder also holds names that are no profiles. This test keeps them from
            // being reported as unread.
            if (!Platform::FileSystem::exists(candidate))
                continue;
            const QString nazwa = QString::fromUtf8(przegladarka.nazwa);
            const QString profil = QFile::decodeName(profile);
            if (const auto found = zPliku(candidate, nazwa, profil))
                wynik.znalezione += *found;
            else
                wynik.nieprzeczytane.append({ nazwa, profil });
        }
    }
    return wynik;
}

Znalezione zProfilu(const QString& sciezka, const QString& przegladarka, const QString& profil)
{
    // An unread file and one without extensions look the same here; only znajdzZPominietymi()
    // tells them apart.
    return zPliku(QFile::encodeName(sciezka), przegladarka, profil).value_or(Znalezione {});
}

} // namespace RozszerzeniaSkaner

namespace RozszerzeniaHeuristics
{

OcenaRozszerzenia ocen(const RozszerzenieFakty& fakty)
{
    // A missing code becomes 1, which leaves "from_webstore" and the permissions to decide.
    const qint64 kod = fakty.zrodlo.value_or(bezKodu);
    // An entry that does not say where it came from is judged by its code alone.
    const bool spozaSklepu = fakty.zeSklepu == false;

    // Findings add up. With "from_webstore" false, code 7 gives wymuszone-regula and
    // nie-ze-sklepu, code 2 only spoza-sklepu, code 4 only wczytane-recznie, code 8 only
    // nie-ze-sklepu, and code 5 nothing.
    QList<PersistenceUstalenie> ustalenia;
    if (wZbiorze(wymuszoneRegula, kod))
        ustalenia.append(wymuszoneRegulaUstalenie());
    if (wZbiorze(dolozonePrzezProgram, kod) && spozaSklepu)
        ustalenia.append(spozaSklepuUstalenie());
    else if (kod != wczytaneZFolderu && !wZbiorze(skladnikiPrzegladarki, kod) && spozaSklepu)
        ustalenia.append(nieZeSklepuUstalenie());
    if (kod == wczytaneZFolderu)
        ustalenia.append(wczytaneRecznieUstalenie());
    // Matches a whole list element, not a part of one, and adds to whatever the origin gave.
    if (fakty.uprawnienia.contains(QLatin1String("proxy")))
        ustalenia.append(przekierowujeRuchUstalenie());
    return ocenaZUstalen(std::move(ustalenia));
}

} // namespace RozszerzeniaHeuristics
