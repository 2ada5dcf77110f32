/*
 * Runs the rule scanner over planted file trees and checks its hits, their order, its counts and
 * its progress reports. The fixture redirects system paths into a temporary home, and its scan
 * helper hands the scanner a counting engine, which can fail at a chosen step or call a hook
 * before a scan. Tests plant rules and files first, then scan, then compare, and many end by
 * checking that the engine's objects were destroyed. Files are scanned on several threads while
 * results are expected in walk order, so some tests hold, cut or swap files during the run.
 */
#include "Services/Protection/SkanerRegul.h"
#include "Services/Protection/PulaSkanerow.h"

#include "Services/FileWalk/EntryFacts.h"
#include "support/AsNobody.h"
#include "support/FakeSilnikRegul.h"
#include "support/MacHomeBuilder.h"
#include "support/TestFixtures.h"

#include "XProtectFixtures.h"

#include "Services/FileWalk/TreeWalk.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

const QString bundlePath
    = QStringLiteral("/Library/Apple/System/Library/CoreServices/XProtect.bundle");
const QByteArray marker = "ZORBELIN-ZNACZNIK-TESTOWY";

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// The length 8 must be given because the header contains zero bytes: a plain C string would end
// after the fifth byte. With the default marker the file is 8 + 64 + 25 = 97 bytes long.
QByteArray machO(const QByteArray& inside = marker)
{
    return QByteArray("\xCF\xFA\xED\xFE\x07\x00\x00\x01", 8) + QByteArray(64, '\0') + inside;
}

// The first line is 10 bytes and the whole default script 41, figures that the byte counts in
// later tests rest on.
QByteArray script(const QByteArray& inside = marker)
{
    return "#!/bin/sh\necho " + inside + "\n";
}

struct Hit {
    QByteArray path;
    QString rule;
    bool operator==(const Hit&) const = default;
};

// Besides reducing hits to path and rule, this checks for each one that the shown path is the raw
// bytes decoded as UTF-8. Comparisons use the raw bytes, since decoding may turn different invalid
// names into the same text.
std::vector<Hit> hitsOf(const WynikSkanuRegul& result)
{
    std::vector<Hit> hits;
    for (const TrafienieRegul& hit : result.trafienia) {
        EXPECT_EQ(hit.sciezka, QString::fromUtf8(hit.sciezkaSurowa));
        hits.push_back({ hit.sciezkaSurowa, hit.regula });
    }
    return hits;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Hit. It makes a failed comparison print a readable path and rule.
void PrintTo(const Hit& hit, std::ostream* os)
{
    *os << hit.path.toStdString() << " " << hit.rule.toStdString();
}

// The paths seam is built from the builder above it, so their order matters. The list of reports
// lasts for the whole test and scan does not clear it: a test with several runs either clears it
// itself or expects it to stay empty throughout.
class SkanerRegulTest : public ::testing::Test
{
protected:
    MacHomeBuilder mac;
    Platform::ScopedSeam<Platform::Paths> pathsSeam { mac.paths() };
    FakeSilnikRegul engine;
    std::vector<qint64> reports;

    void rules(const QString& name = QStringLiteral("XProtect.yara"))
    {
        mac.xprotectBundle(bundlePath,
            { xprotectFixture(name), xprotectFixture(QStringLiteral("XPScripts.yr")),
                xprotectFixture(QStringLiteral("XProtect.meta.plist")) });
    }

    // Leaving out the roots asks for the scanner's own default places, and an empty stop function
    // is replaced by one that never stops. The options are taken by value, so setting the engine
    // here leaves the caller's copy as it was.
    WynikSkanuRegul scan(const std::optional<QStringList>& roots = std::nullopt,
        std::function<bool()> stop = {}, SkanerRegul::Opcje options = {})
    {
        options.silnik = &engine;
        return SkanerRegul::skanuj(
            std::nullopt, roots, stop ? stop : [] { return false; },
            [this](qint64 count) { reports.push_back(count); }, options);
    }

    // Comparing destroyed with created objects, rather than with fixed numbers, suits runs that
    // fail halfway: where no scanner was made, 0 equals 0, while a compiler made before the
    // failure must still be gone.
    void expectEngineObjectsGone() const
    {
        EXPECT_EQ(engine.zniszczonychKompilatorow, engine.kompilatorow);
        EXPECT_EQ(engine.zniszczonychRegul, engine.regul);
        EXPECT_EQ(engine.zniszczonychSkanerow, engine.skanerow);
        EXPECT_TRUE(engine.skanerPrzedRegulami);
    }
};

TEST_F(SkanerRegulTest, TheFourUnavailableReasonsCountNothing)
{
    using Krok = FakeSilnikRegul::Krok;
    struct Case {
        const char* name;
        // The rule file the bundle holds; no bundle when empty.
        QString rules;
        std::optional<Krok> failing;
        QString reason;
    };
    const QString notFound = QStringLiteral("Nie znalazłem reguł Apple na tym Macu.");
    const QString unreadable = QStringLiteral("Nie mogę odczytać reguł Apple.");
    const QString notLoaded = QStringLiteral("Reguły Apple nie dały się wczytać.");
    const QString noEngine = QStringLiteral("Silnik reguł się nie uruchomił.");
    // The last four rows fail one engine step each, in the order a run reaches them. Failures up
    // to building the rule set give the "not loaded" reason, while a failure to make a scanner,
    // with the rules already built, gives the engine's own reason.
    const Case cases[] = {
        { "no bundle", {}, std::nullopt, notFound },
        { "a bundle whose only rule file is not UTF-8", QStringLiteral("niepoprawny-utf8.yara"),
            std::nullopt, notFound },
        { "a syntax error", QStringLiteral("blad-skladni.yara"), std::nullopt, notLoaded },
        { "an unknown import", QStringLiteral("nieznany-import.yara"), std::nullopt, notLoaded },
        { "no compiler", QStringLiteral("XProtect.yara"), Krok::utworzKompilator, notLoaded },
        { "the source refused", QStringLiteral("XProtect.yara"), Krok::dodajZrodlo, notLoaded },
        { "no rule set", QStringLiteral("XProtect.yara"), Krok::zbudujReguly, notLoaded },
        { "no scanner", QStringLiteral("XProtect.yara"), Krok::utworzSkaner, noEngine },
    };
    mac.file(QStringLiteral("Downloads/instalator.sh"), script());
    for (const Case& c : cases) {
        // Each row gets its own home and a nested seam, so a bundle planted by an earlier row
        // cannot be found by a later one.
        MacHomeBuilder fresh;
        Platform::ScopedSeam<Platform::Paths> seam { fresh.paths() };
        fresh.file(QStringLiteral("Downloads/instalator.sh"), script());
        if (!c.rules.isEmpty())
            fresh.xprotectBundle(
                bundlePath, { xprotectFixture(c.rules), std::nullopt, std::nullopt });
        // A new engine sets its object counts back to zero and clears the failing step. The step
        // must therefore be set after this line.
        engine = FakeSilnikRegul {};
        engine.zawodzi = c.failing;
        const WynikSkanuRegul result = scan();
        EXPECT_FALSE(result.dostepny) << c.name;
        EXPECT_EQ(result.powodNiedostepnosci, c.reason) << c.name;
        EXPECT_GT(result.czasSekund, 0) << c.name;
        // Once the time and the reason are set back, the rest must equal a default result. This
        // way a stray count, hit or rule version fails without the test naming each field.
        WynikSkanuRegul counted = result;
        counted.czasSekund = 0;
        counted.powodNiedostepnosci.reset();
        EXPECT_EQ(counted, WynikSkanuRegul {}) << c.name;
        expectEngineObjectsGone();
    }
    // A rule file that cannot be read any more once it was found.
    const WynikSkanuRegul result = scan(std::nullopt, {}, { .znajdzZrodlo = [] {
        // Here the finder is replaced, so the file that is not UTF-8 is handed over as if found
        // and the failure comes at reading it. The same file inside a bundle, in the table above,
        // is passed over during the search and gives the "not found" reason instead.
        return std::optional(RegulyXProtect::Zrodlo { .sciezkaPakietu = QStringLiteral("/nie-ma"),
            .sciezkaRegul = testFixture(QStringLiteral("xprotect/niepoprawny-utf8.yara")) });
    } });
    EXPECT_FALSE(result.dostepny);
    EXPECT_EQ(result.powodNiedostepnosci, unreadable);
    EXPECT_TRUE(reports.empty());
}

// Files that must give hits are mixed with ones that must not, though many of the latter hold the
// marker too: a wrongly scanned file would show up as an extra hit. Expected hits follow the walk
// from one default place to the next, and within a file the order of the rules.
TEST_F(SkanerRegulTest, APlantedTreeGivesExactlyItsHitsInWalkOrderAndCountsAsItShould)
{
    rules();
    Platform::PlistValue info = Platform::PlistValue::dictionary(
        { { QStringLiteral("CFBundleIdentifier"), Platform::PlistValue::string("com.zly") } });
    const QString app = mac.appBundle(QStringLiteral("/Applications/Zly.app"), info);
    const QString zly
        = mac.file(QStringLiteral("/Applications/Zly.app/Contents/MacOS/Zly"), machO());
    mac.file(QStringLiteral("/Applications/Zly.app/Contents/Resources/zasob"), machO());
    const QString shared
        = mac.file(QStringLiteral("/Users/Shared/skrypt.sh"), script("ukryty-wzorzec"));
    const QString odd = mac.system(QStringLiteral("/private/tmp"));
    // The bytes ff fe are not valid UTF-8, so this name cannot pass through QString unchanged.
    // That is why the path is put together as bytes and the file is made below with open and
    // write.
    const QByteArray oddName = native(odd) + "/zly-\xff\xfe.sh";
    mac.file(QStringLiteral("/private/tmp/a/notatka.txt"), marker);
    mac.file(QStringLiteral("/private/tmp/a/b/c/gleboki"), machO());
    const QString helper = mac.file(
        QStringLiteral(
            "Applications/Pomocny.app/Contents/Library/LoginItems/P.app/Contents/MacOS/P"),
        machO());
    const QString installer = mac.file(QStringLiteral("Downloads/instalator.sh"), script());
    mac.file(QStringLiteral("Downloads/obraz.png"), QByteArray("\x89PNG\r\n\x1A\n", 8) + marker);
    mac.file(QStringLiteral("Downloads/.ukryty"), machO());
    mac.file(QStringLiteral("Downloads/.ukryty-folder/x"), machO());
    mac.file(QStringLiteral("Downloads/projekt/node_modules/pakiet/bin"), machO());
    mac.file(QStringLiteral("Library/Application Support/Foto.photoslibrary/baza"), machO());
    // Following this link would report the program a second time under Downloads.
    mac.symlink(QStringLiteral("Downloads/link"), zly);
    const QString elsewhere = mac.file(QStringLiteral("Gdzie indziej/program"), machO());
    // Here a link stands where a scanned folder would be. The program behind it matches the rules,
    // so its absence from the expected hits shows that the link is not followed.
    mac.symlink(QStringLiteral("Library/Input Methods"), QFileInfo(elsewhere).absolutePath());
    // Opening a FIFO for reading waits until a writer comes, so a scanner that opened this one in
    // the usual way would never return.
    ASSERT_EQ(::mkfifo(native(mac.inHome(QStringLiteral("Downloads/fifo"))).constData(), 0644), 0);
    {
        // Resizing an empty file gives it a length of 314,572,800 bytes without writing any data,
        // so the test stays quick.
        QFile sparse(mac.inHome(QStringLiteral("Downloads/rzadki.bin")));
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        ASSERT_TRUE(sparse.resize(300LL * 1024 * 1024));
    }
    // The marker goes in as the label, so the property list itself matches the text rule.
    const QString agent = mac.userLaunchAgent(QStringLiteral("com.zly.agent.plist"),
        { .label = QString::fromLatin1(marker), .program = QStringLiteral("/tmp/x") });
    {
        const int fd = ::open(oddName.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        const QByteArray contents = script();
        ASSERT_EQ(::write(fd, contents.constData(), std::size_t(contents.size())),
            ssize_t(contents.size()));
        ::close(fd);
    }

    const WynikSkanuRegul result = scan();

    const QString text = QStringLiteral("ZnacznikTekstowy");
    const QString machORule = QStringLiteral("ProgramMachO");
    EXPECT_EQ(hitsOf(result),
        (std::vector<Hit> { { native(zly), text }, { native(zly), machORule },
            { native(shared), QStringLiteral("PodUkrytym") }, { oddName, text },
            { native(helper), text }, { native(helper), machORule }, { native(installer), text },
            { native(agent), text } }));
    EXPECT_TRUE(result.dostepny);
    EXPECT_EQ(result.powodNiedostepnosci, std::nullopt);
    // Six files give hits, and the application's Info.plist is the seventh: it is scanned and
    // matches nothing, but still counts as checked.
    EXPECT_EQ(result.plikowSprawdzonych, 7);
    EXPECT_EQ(result.plikowPominietych, 3);
    // The sum covers the same seven files. The oddly named one enters through script().size(),
    // because it was written with exactly that content.
    qint64 bytes = QFileInfo(zly).size()
        + QFileInfo(app + QStringLiteral("/Contents/Info.plist")).size() + QFileInfo(shared).size()
        + script().size() + QFileInfo(helper).size() + QFileInfo(installer).size()
        + QFileInfo(agent).size();
    EXPECT_EQ(result.bajtowSprawdzonych, bytes);
    EXPECT_EQ(result.regul, 6);
    EXPECT_EQ(result.wersjaRegul, QStringLiteral("5321"));
    // Seven checked and three skipped files make ten, below the first possible report at 25.
    EXPECT_TRUE(reports.empty());
    expectEngineObjectsGone();
    // The name that is not text is shown with a replacement, and kept by its bytes.
    const TrafienieRegul& oddHit = result.trafienia[3];
    EXPECT_TRUE(oddHit.sciezka.contains(QChar::ReplacementCharacter));
    EXPECT_EQ(oddHit.sciezkaSurowa, oddName);
    ::unlink(oddName.constData());
}

TEST_F(SkanerRegulTest, AStopEndsTheRunAtTheNextEntryWithWhatWasCounted)
{
    rules();
    const QString first = mac.folder(QStringLiteral("Pierwszy"));
    for (int i = 0; i < 10; ++i)
        mac.file(QStringLiteral("Pierwszy/s%1.sh").arg(i), script());
    const QString second = mac.folder(QStringLiteral("Drugi"));
    mac.file(QStringLiteral("Drugi/s.sh"), script());

    // A stop before the first file leaves the counts at zero, yet the result is still available:
    // being stopped is not the same as having no rules.
    const WynikSkanuRegul before = scan(QStringList { first, second }, [] { return true; });
    EXPECT_TRUE(before.dostepny);
    EXPECT_EQ(before.plikowSprawdzonych + before.plikowPominietych, 0);
    EXPECT_TRUE(before.trafienia.isEmpty());

    // Asked once per root and once per entry: the fourth question comes before the third file.
    int asked = 0;
    // The answer has to stay true from the fourth question on, hence >= and not ==. With a single
    // true answer, the fifth question, asked for the second root, would let that root be walked.
    const WynikSkanuRegul stopped
        = scan(QStringList { first, second }, [&asked] { return ++asked >= 4; });
    EXPECT_TRUE(stopped.dostepny);
    EXPECT_EQ(stopped.plikowSprawdzonych, 2);
    EXPECT_EQ(stopped.trafienia.size(), 2);
    EXPECT_EQ(asked, 5) << "the second root is asked about, and not walked";
    for (const TrafienieRegul& hit : stopped.trafienia)
        EXPECT_TRUE(hit.sciezka.startsWith(first));
}

TEST_F(SkanerRegulTest, ProgressComesEvery25ThroughAScannedFileAndEvery250ThroughASkippedOne)
{
    rules();
    struct Case {
        int skippedBefore;
        bool lastScanned;
        std::vector<qint64> reported;
        // A scanned file before the skipped ones, counted in its turn however long it takes.
        bool firstScanned = false;
    };
    // Checked and skipped files share one running count, and the kind of file that reaches a
    // number decides whether it is reported. With 274 skipped files, the last one is number 275:
    // scanned, it reports as a multiple of 25, and skipped, it does not. At 500 both kinds report.
    // In the last row 1 + 273 + 1 makes 275 with a skipped file at the end. Were the large file
    // counted on finishing, it could land on 275 and add a report.
    const Case cases[] = {
        { 274, false, { 250 } },
        { 274, true, { 250, 275 } },
        { 499, false, { 250, 500 } },
        { 499, true, { 250, 500 } },
        { 273, false, { 250 }, true },
    };
    int made = 0;
    for (const Case& c : cases) {
        QStringList roots;
        if (c.firstScanned) {
            // This uses made + 1 because the counter goes up only when the next folder is named,
            // so both folders of a row carry the same number.
            roots << mac.folder(QStringLiteral("Pierwszy%1").arg(made + 1));
            mac.file(QStringLiteral("Pierwszy%1/duzy.sh").arg(made + 1),
                script(QByteArray(4 << 20, 'x')));
        }
        const QString many = mac.folder(QStringLiteral("Wiele%1").arg(++made));
        for (int i = 0; i < c.skippedBefore; ++i)
            mac.file(QStringLiteral("Wiele%1/t%2.txt").arg(made).arg(i), "x");
        const QString last = mac.folder(QStringLiteral("Ostatni%1").arg(made));
        // The name has no extension and is the same in both cases, so the content alone decides
        // whether the file is scanned or skipped.
        mac.file(
            QStringLiteral("Ostatni%1/plik").arg(made), c.lastScanned ? script() : QByteArray("x"));
        reports.clear();
        const WynikSkanuRegul result = scan(roots << many << last);
        EXPECT_EQ(reports, c.reported) << c.skippedBefore << " " << c.lastScanned;
        EXPECT_EQ(result.plikowSprawdzonych, (c.lastScanned ? 1 : 0) + (c.firstScanned ? 1 : 0));
        EXPECT_EQ(result.plikowPominietych, c.skippedBefore + (c.lastScanned ? 0 : 1));
    }
}

TEST_F(SkanerRegulTest, ExplicitRootsAreWalkedInTheirOrderWithTheirOwnDepthAndNotDeduplicated)
{
    rules();
    const QString outer = mac.folder(QStringLiteral("Zewnętrzny"));
    const QString inner = mac.file(QStringLiteral("Zewnętrzny/Wewnętrzny/a.sh"), script());
    const QString tmp = mac.system(QStringLiteral("/private/tmp/"));
    const QString shallow = mac.file(QStringLiteral("/private/tmp/a/b.sh"), script());
    mac.file(QStringLiteral("/private/tmp/a/b/c.sh"), script());

    // The inner folder comes before the one that contains it, so a.sh is met twice and must be
    // reported and counted twice. The temporary folder keeps its depth limit even as an explicit
    // root: a/b.sh is reached, while a/b/c.sh, one level deeper, is not.
    const WynikSkanuRegul result
        = scan(QStringList { QFileInfo(inner).absolutePath(), outer, tmp });
    const QString text = QStringLiteral("ZnacznikTekstowy");
    EXPECT_EQ(hitsOf(result),
        (std::vector<Hit> {
            { native(inner), text }, { native(inner), text }, { native(shallow), text } }));
    EXPECT_EQ(result.plikowSprawdzonych, 3);
    EXPECT_EQ(result.bajtowSprawdzonych, 3 * script().size());
}

TEST_F(SkanerRegulTest, AFileChangedAfterItsListingIsReadAsFarAsItWasListedAndNeverHangs)
{
    rules(QStringLiteral("dwie-reguly.yara"));
    const QString root = mac.folder(QStringLiteral("Zmienne"));
    // Cut short: only the script's first line is left, without the marker.
    const QString cut = mac.file(QStringLiteral("Zmienne/obciety.sh"), script());
    // Grown: the marker comes after the size listed.
    const QString grown = mac.file(QStringLiteral("Zmienne/rosnacy.sh"), "#!/bin/sh\n");
    // Made a FIFO: opening it must neither wait nor read.
    const QString fifo = mac.file(QStringLiteral("Zmienne/fifo.sh"), script());
    // Unchanged, and matching both rules in their order.
    const QString kept = mac.file(QStringLiteral("Zmienne/staly.sh"), script());

    SkanerRegul::Opcje options;
    options.readFacts = [&](int folder, const char* name) {
        // The facts must be read before the file is changed and returned afterwards. The scanner
        // then works from a stale listing, as if another process had changed the file between
        // listing and opening.
        const FileWalk::EntryFacts facts = FileWalk::factsAt(folder, name);
        const QByteArray entry(name);
        if (entry == "obciety.sh") {
            EXPECT_TRUE(QFile::resize(cut, 10));
        }
        if (entry == "rosnacy.sh") {
            QFile file(grown);
            EXPECT_TRUE(file.open(QIODevice::Append));
            file.write(marker);
        }
        if (entry == "fifo.sh") {
            // The regular file has to go first, since mkfifo fails on a name that exists.
            EXPECT_EQ(::unlink(native(fifo).constData()), 0);
            EXPECT_EQ(::mkfifo(native(fifo).constData(), 0644), 0);
        }
        return facts;
    };
    const WynikSkanuRegul result = scan(QStringList { root }, {}, options);
    EXPECT_EQ(hitsOf(result),
        (std::vector<Hit> { { native(kept), QStringLiteral("Pierwsza") },
            { native(kept), QStringLiteral("Druga") } }));
    // The cut, grown and unchanged files count as checked. The FIFO is in neither count, although
    // it was listed as a regular file.
    EXPECT_EQ(result.plikowSprawdzonych, 3);
    EXPECT_EQ(result.plikowPominietych, 0);
    // Bytes are counted by listed size, not by what was read: 41 for the cut script, 10 for the
    // grown one and 41 for the unchanged one make 92. Counting the bytes actually read would give
    // 61.
    EXPECT_EQ(result.bajtowSprawdzonych, 2 * script().size() + 10);
}

TEST_F(SkanerRegulTest, AFolderSwappedForALinkMidWalkIsNotFollowedOutOfTheRoot)
{
    rules();
    const QString outside = mac.folder(QStringLiteral("Poza"));
    mac.file(QStringLiteral("Poza/obcy.sh"), script());
    const QString root = mac.folder(QStringLiteral("Korzen"));
    mac.file(QStringLiteral("Korzen/Wnetrze/ukryty.sh"), script());
    const QString beside = mac.file(QStringLiteral("Korzen/Inne/obok.sh"), script());
    const QString swapped = root + QStringLiteral("/Wnetrze");
    bool done = false;
    SkanerRegul::Opcje options;
    options.readFacts = [&](int folder, const char* name) {
        const FileWalk::EntryFacts facts = FileWalk::factsAt(folder, name);
        // The folder is listed as a real one and then replaced by a link before the walk enters
        // it. The exchange makes the swap happen once, because a second rename would move the link
        // itself.
        if (QByteArray(name) == "Wnetrze" && !std::exchange(done, true)) {
            EXPECT_EQ(::rename(native(swapped).constData(),
                          native(mac.inHome(QStringLiteral("Przeniesione"))).constData()),
                0);
            EXPECT_EQ(::symlink(native(outside).constData(), native(swapped).constData()), 0);
        }
        return facts;
    };
    const WynikSkanuRegul result = scan(QStringList { root }, {}, options);
    ASSERT_TRUE(done);
    // Neither the script behind the link nor the one in the folder moved away may appear. The
    // script in the sibling folder must, which shows that the walk goes on after the swap.
    EXPECT_EQ(hitsOf(result),
        (std::vector<Hit> { { native(beside), QStringLiteral("ZnacznikTekstowy") } }));
}

TEST_F(SkanerRegulTest, AFileThatCannotBeOpenedIsCountedNowhere)
{
    // Root can read files whatever their mode, so the locked file is a real obstacle just for
    // another user, and switching to one takes root in the first place.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to drop to another user";
    rules();
    const QString root = mac.folder(QStringLiteral("Zamkniete"));
    const QString open = mac.file(QStringLiteral("Zamkniete/otwarty.sh"), script());
    const QString locked = mac.file(QStringLiteral("Zamkniete/zamkniety.sh"), script());
    AsNobody::openPathForOthers(root);
    ::chmod(native(root).constData(), 0755);
    ::chmod(native(open).constData(), 0644);
    ::chmod(native(locked).constData(), 0600);
    // The other user must also be able to read the rules. Otherwise the run would end as
    // unavailable before it reached the two scripts.
    for (const QString& file : RegulyXProtect::mozliweSciezkiPakietu())
        AsNobody::openPathForOthers(file + QStringLiteral("/Contents/Resources/XProtect.yara"));

    const auto output = AsNobody::run([&] {
        const WynikSkanuRegul result = SkanerRegul::skanuj(
            std::nullopt, QStringList { root }, [] { return false; }, [](qint64) {});
        // The text joins availability, checked files, skipped files and hit paths with bars.
        // "1|1|0|" and the open file's path thus means that the locked file added to neither
        // count.
        QByteArray out = result.dostepny ? "1" : "0";
        out += '|' + QByteArray::number(result.plikowSprawdzonych) + '|'
            + QByteArray::number(result.plikowPominietych);
        for (const TrafienieRegul& hit : result.trafienia)
            out += '|' + hit.sciezkaSurowa;
        return out;
    });
    ASSERT_TRUE(output);
    EXPECT_EQ(*output, "1|1|0|" + native(open));
}

// The engine's own include would open any path the rules name, and wait on a FIFO for good.
TEST_F(SkanerRegulTest, RulesThatIncludeAFileAreUnavailableAndOpenNothing)
{
    mac.file(QStringLiteral("Downloads/instalator.sh"), script());
    const QString outside = mac.inHome(QStringLiteral("obce.yara"));
    struct Case {
        const char* name;
        // The file included, made before the run.
        QString included;
        bool fifo;
    };
    const QString resources = mac.system(bundlePath) + QStringLiteral("/Contents/Resources");
    const Case cases[] = {
        { "a rule file outside the bundle", outside, false },
        { "a FIFO inside the bundle", resources + QStringLiteral("/wspolne.yara"), true },
        { "a rule file inside the bundle", resources + QStringLiteral("/wlasne.yara"), false },
    };
    for (const Case& c : cases) {
        // The include comes ahead of two rules that load well on their own in other tests, so the
        // refusal must come from the include itself.
        mac.xprotectBundle(bundlePath,
            { "include \"" + native(c.included) + "\"\n" + xprotectFixture("dwie-reguly.yara"),
                std::nullopt, std::nullopt });
        QFile::remove(c.included);
        if (c.fifo) {
            ASSERT_EQ(::mkfifo(native(c.included).constData(), 0644), 0) << c.name;
        } else {
            // The included file is a valid rule that matches anything. If the include were
            // followed, the rules would load and the result would be available, failing the test.
            QFile file(c.included);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("rule Dolaczona { condition: true }\n");
        }
        engine = FakeSilnikRegul {};
        // The scan runs on another thread so that this one can notice it hanging. A timeout alone
        // would not help, because run.get() would wait as well. Opening the FIFO for writing lets
        // a blocked reader go on, and O_NONBLOCK keeps that opening from waiting when there is no
        // reader.
        auto run = std::async(std::launch::async, [this] { return scan(); });
        // A guard, not a measure: a run held by the FIFO is let go, and fails.
        if (run.wait_for(std::chrono::minutes(2)) == std::future_status::timeout) {
            ::close(::open(native(c.included).constData(), O_WRONLY | O_NONBLOCK));
            ADD_FAILURE() << c.name << ": the run waited on the included file";
        }
        const WynikSkanuRegul result = run.get();
        EXPECT_FALSE(result.dostepny) << c.name;
        EXPECT_EQ(result.powodNiedostepnosci, QStringLiteral("Reguły Apple nie dały się wczytać."))
            << c.name;
        EXPECT_EQ(result.plikowSprawdzonych, 0) << c.name;
        EXPECT_TRUE(result.trafienia.isEmpty()) << c.name;
        expectEngineObjectsGone();
        QFile::remove(c.included);
    }
}

TEST_F(SkanerRegulTest, AFileTheRulesCouldNotScanIsCountedNeitherCheckedNorSkipped)
{
    // Both rules are needed: the first overflows on repeated letters, the second finds the marker
    // that each of the three files contains. A verdict kept from an unfinished scan could thus
    // show up as an extra hit. Overlapping matches count, so 1,000,100 letters hold "AAAA" at
    // 1,000,097 places.
    mac.xprotectBundle(bundlePath,
        { "rule Wiele\n{\n    strings:\n        $a = \"AAAA\"\n    condition:\n        $a\n}\n"
          "rule Znacznik\n{\n    strings:\n        $m = \""
                + marker + "\"\n    condition:\n        $m\n}\n",
            std::nullopt, std::nullopt });
    const QString root = mac.folder(QStringLiteral("Pliki"));
    // More matches of one string than the engine keeps: its verdict would be incomplete.
    mac.file(QStringLiteral("Pliki/wiele.sh"), script(QByteArray(1'000'100, 'A') + marker));
    // Cut short while it is mapped and scanned: large enough not to be read into a buffer.
    const QString cut
        = mac.file(QStringLiteral("Pliki/ucinany.sh"), script(QByteArray(5 << 20, '-') + marker));
    const QString whole = mac.file(QStringLiteral("Pliki/zwykly.sh"), script());
    const qint64 cutSize = QFileInfo(cut).size();
    // The hook may run on a scanning thread, hence the atomic counter. It is handed only an
    // address and a length, so the file is known by its size, which differs from the other two.
    // Reading a mapped page beyond the new end of a file raises a bus error, which the run has to
    // survive.
    std::atomic<int> cutWhileScanned = 0;
    engine.przedSkanem = [&](const std::uint8_t*, std::size_t length) {
        if (qint64(length) == cutSize && QFile::resize(cut, 0))
            ++cutWhileScanned;
    };

    const WynikSkanuRegul result = scan(QStringList { root });
    // Without this check the test could pass although the file was never cut, leaving its missing
    // hit unexplained.
    EXPECT_EQ(cutWhileScanned, 1);
    EXPECT_TRUE(result.dostepny);
    EXPECT_EQ(hitsOf(result), (std::vector<Hit> { { native(whole), QStringLiteral("Znacznik") } }));
    EXPECT_EQ(result.plikowSprawdzonych, 1);
    EXPECT_EQ(result.plikowPominietych, 0);
    EXPECT_EQ(result.bajtowSprawdzonych, script().size());
    expectEngineObjectsGone();
}

// Scans finish in any order on the run's threads; the hits still come in the walk's.
TEST_F(SkanerRegulTest, HitsOfManyFilesScannedAtOnceComeInWalkOrder)
{
    rules(QStringLiteral("dwie-reguly.yara"));
    const QString root = mac.folder(QStringLiteral("Wiele"));
    for (int i = 0; i < 240; ++i) {
        // Every seventh file is large, so the files after it are done before it.
        const QByteArray padding(i % 7 == 0 ? (2 << 20) : 16, '-');
        mac.file(QStringLiteral("Wiele/%1/s%2.sh").arg(i % 5).arg(i), script(padding + marker));
    }
    std::vector<Hit> expected;
    // The expected order comes from the same walk the scanner is measured against, because the
    // order in which a folder lists its entries is not something the test can assume. Two rules
    // for each of 240 files make 480 hits.
    FileWalk::walk(native(root), FileWalk::RootLink::refuse, {}, [&](const FileWalk::WalkEntry& e) {
        if (e.facts.isRegular) {
            expected.push_back({ e.rawPath(), QStringLiteral("Pierwsza") });
            expected.push_back({ e.rawPath(), QStringLiteral("Druga") });
        }
        return FileWalk::WalkStep::next;
    });
    ASSERT_EQ(expected.size(), 480u);

    const WynikSkanuRegul result = scan(QStringList { root });
    EXPECT_EQ(hitsOf(result), expected);
    EXPECT_EQ(result.plikowSprawdzonych, 240);
    // Reports rise in steps of 25 even though scans finish out of order, and the last 15 files
    // bring none.
    EXPECT_EQ(reports, (std::vector<qint64> { 25, 50, 75, 100, 125, 150, 175, 200, 225 }));
    expectEngineObjectsGone();
}

// A file still scanning at the head of the walk keeps no other scanner waiting: every file
// after it is scanned meanwhile, and it is still counted first.
TEST_F(SkanerRegulTest, AFileStillScanningHoldsNoOtherScannerAndIsStillCountedFirst)
{
    if (PulaSkanerow::watkowDlaRuny() < 2)
        GTEST_SKIP() << "a single scanner has nothing to run beside the held file";
    rules(QStringLiteral("dwie-reguly.yara"));
    const QString root = mac.folder(QStringLiteral("Kolejka"));
    // More than any number of threads keeps handed over at once.
    constexpr int others = 100;
    for (int i = 0; i <= others; ++i)
        mac.file(QStringLiteral("Kolejka/%1/s%2.sh").arg(i % 3).arg(i), script());
    std::vector<QByteArray> order;
    FileWalk::walk(native(root), FileWalk::RootLink::refuse, {}, [&](const FileWalk::WalkEntry& e) {
        if (e.facts.isRegular)
            order.push_back(e.rawPath());
        return FileWalk::WalkStep::next;
    });
    ASSERT_EQ(order.size(), std::size_t(others + 1));
    const QByteArray held = "TRZYMANY-PLIK";
    {
        // The file the walk meets first is rewritten after the order is recorded. It keeps its
        // name and still holds the marker, so both rules match it, and the added text lets the
        // hook recognise it.
        QFile first(QFile::decodeName(order.front()));
        ASSERT_TRUE(first.open(QIODevice::WriteOnly | QIODevice::Truncate));
        first.write(script(held + marker));
    }
    std::vector<Hit> expected;
    for (const QByteArray& path : order) {
        expected.push_back({ path, QStringLiteral("Pierwsza") });
        expected.push_back({ path, QStringLiteral("Druga") });
    }

    std::mutex lock;
    std::condition_variable changed;
    int othersScanned = 0;
    bool released = false;
    // The hook is called on the scanning threads, so the shared count and flag are touched under
    // the lock. Waiting gives the lock up, so the held file does not stop the others from being
    // counted. One condition variable serves both this wait and the test's own, so both need their
    // predicates.
    engine.przedSkanem = [&](const std::uint8_t* data, std::size_t length) {
        const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(length));
        std::unique_lock locked(lock);
        if (bytes.contains(held)) {
            changed.wait(locked, [&] { return released; });
        } else {
            ++othersScanned;
            changed.notify_all();
        }
    };
    auto run = std::async(std::launch::async, [&] { return scan(QStringList { root }); });
    int scannedBesideIt = 0;
    {
        std::unique_lock locked(lock);
        // The bound only ends a failing run; a passing one goes on at the last file's scan.
        changed.wait_for(
            locked, std::chrono::seconds(120), [&] { return othersScanned == others; });
        // The count is taken before the release and under the lock, so it shows what was scanned
        // while the first file was held. The release also happens after a timeout, since otherwise
        // run.get() would never return.
        scannedBesideIt = othersScanned;
        released = true;
    }
    changed.notify_all();
    const WynikSkanuRegul result = run.get();

    EXPECT_EQ(scannedBesideIt, others) << "files scanned beside the held one";
    EXPECT_EQ(hitsOf(result), expected);
    EXPECT_EQ(result.plikowSprawdzonych, others + 1);
    // The held file is counted along with the 100 others, and 101 files give four reports.
    EXPECT_EQ(reports, (std::vector<qint64> { 25, 50, 75, 100 }));
    expectEngineObjectsGone();
}

} // namespace
