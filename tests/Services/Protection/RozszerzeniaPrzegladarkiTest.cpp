/*
 * Checks how browser extensions are found in Chromium-style profiles and how they are scored.
 * MacHomeBuilder and TestFiles plant profile folders with Secure Preferences files, and a
 * ScopedSeam points the scanner at that home. The scanner turns each usable entry into a
 * RozszerzenieFakty and pairs it with a score; zProfilu reads one file, znajdz goes through the
 * browsers, and znajdzZPominietymi also names the profiles it could not read. The heuristics are
 * tested apart, from facts filled in by hand, and byId ties the two together by scoring the found
 * facts again.
 */
#include "Services/Protection/RozszerzeniaPrzegladarki.h"

#include "support/AsNobody.h"
#include "support/FindingCodes.h"
#include "support/MacHomeBuilder.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QMap>

#include <gtest/gtest.h>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

using Platform::ScopedSeam;

namespace
{

// Relative to the home folder; the builder or mac.inHome adds the rest.
const QString chrome = QStringLiteral("Library/Application Support/Google/Chrome");
const QString edge = QStringLiteral("Library/Application Support/Microsoft Edge");

// A key as the browser makes them: 32 letters.
QString id(char letter)
{
    return QString(32, QLatin1Char(letter));
}

// Describes one extension entry by what differs from an ordinary one. An unset optional or an
// Undefined value leaves its key out of the JSON, which is not the same as a key with a false,
// empty or wrongly typed value. The manifest has a usable name by default, so tests about other
// things need not set it.
struct Entry {
    std::optional<qint64> location {};
    std::optional<bool> fromWebstore {};
    QJsonValue manifest = QJsonObject { { QStringLiteral("name"), QStringLiteral("Notatnik") } };
    QJsonValue state = QJsonValue::Undefined;
};

// Inserts just the keys that were set, as the scanner's fallbacks depend on whether a key is
// present. The path is relative here, unlike that of an extension loaded from a folder.
QJsonObject entry(const Entry& e)
{
    QJsonObject object { { QStringLiteral("path"), QStringLiteral("ext/1.0_0") } };
    if (e.location)
        object.insert(QStringLiteral("location"), *e.location);
    if (e.fromWebstore)
        object.insert(QStringLiteral("from_webstore"), *e.fromWebstore);
    if (!e.manifest.isUndefined())
        object.insert(QStringLiteral("manifest"), e.manifest);
    if (!e.state.isUndefined())
        object.insert(QStringLiteral("state"), e.state);
    return object;
}

// Makes the results independent of the order in the file, as QMap sorts by id. Two results with
// the same id would collapse into one, which a check of the keys or the size has to allow for. On
// the way each stored score is compared with a fresh one.
QMap<QString, RozszerzenieFakty> byId(const RozszerzeniaSkaner::Znalezione& found)
{
    QMap<QString, RozszerzenieFakty> result;
    for (const auto& [fakty, ocena] : found) {
        EXPECT_EQ(ocena, RozszerzeniaHeuristics::ocen(fakty)) << "each is scored by its facts";
        result.insert(fakty.id, fakty);
    }
    return result;
}

class RozszerzeniaPrzegladarkiTest : public ::testing::Test
{
protected:
    // Comes before the seam that is built from it, and outlives it.
    MacHomeBuilder mac;
    ScopedSeam<Platform::Paths> paths { mac.paths() };
};

} // namespace

// Each row gives the three facts that count, then the expected codes in order, the points and the
// level. Points add up: 5 for a policy, 3 for the store flag and 3 for a proxy make 11. In these
// rows 0 is czysty, 3 is doSprawdzenia, and 5 or more is podejrzane.
TEST(RozszerzeniaHeuristics, TheCodeTheStoreFlagAndAProxyGiveTheirFindingsInOrder)
{
    struct Case {
        std::optional<qint64> zrodlo;
        std::optional<bool> zeSklepu;
        QStringList uprawnienia;
        QStringList codes;
        int points;
        PoziomUwagi level;
    };
    // The exact word stands second, behind a harmless permission, so looking at the first one
    // alone would not find it.
    const QStringList proxy { QStringLiteral("storage"), QStringLiteral("proxy") };
    const Case cases[] = {
        // The browser's own components.
        { 5, false, {}, {}, 0, PoziomUwagi::czysty },
        { 10, false, {}, {}, 0, PoziomUwagi::czysty },
        // No code counts as 1; an unknown store flag adds nothing either way.
        { std::nullopt, false, {}, { "nie-ze-sklepu" }, 3, PoziomUwagi::doSprawdzenia },
        { std::nullopt, true, {}, {}, 0, PoziomUwagi::czysty },
        { std::nullopt, std::nullopt, {}, {}, 0, PoziomUwagi::czysty },
        { 1, false, {}, { "nie-ze-sklepu" }, 3, PoziomUwagi::doSprawdzenia },
        // Forced by a policy.
        { 7, false, {}, { "wymuszone-regula", "nie-ze-sklepu" }, 8, PoziomUwagi::podejrzane },
        { 9, false, {}, { "wymuszone-regula", "nie-ze-sklepu" }, 8, PoziomUwagi::podejrzane },
        { 9, std::nullopt, {}, { "wymuszone-regula" }, 5, PoziomUwagi::podejrzane },
        { 7, false, proxy, { "wymuszone-regula", "nie-ze-sklepu", "przekierowuje-ruch" }, 11,
            PoziomUwagi::podejrzane },
        // Placed by another program.
        { 2, false, {}, { "spoza-sklepu" }, 5, PoziomUwagi::podejrzane },
        { 6, false, {}, { "spoza-sklepu" }, 5, PoziomUwagi::podejrzane },
        { 2, true, {}, {}, 0, PoziomUwagi::czysty },
        { 6, std::nullopt, {}, {}, 0, PoziomUwagi::czysty },
        // Loaded by hand, whatever the store flag says.
        { 4, false, {}, { "wczytane-recznie" }, 3, PoziomUwagi::doSprawdzenia },
        { 4, true, {}, { "wczytane-recznie" }, 3, PoziomUwagi::doSprawdzenia },
        { 4, false, proxy, { "wczytane-recznie", "przekierowuje-ruch" }, 6,
            PoziomUwagi::podejrzane },
        // Only the exact permission redirects traffic.
        { 1, true, proxy, { "przekierowuje-ruch" }, 3, PoziomUwagi::doSprawdzenia },
        { 1, true, { QStringLiteral("proxyServer"), QStringLiteral("Proxy") }, {}, 0,
            PoziomUwagi::czysty },
        { 1, false, proxy, { "nie-ze-sklepu", "przekierowuje-ruch" }, 6, PoziomUwagi::podejrzane },
    };
    for (const Case& c : cases) {
        // An unset code or flag is printed as -1, which no row uses as a value.
        SCOPED_TRACE(::testing::Message() << "code " << c.zrodlo.value_or(-1) << ", store "
                                          << (c.zeSklepu ? int(*c.zeSklepu) : -1) << ", "
                                          << c.uprawnienia.join(u',').toStdString());
        RozszerzenieFakty fakty;
        fakty.id = id('a');
        fakty.zrodlo = c.zrodlo;
        fakty.zeSklepu = c.zeSklepu;
        fakty.uprawnienia = c.uprawnienia;
        const OcenaRozszerzenia ocena = RozszerzeniaHeuristics::ocen(fakty);
        EXPECT_EQ(findingCodes(ocena), c.codes);
        EXPECT_EQ(ocena.punkty, c.points);
        EXPECT_EQ(ocena.poziom, c.level);

        // Neither the name, the browser nor the switch takes part.
        fakty.nazwa = QStringLiteral("Inna");
        fakty.przegladarka = QStringLiteral("Edge");
        fakty.wlaczone = false;
        // The whole score is compared, texts included, and must be the same as before the three
        // changes.
        EXPECT_EQ(RozszerzeniaHeuristics::ocen(fakty), ocena);
    }
}

// The two findings differ in code and points but share the badge text, so the user sees one label
// for both. The description and the advice are checked on one finding each.
TEST(RozszerzeniaHeuristics, BothStoreFindingsWearTheSameBadge)
{
    RozszerzenieFakty placed;
    placed.zrodlo = 2;
    placed.zeSklepu = false;
    // No code is set, and that counts as 1, so the false store flag leads to the other of the two
    // findings.
    RozszerzenieFakty loose;
    loose.zeSklepu = false;
    // value(0) gives a default finding if the list is empty, so a lost finding shows as a failed
    // comparison and not as a crash.
    const PersistenceUstalenie spoza = RozszerzeniaHeuristics::ocen(placed).ustalenia.value(0);
    const PersistenceUstalenie nieZe = RozszerzeniaHeuristics::ocen(loose).ustalenia.value(0);
    EXPECT_EQ(spoza.plakietka, QStringLiteral("Spoza sklepu Chrome"));
    EXPECT_EQ(nieZe.plakietka, spoza.plakietka);
    EXPECT_EQ(
        spoza.opis, QStringLiteral("Dołożył je inny program, z pominięciem sklepu przeglądarki."));
    EXPECT_EQ(nieZe.zalecenie,
        QStringLiteral(
            "Jeśli nie wiesz, skąd się wzięło, usuń je w przeglądarce w menu Rozszerzenia."));
}

TEST_F(RozszerzeniaPrzegladarkiTest, AProfileEntryGivesItsFactsAndWrongTypesFallBack)
{
    // 31 letters and one emoji: 32 characters, though 33 UTF-16 units.
    const QString emojiKey = QString(31, u'q') + QString::fromUtf8("\xF0\x9F\x98\x80");
    // Each letter stands for one deviation, so a failure can be traced to its entry. The last two
    // before m have 31 and 33 letters and must be dropped, as must m and n, whose values are no
    // objects. The key of 33 letters is as long in UTF-16 units as the emoji key, which is kept:
    // the length is counted in characters.
    const QJsonObject extensions {
        { id('a'),
            entry({ .location = 1,
                .fromWebstore = true,
                .manifest = QJsonObject { { "name", "Notatnik" },
                    { "permissions",
                        QJsonArray { "storage", QJsonObject { { "a", 1 } }, 5, "tabs" } },
                    { "host_permissions", QJsonArray { "<all_urls>", "proxy" } } },
                .state = 1 }) },
        { id('b'),
            entry({ .manifest
                = QJsonObject { { "name", "__MSG_appName__" }, { "short_name", "Skrót" } },
                .state = 0 }) },
        { id('c'),
            entry({ .manifest = QJsonObject { { "name", "__MSG_appName__" },
                        { "short_name", "__MSG_short__" } } }) },
        { id('d'),
            entry({ .manifest = QJsonObject { { "name", "" }, { "short_name", "Skrót" } } }) },
        { id('e'),
            entry({ .manifest
                = QJsonObject { { "name", "__MSG_appName__" }, { "short_name", "" } } }) },
        { id('f'), entry({ .manifest = QJsonObject { { "name", 7 } } }) },
        { id('g'), entry({ .manifest = QJsonValue::Undefined, .state = "1" }) },
        { id('h'), entry({ .manifest = "not an object", .state = 2 }) },
        { id('i'), QJsonObject { { "location", "4" }, { "from_webstore", "false" } } },
        { id('j'), QJsonObject { { "location", 4.5 }, { "from_webstore", 0 } } },
        { emojiKey, entry({}) },
        { QString(31, u'k'), entry({}) },
        { QString(33, u'l'), entry({}) },
        { id('m'), QStringLiteral("not an object") },
        { id('n'), QJsonArray {} },
    };
    const QString file = mac.securePreferences(chrome, QStringLiteral("Default"), extensions);

    const auto found = byId(
        RozszerzeniaSkaner::zProfilu(file, QStringLiteral("Chrome"), QStringLiteral("Default")));
    // The keys come sorted from the map. The emoji key begins with q and so stands last.
    EXPECT_EQ(found.keys(),
        (QStringList { id('a'), id('b'), id('c'), id('d'), id('e'), id('f'), id('g'), id('h'),
            id('i'), id('j'), emojiKey }));

    RozszerzenieFakty notatnik;
    notatnik.id = id('a');
    notatnik.nazwa = QStringLiteral("Notatnik");
    notatnik.przegladarka = QStringLiteral("Chrome");
    notatnik.profil = QStringLiteral("Default");
    notatnik.zeSklepu = true;
    notatnik.zrodlo = 1;
    // The host permissions follow the plain ones in the same list. The object and the number
    // between "storage" and "tabs" are skipped without ending the list.
    notatnik.uprawnienia = { QStringLiteral("storage"), QStringLiteral("tabs"),
        QStringLiteral("<all_urls>"), QStringLiteral("proxy") };
    notatnik.wlaczone = true;
    EXPECT_EQ(found.value(id('a')), notatnik);

    // The name is taken if it is not empty and no __MSG_ placeholder. A placeholder falls back to
    // the short name, and if that is a placeholder too, to the id. An empty name goes straight to
    // the id, so d does not become "Skrót". The switch is on when state is missing or of the wrong
    // type, as in g, and off for 0 and 2.
    struct Expected {
        QString id;
        QString nazwa;
        bool wlaczone;
    } const expected[] = {
        { id('b'), QStringLiteral("Skrót"), false },
        { id('c'), id('c'), true },
        { id('d'), id('d'), true },
        // A plain short name is taken as it is, empty or not.
        { id('e'), QString(), true },
        { id('f'), id('f'), true },
        { id('g'), id('g'), true },
        { id('h'), id('h'), false },
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.id.toStdString());
        const RozszerzenieFakty fakty = found.value(e.id);
        EXPECT_EQ(fakty.nazwa, e.nazwa);
        EXPECT_EQ(fakty.wlaczone, e.wlaczone);
        EXPECT_TRUE(fakty.uprawnienia.isEmpty());
        // These test the optionals for being unset: the entries carry neither key, and that must
        // not turn into false or 0.
        EXPECT_FALSE(fakty.zeSklepu);
        EXPECT_FALSE(fakty.zrodlo);
    }
    // The entry i has texts in place of the values, j has 4.5 and 0. Neither is converted, so "4"
    // does not become the code for loading by hand.
    for (const QString& typo : { id('i'), id('j') }) {
        EXPECT_FALSE(found.value(typo).zeSklepu) << "only a truth value is a store flag";
        EXPECT_FALSE(found.value(typo).zrodlo) << "only a whole number is a code";
    }
}

TEST_F(RozszerzeniaPrzegladarkiTest, AFileThatIsNotAPreferencesObjectGivesNothing)
{
    // The counterpart to the broken files: the same call on a proper file gives one extension, so
    // the empty results below are due to the contents.
    const QString valid = mac.securePreferences(
        chrome, QStringLiteral("Valid"), { { id('a'), entry({ .fromWebstore = false }) } });
    ASSERT_EQ(RozszerzeniaSkaner::zProfilu(valid, {}, {}).size(), 1);

    // The rows go inwards: no JSON, JSON cut short, a document that is no object, then extensions
    // and settings missing or of the wrong type. The last one puts a text of 32 letters where the
    // settings object belongs.
    const QByteArray cases[] = {
        "",
        "not json",
        "{\"extensions\": {\"settings\": {",
        "[1, 2]",
        "{}",
        "{\"extensions\": []}",
        "{\"extensions\": {\"ui\": {}}}",
        "{\"extensions\": {\"settings\": [1]}}",
        "{\"extensions\": {\"settings\": \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\"}}",
    };
    for (const QByteArray& contents : cases) {
        SCOPED_TRACE(contents.toStdString());
        // The same path is used for each row, so nothing but the contents changes.
        const QString file
            = mac.file(chrome + QStringLiteral("/Broken/Secure Preferences"), contents);
        EXPECT_TRUE(RozszerzeniaSkaner::zProfilu(file, {}, {}).isEmpty());
    }

    // Nothing that is not a file of its own is read: a folder, a FIFO (never waited on), a
    // link to a valid file, a missing file.
    const QString folder = mac.folder(chrome + QStringLiteral("/Folder/Secure Preferences"));
    // Opening a FIFO for reading normally blocks until a writer comes. None does here, so a
    // scanner that opens it that way would hang the test.
    const QString fifo = mac.inHome(chrome + QStringLiteral("/Valid/fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The target is the file that gave one extension above, so an empty result means the link was
    // refused and not that its contents were bad.
    const QString link = mac.symlink(chrome + QStringLiteral("/Link/Secure Preferences"), valid);
    for (const QString& path : { folder, fifo, link, mac.inHome(QStringLiteral("missing")) }) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(RozszerzeniaSkaner::zProfilu(path, {}, {}).isEmpty());
    }
}

// The size limit is inclusive: a file of exactly the bound is read, one byte more is not.
TEST_F(RozszerzeniaPrzegladarkiTest, AFileBeyondTheBoundIsPassedOverUnread)
{
    const QString valid = mac.securePreferences(
        chrome, QStringLiteral("Valid"), { { id('a'), entry({ .fromWebstore = false }) } });
    QFile reading(valid);
    ASSERT_TRUE(reading.open(QIODevice::ReadOnly));
    // Taken as bytes, so that the padded copies keep the exact contents of a file known to be
    // valid.
    const QByteArray document = reading.readAll();
    const qint64 bound = RozszerzeniaSkaner::najwiekszyPlikPreferencji;
    // Stops the test before it builds a file of that size. The ceiling is 256 shifted by 20 bits,
    // which is 256 MiB.
    ASSERT_LE(bound, 256LL << 20) << "a planted file of gigabytes is not read whole";
    // The same document padded with white space, which leaves it valid, to the bound and
    // one byte past it.
    for (const qint64 length : { bound, bound + 1 }) {
        SCOPED_TRACE(length);
        // The padding is the wanted length less the document's own, so the file ends up at that
        // length exactly.
        const QString file = mac.file(chrome + QStringLiteral("/Padded/Secure Preferences"),
            document + QByteArray(length - document.size(), ' '));
        // Makes sure the file on disk has the intended size, as the check below hangs on a single
        // byte.
        ASSERT_EQ(QFileInfo(file).size(), length);
        EXPECT_EQ(RozszerzeniaSkaner::zProfilu(file, {}, {}).size(), length <= bound ? 1 : 0);
    }
    // The file past the bound is named as not read, not passed over as holding nothing.
    const RozszerzeniaSkaner::Wynik read = RozszerzeniaSkaner::znajdzZPominietymi();
    EXPECT_EQ(read.znalezione.size(), 1);
    EXPECT_EQ(read.nieprzeczytane,
        (QList<RozszerzeniaSkaner::Nieprzeczytany> {
            { QStringLiteral("Chrome"), QStringLiteral("Padded") } }));
}

// The four Chrome profiles must come before the Edge one, as browsers follow their table. The
// order of the profiles within a browser is left open. The entries x, y and z lie where the
// scanner must not look, so any of them would raise the count above 5.
TEST_F(RozszerzeniaPrzegladarkiTest, EveryProfileOfEveryBrowserIsReadInTableOrder)
{
    mac.securePreferences(chrome, QStringLiteral("Default"), { { id('a'), entry({}) } });
    mac.securePreferences(chrome, QStringLiteral("Profile 1"), { { id('b'), entry({}) } });
    // Hidden profile folders are listed too.
    mac.securePreferences(chrome, QStringLiteral(".Ukryty"), { { id('c'), entry({}) } });
    // A profile whose name is not UTF-8 is read by the bytes of its name.
    mac.securePreferences(chrome, QStringLiteral("raw"), { { id('d'), entry({}) } });
    // The byte 0xff cannot come out of a QString encoded as UTF-8, so the folder is made under a
    // plain name first and then renamed through the system call.
    const QByteArray rawName = QFile::encodeName(mac.inHome(chrome)) + "/Profil-\xff";
    ASSERT_EQ(::rename(QFile::encodeName(mac.inHome(chrome + QStringLiteral("/raw"))).constData(),
                  rawName.constData()),
        0);
    // A profile without extensions gives none and stops nothing.
    mac.file(chrome + QStringLiteral("/Guest Profile/Secure Preferences"), "{\"protection\": {}}");
    mac.chromiumProfile(
        chrome, QStringLiteral("System Profile"), { QStringLiteral("History") }, 16);
    // Only one level below the data folder is looked at.
    mac.securePreferences(chrome, QString(), { { id('x'), entry({}) } });
    mac.securePreferences(
        chrome + QStringLiteral("/Default"), QStringLiteral("Nested"), { { id('y'), entry({}) } });
    mac.securePreferences(edge, QStringLiteral("Default"), { { id('e'), entry({}) } });
    // A data folder found through a link is not the browser's own: links are never followed.
    mac.securePreferences(
        QStringLiteral("Elsewhere"), QStringLiteral("Default"), { { id('z'), entry({}) } });
    mac.symlink(QStringLiteral("Library/Application Support/Chromium"),
        mac.inHome(QStringLiteral("Elsewhere")));

    const RozszerzeniaSkaner::Znalezione found = RozszerzeniaSkaner::znajdz();
    // An assertion, not an expectation, since the code below indexes up to found[4].
    ASSERT_EQ(found.size(), 5);
    // Collected by id, because the order in which a folder lists its profiles is not part of the
    // promise.
    QMap<QString, QString> profiles;
    for (qsizetype i = 0; i < 4; ++i) {
        EXPECT_EQ(found[i].fakty.przegladarka, QStringLiteral("Chrome"));
        profiles.insert(found[i].fakty.id, found[i].fakty.profil);
    }
    // The odd name is expected in the form decodeName gives it, the counterpart of encodeName used
    // for the rename above.
    EXPECT_EQ(profiles,
        (QMap<QString, QString> { { id('a'), QStringLiteral("Default") },
            { id('b'), QStringLiteral("Profile 1") }, { id('c'), QStringLiteral(".Ukryty") },
            { id('d'), QFile::decodeName("Profil-\xff") } }));
    EXPECT_EQ(found[4].fakty.przegladarka, QStringLiteral("Edge"));
    EXPECT_EQ(found[4].fakty.id, id('e'));
}

TEST_F(RozszerzeniaPrzegladarkiTest, NoBrowserGivesNoExtensions)
{
    // The parent folder exists but no browser data lies in it, so a missing folder further down
    // must be taken as no browser.
    mac.folder(QStringLiteral("Library/Application Support/Google"));
    EXPECT_TRUE(RozszerzeniaSkaner::znajdz().isEmpty());
}

TEST_F(RozszerzeniaPrzegladarkiTest, AProfileTheUserCannotReadIsPassedOver)
{
    // Root is not held back by file modes, and giving up its rights to become another user takes
    // root in the first place. Without it the refusal cannot be produced.
    if (::geteuid() != 0)
        GTEST_SKIP() << "a child that gives up root shows the refusal";
    mac.securePreferences(chrome, QStringLiteral("Default"), { { id('a'), entry({}) } });
    const QString locked
        = mac.securePreferences(chrome, QStringLiteral("Locked"), { { id('b'), entry({}) } });
    // The child has to get through the folders above the profile before the mode of any file
    // matters; otherwise both profiles would be out of its reach.
    AsNobody::openPathForOthers(mac.inHome(chrome + QStringLiteral("/Default")));
    ASSERT_EQ(::chmod(QFile::encodeName(
                          mac.inHome(chrome + QStringLiteral("/Default/Secure Preferences")))
                          .constData(),
                  0644),
        0);
    // The folder stays open to others, so the profile can be seen and the refusal comes from the
    // file itself.
    ASSERT_EQ(::chmod(QFile::encodeName(mac.inHome(chrome + QStringLiteral("/Locked"))).constData(),
                  0755),
        0);
    // Only the owner may read this file, and the owner is root, which the child no longer is.
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0600), 0);

    // Runs in the child and brings its result back as bytes: the ids that were found, then browser
    // and profile of each unread file, joined by commas.
    const auto seen = AsNobody::run([] {
        const RozszerzeniaSkaner::Wynik read = RozszerzeniaSkaner::znajdzZPominietymi();
        QStringList ids;
        for (const auto& found : read.znalezione)
            ids.append(found.fakty.id);
        for (const auto& unread : read.nieprzeczytane)
            ids.append(unread.przegladarka + u'/' + unread.profil);
        return ids.join(u',').toUtf8();
    });
    // Checked first, since a child that failed would leave nothing to dereference.
    ASSERT_TRUE(seen);
    EXPECT_EQ(*seen, id('a').toUtf8() + ",Chrome/Locked") << "the locked profile is named";
}

// An entry loaded from a folder has no manifest of its own, so name and permissions have to come
// from the manifest.json at its path. Translated names take one step more: the placeholder is
// looked up in _locales, in the folder named by default_locale. The five entries cover a
// translated name, a plain one, a failed translation, a missing folder and an entry that was not
// loaded from a folder.
TEST_F(RozszerzeniaPrzegladarkiTest, AnExtensionLoadedFromAFolderIsNamedByTheFoldersManifest)
{
    // As the browser leaves a profile after "Load unpacked" and a start with
    // --load-extension: the entries keep the folder's path and no copy of the manifest.
    const QString work = mac.folder(QStringLiteral("Projekty"));
    const QString blocker = work + QStringLiteral("/blokada");
    TestFiles::write(blocker + QStringLiteral("/manifest.json"),
        R"({"manifest_version":3,"name":"__MSG_extName__","short_name":"__MSG_extShortName__",)"
        R"("version":"1.55.0","default_locale":"pl","description":"__MSG_extDescription__",)"
        R"("permissions":["storage","proxy"],"host_permissions":["<all_urls>"],)"
        R"("background":{"service_worker":"/js/sw.js"}})");
    // The key is EXTNAME while the manifest asks for extName; the message must be found all the
    // same, so the case of a key does not count.
    TestFiles::write(blocker + QStringLiteral("/_locales/pl/messages.json"),
        R"({"EXTNAME":{"message":"Blokada reklam","description":"extension name"},)"
        R"("extShortName":{"message":"Blokada"}})");
    // This key matches exactly, but the default locale is pl, so "Ad blocker" must not be the name
    // shown.
    TestFiles::write(blocker + QStringLiteral("/_locales/en/messages.json"),
        R"({"extName":{"message":"Ad blocker"}})");
    const QString plain = work + QStringLiteral("/zakladki");
    TestFiles::write(plain + QStringLiteral("/manifest.json"),
        R"({"manifest_version":3,"name":"Zakładki zespołu","version":"0.3"})");
    // Its messages lack the name: the readable short name is shown.
    const QString untranslated = work + QStringLiteral("/bez-tlumaczen");
    // Followed literally, "../pl" would lead from _locales back to the extension's own folder.
    TestFiles::write(untranslated + QStringLiteral("/manifest.json"),
        R"({"name":"__MSG_appName__","short_name":"Notatki","default_locale":"../pl"})");
    // Planted at that very spot with a name of its own, so a locale that leaves _locales would
    // show up in the result.
    TestFiles::write(untranslated + QStringLiteral("/pl/messages.json"),
        R"({"appName":{"message":"Spoza folderu języków"}})");
    // The folder is never created, as if it had been deleted after loading; the entry has to
    // survive this with its id for a name.
    const QString gone = work + QStringLiteral("/usuniete");

    // Fills in the code and the path and leaves out the manifest key. The path goes in last, so a
    // percent sign in it is not taken for a place marker. It is not escaped for JSON, so it must
    // hold no quotation mark or backslash.
    const auto unpacked = [](qint64 location, const QString& path) {
        return QString(QStringLiteral(R"({"account_extension_type":0,"active_permissions":{)"
                                      R"("api":["storage"],"explicit_host":["<all_urls>"],)"
                                      R"("manifest_permissions":[],"scriptable_host":[]},)"
                                      R"("commands":{},"content_settings":[],"creation_flags":38,)"
                                      R"("disable_reasons":[],"first_install_time":)"
                                      R"("13350000000000000","from_webstore":false,)"
                                      R"("incognito_content_settings":[],)"
                                      R"("last_update_time":"13350000000000000","location":%1,)"
                                      R"("newAllowFileAccess":true,"path":"%2",)"
                                      R"("preferences":{},"regular_only_preferences":{},)"
                                      R"("state":1,"was_installed_by_default":false,)"
                                      R"("was_installed_by_oem":false})"))
            .arg(location)
            .arg(path);
    };
    const QString profile = mac.inHome(chrome + QStringLiteral("/Default"));
    // This file has an extensions object but no settings in it. The five entries are all in Secure
    // Preferences beside it.
    TestFiles::write(profile + QStringLiteral("/Preferences"),
        R"({"extensions":{"ui":{"developer_mode":true},"alerts":{"initialized":true}},)"
        R"("profile":{"name":"Osoba 1","exit_type":"Normal"}})");
    // The codes 4 and 8 both have the folder read. The last entry has code 1 and the same path as
    // the second, so the code alone makes the difference between them.
    TestFiles::write(profile + QStringLiteral("/Secure Preferences"),
        (QStringLiteral(R"({"extensions":{"settings":{)") + u'"' + id('a') + QStringLiteral("\":")
            + unpacked(4, blocker) + QStringLiteral(",\"") + id('b') + QStringLiteral("\":")
            + unpacked(8, plain) + QStringLiteral(",\"") + id('c') + QStringLiteral("\":")
            + unpacked(4, untranslated) + QStringLiteral(",\"") + id('d') + QStringLiteral("\":")
            + unpacked(4, gone) + QStringLiteral(",\"") + id('e') + QStringLiteral("\":")
            + unpacked(1, plain)
            + QStringLiteral(R"(}},"protection":{"macs":{"extensions":{"settings":{}}}}})"))
            .toUtf8());

    const auto found = byId(RozszerzeniaSkaner::znajdz());
    ASSERT_EQ(found.size(), 5);
    EXPECT_EQ(found[id('a')].nazwa, QStringLiteral("Blokada reklam"));
    EXPECT_EQ(found[id('a')].uprawnienia,
        (QStringList {
            QStringLiteral("storage"), QStringLiteral("proxy"), QStringLiteral("<all_urls>") }));
    // The store flag is false in this entry, yet no store finding appears, because loading by hand
    // takes its place. The proxy finding rests on a permission that was read from the folder.
    EXPECT_EQ(findingCodes(RozszerzeniaHeuristics::ocen(found[id('a')])),
        (QStringList { QStringLiteral("wczytane-recznie"), QStringLiteral("przekierowuje-ruch") }));
    EXPECT_EQ(found[id('b')].nazwa, QStringLiteral("Zakładki zespołu"));
    // A default locale that names a folder elsewhere is not followed.
    EXPECT_EQ(found[id('c')].nazwa, QStringLiteral("Notatki"));
    // With no manifest to read there is neither a name nor a short name, which leaves the id.
    EXPECT_EQ(found[id('d')].nazwa, id('d'));
    // Only a folder-loaded entry is read from its folder; an internal one keeps its rules.
    EXPECT_EQ(found[id('e')].nazwa, id('e'));
}
