/*
 * Checks three stages of finding browser extensions: turning a tool's text listing into records,
 * judging one record against a block list, and joining both in a single run. The first two stages
 * are tested as tables that call sparsuj and ocen with plain values and need no setup. The fixture
 * tests go through znajdz instead, where replaced paths, tools, process runner and code signing
 * supply a recorded listing, block-list metadata and team identifiers. The fakes are held by
 * shared pointers, so a test can change them after the seams are set and the next call sees the
 * change.
 */
#include "Services/Protection/RozszerzeniaSafari.h"

#include "support/FakeCodeSigning.h"
#include "support/FakeProcessRunner.h"
#include "support/FakeToolPaths.h"
#include "support/FindingCodes.h"
#include "support/MacHomeBuilder.h"

#include <gtest/gtest.h>

using Platform::ScopedSeam;
using RegulyXProtect::ZablokowaneRozszerzenie;

namespace
{

// The four strings fill the record by position, so a swapped pair would still compile and the
// expectations would compare the wrong fields. Decoding as UTF-8 matters because some names hold
// Polish letters, such as "Krótka".
RozszerzenieSafari extension(const char* id, const char* name, const char* path, const char* parent)
{
    return { QString::fromUtf8(id), QString::fromUtf8(name), QString::fromUtf8(path),
        QString::fromUtf8(parent) };
}

} // namespace

TEST(RozszerzeniaSafari, TheListingGivesOneExtensionPerBlockWithAnIdentifier)
{
    // The rows fix the fallbacks: without a name line the identifier stands in for the name, and
    // without a parent line the path stands in for the parent, so "com.a.b(1.0)" with the path
    // /x/B.appex has the parent /x/B.appex. Repeated lines follow opposite rules: the first name
    // stays, while the last path wins. A header may lack parentheses, but it needs a full stop and
    // no inner spaces.
    struct Case {
        const char* what;
        const char* listing;
        QList<RozszerzenieSafari> expected;
    } const cases[] = {
        { "nothing", "", {} },
        { "a whole block",
            "+    com.a.b(1.0)\n\tPath = /A.app/Contents/PlugIns/B.appex\n\tParent Bundle = "
            "/A.app\n"
            "\tDisplay Name = Bee\n",
            { extension("com.a.b", "Bee", "/A.app/Contents/PlugIns/B.appex", "/A.app") } },
        { "no names, no parent", "com.a.b(1.0)\n  Path = /x/B.appex\n",
            { extension("com.a.b", "com.a.b", "/x/B.appex", "/x/B.appex") } },
        { "the short name comes first", "com.a.b(1)\nShort Name = Krótka\nDisplay Name = Długa\n",
            { extension("com.a.b", "Krótka", "", "") } },
        { "a later path replaces the earlier", "com.a.b(1)\nPath = /first\nPath = /second\n",
            { extension("com.a.b", "com.a.b", "/second", "/second") } },
        { "a value holding the separator", "com.a.b(1)\nDisplay Name = a = b\n",
            { extension("com.a.b", "a = b", "", "") } },
        { "a header with spaces and no parentheses drops its block",
            "not a header\nPath = /lost\ncom.a.b\nPath = /kept\n",
            { extension("com.a.b", "com.a.b", "/kept", "/kept") } },
        { "key lines before any header", "Path = /orphan\n", {} },
        { "no full stop in the identifier", "bezkropki(1.0)\nPath = /x\n", {} },
        { "two blocks of one identifier stay two",
            "com.a.b(1)\nPath = /one\ncom.a.b(2)\nPath = /two\n",
            { extension("com.a.b", "com.a.b", "/one", "/one"),
                extension("com.a.b", "com.a.b", "/two", "/two") } },
        { "every kind of line break",
            "com.a.b(1)\r\nPath = /p\rDisplay Name = N\u2028com.c.d(1)\fPath = /q\u0085",
            { extension("com.a.b", "N", "/p", "/p"),
                extension("com.c.d", "com.c.d", "/q", "/q") } },
        // The registry's election marks stand before the identifier and are no part of it.
        { "election marks",
            "+    com.a.plus(1)\n-    com.a.minus(1)\n!    com.a.bang(1)\n=    com.a.eq(1)\n"
            "?    com.a.what(1)\n",
            { extension("com.a.plus", "com.a.plus", "", ""),
                extension("com.a.minus", "com.a.minus", "", ""),
                extension("com.a.bang", "com.a.bang", "", ""),
                extension("com.a.eq", "com.a.eq", "", ""),
                extension("com.a.what", "com.a.what", "", "") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Comparing the whole list makes an extra, missing or reordered record fail just as a
        // wrong field does.
        EXPECT_EQ(RozszerzeniaSafari::sparsuj(QString::fromUtf8(c.listing)), c.expected);
    }
}

TEST(RozszerzeniaSafari, TheRecordedListingParsesWhole)
{
    const QString listing = QString::fromUtf8(
        FakeProcessRunner::fixture(QStringLiteral("pluginkit/rozszerzenia.txt")));
    // Two records share the identifier com.przyklad.Czytnik and differ in path and name, so
    // merging by identifier would leave four records instead of five. Both carry their own path as
    // the parent, and the first carries the identifier as its name.
    const QList<RozszerzenieSafari> expected {
        extension("com.przyklad.Notatki.Rozszerzenie", "Notatki w Safari",
            "/Applications/Notatki.app/Contents/PlugIns/Notatki Rozszerzenie.appex",
            "/Applications/Notatki.app"),
        extension("com.zla.rozszerzenie", "Kupony",
            "/Applications/Kupony.app/Contents/PlugIns/Kupony.appex", "/Applications/Kupony.app"),
        extension("com.inna.od.wydawcy", "Pogoda",
            "/Applications/Pogoda Plus.app/Contents/PlugIns/Pogoda.appex",
            "/Applications/Pogoda Plus.app"),
        extension("com.przyklad.Czytnik", "com.przyklad.Czytnik",
            "/Users/tester/Applications/Czytnik.appex", "/Users/tester/Applications/Czytnik.appex"),
        extension("com.przyklad.Czytnik", "Czytnik", "/Users/tester/Applications/Czytnik 1.3.appex",
            "/Users/tester/Applications/Czytnik 1.3.appex"),
    };
    EXPECT_EQ(RozszerzeniaSafari::sparsuj(listing), expected);
}

TEST(RozszerzeniaSafari, TheIdentifierOutweighsThePublisher)
{
    // An entry pairs an identifier with a team, yet the two are matched apart: com.inna is in no
    // entry, and the team ZYXWV98765 alone still gives it 4 points. When both match, as in the
    // first row below, the result holds just the identifier's finding with its 8 points, not a sum
    // of 12.
    const QList<ZablokowaneRozszerzenie> blocked {
        { QStringLiteral("com.zla.rozszerzenie"), QStringLiteral("ABCDE12345") },
        { QStringLiteral("com.druga.zla"), QStringLiteral("ZYXWV98765") },
    };
    // The advice names the program after the last part of the parent path. "/Applications/Pogoda
    // Plus.app/" gives "Pogoda Plus", so a trailing slash must not leave the name empty, while
    // "Stary.APP" keeps its ending because the suffix is matched by case. Identifiers are matched
    // by case as well: "COM.ZLA.ROZSZERZENIE" gets no finding.
    struct Case {
        const char* id;
        const char* parent;
        std::optional<QString> team;
        QStringList codes;
        int points;
        PoziomUwagi level;
        const char* advice;
    } const cases[] = {
        { "com.zla.rozszerzenie", "/Applications/Kupony.app", QStringLiteral("ABCDE12345"),
            { "apple-zablokowala" }, 8, PoziomUwagi::podejrzane,
            "Usuń program Kupony. Rozszerzenie zniknie razem z nim, bo jest jego częścią." },
        { "com.inna", "/Applications/Pogoda Plus.app/", QStringLiteral("ZYXWV98765"),
            { "wydawca-zablokowany" }, 4, PoziomUwagi::doSprawdzenia,
            "Sprawdź, czy program Pogoda Plus jest Ci potrzebny. Jeśli nie wiesz, skąd się wziął, "
            "usuń go." },
        { "com.inna", "/Users/tester/Narzedzie", QStringLiteral("ZYXWV98765"),
            { "wydawca-zablokowany" }, 4, PoziomUwagi::doSprawdzenia,
            "Sprawdź, czy program Narzedzie jest Ci potrzebny. Jeśli nie wiesz, skąd się wziął, "
            "usuń go." },
        { "com.inna", "/Applications/Stary.APP", QStringLiteral("ZYXWV98765"),
            { "wydawca-zablokowany" }, 4, PoziomUwagi::doSprawdzenia,
            "Sprawdź, czy program Stary.APP jest Ci potrzebny. Jeśli nie wiesz, skąd się wziął, "
            "usuń go." },
        { "com.inna", "/Applications/Czysty.app", QStringLiteral("QQQQQ11111"), {}, 0,
            PoziomUwagi::czysty, nullptr },
        { "com.inna", "/Applications/Czysty.app", std::nullopt, {}, 0, PoziomUwagi::czysty,
            nullptr },
        { "COM.ZLA.ROZSZERZENIE", "/Applications/Czysty.app", std::nullopt, {}, 0,
            PoziomUwagi::czysty, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const OcenaRozszerzenia ocena
            = RozszerzeniaSafari::ocen(extension(c.id, c.id, "", c.parent), blocked, c.team);
        EXPECT_EQ(findingCodes(ocena), c.codes);
        EXPECT_EQ(ocena.punkty, c.points);
        EXPECT_EQ(ocena.poziom, c.level);
        // Rows without findings have no advice to compare. For the others, value(0) yields a
        // default item when the list is empty, so a missing finding fails the comparison instead
        // of reading out of range.
        if (c.advice) {
            EXPECT_EQ(ocena.ustalenia.value(0).zalecenie, QString::fromUtf8(c.advice));
        }
    }
}

// Members are built from top to bottom and destroyed in reverse, so the seams must stay below the
// builder and the fakes they are made from. The constructor's body runs after that, with the seams
// already in place, and fills the fakes through the same shared pointers.
class RozszerzeniaSafariTest : public ::testing::Test
{
protected:
    RozszerzeniaSafariTest()
    {
        tools->tools.insert(
            QStringLiteral("/usr/bin/pluginkit"), QStringLiteral("/usr/bin/pluginkit"));
        mac.xprotectBundle(
            QStringLiteral("/Library/Apple/System/Library/CoreServices/XProtect.bundle"),
            { .metadata
                = FakeProcessRunner::fixture(QStringLiteral("xprotect/XProtect.meta.plist")) });
        // Signatures are stored under the parent program's path, not the extension's, which is
        // what makes the verdict depend on the program's team. No signature is stored for the
        // other programs in the listing, and their extensions are expected to end without
        // findings.
        for (const auto& [program, team] : { std::pair { "/Applications/Kupony.app", "ABCDE12345" },
                 std::pair { "/Applications/Pogoda Plus.app", "ZYXWV98765" } }) {
            FakeCodeSigning::Signature signature;
            signature.information.emplace().teamIdentifier = QString::fromLatin1(team);
            signing->signatures.insert(QString::fromUtf8(program), signature);
        }
    }

    MacHomeBuilder mac;
    std::shared_ptr<FakeToolPaths> tools = std::make_shared<FakeToolPaths>();
    std::shared_ptr<FakeProcessRunner> runner = std::make_shared<FakeProcessRunner>();
    std::shared_ptr<FakeCodeSigning> signing = std::make_shared<FakeCodeSigning>();
    ScopedSeam<Platform::Paths> paths { mac.paths() };
    ScopedSeam<Platform::ToolPaths> toolsSeam { tools };
    ScopedSeam<Platform::ProcessRunner> runnerSeam { runner };
    ScopedSeam<Platform::CodeSigning> signingSeam { signing };
};

TEST_F(RozszerzeniaSafariTest, EachRegisteredExtensionIsJudgedByItsIdentifierAndItsProgramsTeam)
{
    runner->respond(QStringLiteral("/usr/bin/pluginkit"),
        FakeProcessRunner::exited(1,
            FakeProcessRunner::fixture(QStringLiteral("pluginkit/rozszerzenia.txt")),
            "pluginkit: some registrations could not be read\n"));

    const RozszerzeniaSafari::Znalezione found = RozszerzeniaSafari::znajdz();
    // A single run of the tool has to serve the whole listing, however many extensions it holds.
    ASSERT_EQ(runner->calls().size(), 1);
    EXPECT_EQ(runner->calls()[0].arguments,
        (QStringList { QStringLiteral("-mAvvv"), QStringLiteral("-p"),
            QStringLiteral("com.apple.Safari.extension") }));
    ASSERT_EQ(found.size(), 5) << "a failing exit status still gives its listing";
    QStringList verdicts;
    // A verdict is the identifier, a colon and the finding codes joined by commas, so nothing
    // after the colon means no findings. Both records of com.przyklad.Czytnik must appear, which a
    // map keyed by identifier would lose.
    for (const auto& [fakty, ocena] : found)
        verdicts.append(fakty.identyfikator + u':' + findingCodes(ocena).join(u','));
    EXPECT_EQ(verdicts,
        (QStringList { QStringLiteral("com.przyklad.Notatki.Rozszerzenie:"),
            QStringLiteral("com.zla.rozszerzenie:apple-zablokowala"),
            QStringLiteral("com.inna.od.wydawcy:wydawca-zablokowany"),
            QStringLiteral("com.przyklad.Czytnik:"), QStringLiteral("com.przyklad.Czytnik:") }));
}

TEST_F(RozszerzeniaSafariTest, NoToolOrNoTextGivesNoExtensions)
{
    runner->respond(QStringLiteral("/usr/bin/pluginkit"),
        FakeProcessRunner::exited(
            0, FakeProcessRunner::fixture(QStringLiteral("pluginkit/niepoprawny-utf8.txt"))));
    EXPECT_TRUE(RozszerzeniaSafari::znajdz().isEmpty()) << "output that is not UTF-8 is no listing";

    // Emptying the fake's table after the first call makes the tool impossible to find. The call
    // count must then stay at the 1 left by the first half, which tells a missing tool apart from
    // one that ran and gave nothing.
    tools->tools.clear();
    EXPECT_TRUE(RozszerzeniaSafari::znajdz().isEmpty());
    EXPECT_EQ(runner->calls().size(), 1) << "a tool this system lacks is never started";
}
