/*
 * Checks how an XProtect bundle is picked and read: the order of the places, the rule count, the
 * version and the blocked extensions. MacHomeBuilder plants bundles made of fixture files, and a
 * ScopedSeam has the code under test take its paths from that builder. znajdz settles on one
 * bundle by its rule file, while zablokowaneRozszerzenia goes through the places by their
 * metadata, so the two can end at different bundles. policzReguly, wersja and the form of
 * zablokowaneRozszerzenia that takes a list are fed values directly, without a bundle.
 */
#include "Services/Protection/RegulyXProtect.h"

#include "support/MacHomeBuilder.h"
#include "support/TestFixtures.h"

#include "XProtectFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using Platform::PlistValue;
using RegulyXProtect::ZablokowaneRozszerzenie;

// The places in the order they are tried: an earlier one with a usable rule file wins over a later
// one. They are written as absolute paths, and mac.system places them below the root of the test.
const QString pierwszy = QStringLiteral("/var/protected/xprotect/XProtect.bundle");
const QString drugi = QStringLiteral("/Library/Apple/System/Library/CoreServices/XProtect.bundle");
const QString trzeci = QStringLiteral("/System/Library/CoreServices/XProtect.bundle");

class RegulyXProtectTest : public ::testing::Test
{
protected:
    // Declared before the seam, which is built from mac.paths(); members are destroyed in reverse,
    // so the seam also goes first.
    MacHomeBuilder mac;
    Platform::ScopedSeam<Platform::Paths> pathsSeam { mac.paths() };

    QString bundle(const QString& at, const MacHomeBuilder::XProtectBundle& contents)
    {
        return mac.xprotectBundle(at, contents);
    }
    // The parts stand in the order rule file, script rules, metadata. The tests pass std::nullopt
    // for a part that the bundle is to lack.
    MacHomeBuilder::XProtectBundle whole()
    {
        return { xprotectFixture(QStringLiteral("XProtect.yara")),
            xprotectFixture(QStringLiteral("XPScripts.yr")),
            xprotectFixture(QStringLiteral("XProtect.meta.plist")) };
    }
};

TEST_F(RegulyXProtectTest, TheCandidatesAreTheSystemsPlacesBelowTheRoot)
{
    // The lists are compared whole, so a change of order fails here just as a missing place does.
    EXPECT_EQ(RegulyXProtect::mozliweSciezkiPakietu(),
        (QStringList { mac.system(pierwszy), mac.system(drugi), mac.system(trzeci) }));
}

TEST_F(RegulyXProtectTest, NoBundleGivesNoSource)
{
    EXPECT_FALSE(RegulyXProtect::znajdz());
    EXPECT_TRUE(RegulyXProtect::zablokowaneRozszerzenia().isEmpty());
}

TEST_F(RegulyXProtectTest, AWholeBundleGivesItsPathsCountVersionAndBlockedExtensions)
{
    // Planted at the last place, so the two empty ones before it have to be passed over.
    const QString path = bundle(trzeci, whole());
    const auto zrodlo = RegulyXProtect::znajdz();
    ASSERT_TRUE(zrodlo);
    // The 6 is the sum of both rule files: 4 in XProtect.yara, as the next test shows alone, and 2
    // in XPScripts.yr. The 3 counts blocked entries, a repeated one included.
    EXPECT_EQ(*zrodlo,
        (RegulyXProtect::Zrodlo { path, path + QStringLiteral("/Contents/Resources/XProtect.yara"),
            path + QStringLiteral("/Contents/Resources/XPScripts.yr"), 6, QStringLiteral("5321"),
            3 }));
}

TEST_F(RegulyXProtectTest, ABundleWithoutItsScriptRulesCountsTheRuleFileAlone)
{
    bundle(drugi, { xprotectFixture(QStringLiteral("XProtect.yara")), std::nullopt, std::nullopt });
    const auto zrodlo = RegulyXProtect::znajdz();
    ASSERT_TRUE(zrodlo);
    EXPECT_EQ(zrodlo->sciezkaRegulSkryptow, std::nullopt);
    EXPECT_EQ(zrodlo->regul, 4);
    // Missing metadata leaves the version unset, while the number of blocked extensions becomes a
    // plain 0.
    EXPECT_EQ(zrodlo->wersja, std::nullopt);
    EXPECT_EQ(zrodlo->zablokowanychRozszerzen, 0);
}

TEST_F(RegulyXProtectTest, TheFirstBundleWithAReadableTextRuleFileWins)
{
    struct Case {
        const char* name;
        // What the first two candidates hold; the third always holds the whole bundle.
        std::optional<QByteArray> first;
        std::optional<QByteArray> second;
        QString expected;
    };
    const QByteArray rules = xprotectFixture(QStringLiteral("XProtect.yara"));
    const Case cases[] = {
        { "only the third", std::nullopt, std::nullopt, trzeci },
        { "the first is not UTF-8", xprotectFixture(QStringLiteral("niepoprawny-utf8.yara")),
            std::nullopt, trzeci },
        { "the first is not UTF-8, the second is",
            xprotectFixture(QStringLiteral("niepoprawny-utf8.yara")), rules, drugi },
        // Compiling is the scanner's business: a rule file that does not compile still wins.
        { "the first does not compile", xprotectFixture(QStringLiteral("blad-skladni.yara")), rules,
            pierwszy },
    };
    for (const Case& c : cases) {
        // A new home for each case, as a bundle planted for one case would otherwise still win in
        // the next. The inner seam stands in for that of the fixture until the end of the round.
        MacHomeBuilder fresh;
        Platform::ScopedSeam<Platform::Paths> seam { fresh.paths() };
        fresh.xprotectBundle(trzeci, whole());
        // An unset value plants no bundle at all, which differs from a bundle with an unreadable
        // rule file. The first pair names its type; the second takes it over.
        for (const auto& [at, contents] : { std::pair { pierwszy, c.first }, { drugi, c.second } })
            if (contents)
                fresh.xprotectBundle(at, { contents, std::nullopt, std::nullopt });
        const auto zrodlo = RegulyXProtect::znajdz();
        ASSERT_TRUE(zrodlo) << c.name;
        EXPECT_EQ(zrodlo->sciezkaPakietu, fresh.system(c.expected)) << c.name;
    }
}

TEST_F(RegulyXProtectTest, AFolderOrAnUnreadableTextInPlaceOfAFileIsPassedOver)
{
    // Something exists at the path of the first rule file, but it is a folder, so a check for mere
    // existence would pick the wrong bundle.
    mac.folder(pierwszy + QStringLiteral("/Contents/Resources/XProtect.yara"));
    bundle(drugi,
        { xprotectFixture(QStringLiteral("XProtect.yara")),
            xprotectFixture(QStringLiteral("niepoprawny-utf8.yara")), std::nullopt });
    const auto zrodlo = RegulyXProtect::znajdz();
    ASSERT_TRUE(zrodlo);
    EXPECT_EQ(zrodlo->sciezkaPakietu, mac.system(drugi));
    // A script file that cannot be read as text is left out of the count and the source.
    EXPECT_EQ(zrodlo->sciezkaRegulSkryptow, std::nullopt);
    // The 4 rules come from XProtect.yara alone; the unreadable script file takes nothing away
    // from them and does not disqualify the bundle.
    EXPECT_EQ(zrodlo->regul, 4);
}

TEST_F(RegulyXProtectTest, RulesAreCountedLineByLine)
{
    struct Case {
        const char* name;
        QString text;
        qint64 count;
    };
    // A line counts by how it begins after trimming, with no parsing of the rules around it. The
    // seven rules in the third case are parted by six different breaks: \r, U+2028, U+0085, \v, \f
    // and U+2029. In the trimming case the first line shrinks to "rule" with nothing after it and
    // is not counted, while "rule x" is, which gives 1.
    const Case cases[] = {
        { "the quirks of the count",
            QString::fromUtf8(xprotectFixture(QStringLiteral("liczenie.yara"))), 3 },
        { "an empty text", QString(), 0 },
        { "every kind of line break",
            QStringLiteral("rule a\rrule b\u2028rule c\u0085rule d\vrule e\frule f\u2029rule g"),
            7 },
        { "a rule in the middle of a line", QStringLiteral("x; rule a {}"), 0 },
        { "a rule line in a comment without its asterisk", QStringLiteral("/*\nrule a\n*/"), 1 },
        { "trimmed at both ends", QStringLiteral("\t rule \t\nrule x \t"), 1 },
        { "the case is exact", QStringLiteral("Rule a\nRULE b\nGlobal rule c"), 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegulyXProtect::policzReguly(c.text), c.count) << c.name;
}

TEST_F(RegulyXProtectTest, TheVersionIsANumberOfEitherKindOrAText)
{
    // Wraps a value as the Version of an otherwise empty metadata dictionary.
    const auto list = [](PlistValue version) {
        return PlistValue::dictionary({ { QStringLiteral("Version"), std::move(version) } });
    };
    EXPECT_EQ(RegulyXProtect::wersja(list(PlistValue::integer(5321))), QStringLiteral("5321"));
    EXPECT_EQ(RegulyXProtect::wersja(list(PlistValue::string(QStringLiteral("5321")))),
        QStringLiteral("5321"));
    // A number stored as a real, as some bundles keep it.
    const std::pair<double, const char*> reals[] = {
        { 2158.0, "2158" },
        { 2158.5, "2158.5" },
        { 0.0, "0" },
    };
    for (const auto& [real, text] : reals) {
        EXPECT_EQ(RegulyXProtect::wersja(list(PlistValue::real(real))), QString::fromLatin1(text))
            << real;
    }
    // A real that is not a number has no text worth showing, so the version is unset, not "nan".
    EXPECT_EQ(RegulyXProtect::wersja(list(PlistValue::real(std::nan("")))), std::nullopt);
    // The same 2158 once more, this time read from XML, so that the parser's own value for a real
    // goes through wersja too.
    const std::optional<PlistValue> stored = Platform::PropertyList::fromBytes(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>Version</key><real>2158</real></dict></plist>\n");
    ASSERT_TRUE(stored);
    EXPECT_EQ(RegulyXProtect::wersja(*stored), QStringLiteral("2158"));
    // A date is neither a number nor a text and gives no version, the same as a missing key.
    EXPECT_EQ(RegulyXProtect::wersja(list(PlistValue::date(QDateTime::currentDateTimeUtc()))),
        std::nullopt);
    EXPECT_EQ(RegulyXProtect::wersja(PlistValue::dictionary({})), std::nullopt);
}

TEST_F(RegulyXProtectTest, BlockedExtensionsNeedBothIdentifiersInAListOfDictionaries)
{
    // A null pointer leaves the key out, while an empty string stores the key with an empty value.
    // The cases need both, since each is dropped for a different reason.
    const auto entry = [](const char* id, const char* team) {
        PlistValue::Dictionary entries;
        if (id)
            entries.emplace_back(QStringLiteral("CFBundleIdentifier"), PlistValue::string(id));
        if (team)
            entries.emplace_back(QStringLiteral("Developer Identifier"), PlistValue::string(team));
        return PlistValue::dictionary(std::move(entries));
    };
    const auto list = [](PlistValue blacklist) {
        return PlistValue::dictionary(
            { { QStringLiteral("ExtensionBlacklist"), std::move(blacklist) } });
    };
    // Builds the inner level: the Extensions array sits in a dictionary, which list then places
    // under ExtensionBlacklist.
    const auto extensions = [](PlistValue::Array items) {
        return PlistValue::dictionary(
            { { QStringLiteral("Extensions"), PlistValue::array(std::move(items)) } });
    };
    struct Case {
        const char* name;
        PlistValue metadata;
        QList<ZablokowaneRozszerzenie> expected;
    };
    // Faults differ in their reach. An entry with a missing identifier or an empty team drops out
    // by itself and its neighbours stay, but an entry that is no dictionary empties the result,
    // the valid a.x before it included.
    const Case cases[] = {
        { "kept in order, an empty team dropped, duplicates kept",
            list(extensions(
                { entry("b.x", "T2"), entry("a.x", ""), entry("c.x", "T3"), entry("b.x", "T2") })),
            { { "b.x", "T2" }, { "c.x", "T3" }, { "b.x", "T2" } } },
        { "a missing identifier", list(extensions({ entry(nullptr, "T1"), entry("a.x", "T1") })),
            { { "a.x", "T1" } } },
        { "an identifier of the wrong type",
            list(extensions({ PlistValue::dictionary(
                { { QStringLiteral("CFBundleIdentifier"), PlistValue::integer(1) },
                    { QStringLiteral("Developer Identifier"), PlistValue::string("T") } }) })),
            {} },
        { "the blacklist as an array",
            list(PlistValue::array({ extensions({ entry("a.x", "T1") }) })), {} },
        { "an entry that is no dictionary",
            list(extensions({ entry("a.x", "T1"), PlistValue::string("b.x") })), {} },
        { "no blacklist", PlistValue::dictionary({}), {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegulyXProtect::zablokowaneRozszerzenia(c.metadata), c.expected) << c.name;
}

TEST_F(RegulyXProtectTest, TheMetadataListIsReadAsXmlAndAsBinary)
{
    // The first entry comes back as the third: duplicates are kept, which is why the count below
    // is 3 and not 2.
    const QList<ZablokowaneRozszerzenie> expected { { "com.zla.rozszerzenie", "ABCDE12345" },
        { "com.druga.zla", "ZYXWV98765" }, { "com.zla.rozszerzenie", "ABCDE12345" } };
    // The versions differ, 5321 in the XML list and 5322 in the binary one, so a mix-up of the two
    // fixtures would show.
    for (const auto& [name, version] :
        { std::pair { "XProtect.meta.plist", "5321" }, { "XProtect.meta.binary.plist", "5322" } }) {
        MacHomeBuilder fresh;
        Platform::ScopedSeam<Platform::Paths> seam { fresh.paths() };
        fresh.xprotectBundle(pierwszy,
            { xprotectFixture(QStringLiteral("XProtect.yara")), {}, xprotectFixture(name) });
        const auto zrodlo = RegulyXProtect::znajdz();
        ASSERT_TRUE(zrodlo) << name;
        EXPECT_EQ(zrodlo->wersja, QString::fromLatin1(version)) << name;
        EXPECT_EQ(zrodlo->zablokowanychRozszerzen, 3) << name;
        EXPECT_EQ(RegulyXProtect::zablokowaneRozszerzenia(), expected) << name;
    }
}

TEST_F(RegulyXProtectTest, BlockedExtensionsComeFromTheFirstBundleWithAnyAndNeedNoRules)
{
    // A well-formed list that blocks nothing, as opposed to a broken or missing one.
    const PlistValue empty = PlistValue::dictionary({ { QStringLiteral("ExtensionBlacklist"),
        PlistValue::dictionary({ { QStringLiteral("Extensions"), PlistValue::array({}) } }) } });
    bundle(pierwszy,
        { xprotectFixture(QStringLiteral("XProtect.yara")), std::nullopt,
            Platform::PropertyList::toBytes(empty, Platform::PropertyList::Format::xml) });
    // Without a rule file this bundle can never be a rule source, and its metadata does not parse
    // either.
    bundle(drugi, { std::nullopt, std::nullopt, QByteArray("to nie jest lista") });
    bundle(trzeci,
        { std::nullopt, std::nullopt, xprotectFixture(QStringLiteral("XProtect.meta.plist")) });
    // The empty list of the first bundle and the broken one of the second do not end the search;
    // the 3 entries are those of the third.
    EXPECT_EQ(RegulyXProtect::zablokowaneRozszerzenia().size(), 3);
    // The rule source is still the first bundle, with its own (empty) list.
    const auto zrodlo = RegulyXProtect::znajdz();
    ASSERT_TRUE(zrodlo);
    EXPECT_EQ(zrodlo->sciezkaPakietu, mac.system(pierwszy));
    EXPECT_EQ(zrodlo->zablokowanychRozszerzen, 0);
}

} // namespace
