/*
 * Exercises removal of remembered Wi-Fi networks, their listing and the reading of their dates,
 * with the platform replaced by fakes. The fixture installs a fake client, tool lookup and
 * privileged executor through scoped seams; the tools found are small shell scripts in a temporary
 * root. A removal passes from the service through the executor into a real shell, and the
 * networksetup script logs its arguments to a file that tests read back. Tests therefore compare
 * three things: the returned result, the recorded executor calls, and that log.
 */
#include "Services/Privacy/WiFiNetworks.h"

#include "PrivacyFixture.h"
#include "support/FakePrivilegedExecutor.h"
#include "support/FakeToolPaths.h"
#include "support/FakeWifiClient.h"
#include "support/TestFixtures.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace
{

using Removed = WiFiRemovalResult::Removed;
using Partial = WiFiRemovalResult::Partial;
using Failed = WiFiRemovalResult::Failed;
using Cancelled = WiFiRemovalResult::Cancelled;

// The wording does not change with the count, so one network and eight differ only in the digit.
// The comparison is exact, including the non-breaking hyphen U+2011 in the network term.
QString prompt(int count)
{
    return QStringLiteral("Zorbelin chce usunąć %1 zapamiętane sieci Wi\u2011Fi. Hasła i inne "
                          "sieci zostają.")
        .arg(count);
}

// The trailing Z in the inputs makes the parsed time UTC. Text that does not parse would give an
// invalid QDateTime rather than an error.
QDateTime at(const char* iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// Each fake is declared before the seam that installs it, because members are initialised in
// declaration order and destroyed in reverse. Moving a seam above its fake would hand it an
// uninitialised pointer. The fakes stay reachable as members so a test can change tools, modes or
// networks midway.
class WiFiNetworksTest : public PrivacyFixture
{
protected:
    std::shared_ptr<FakeWifiClient> wifi = std::make_shared<FakeWifiClient>();
    Platform::ScopedSeam<Platform::WifiClient> wifiSeam { wifi };
    std::shared_ptr<FakeToolPaths> tools = std::make_shared<FakeToolPaths>();
    Platform::ScopedSeam<Platform::ToolPaths> toolsSeam { tools };
    std::shared_ptr<FakePrivilegedExecutor> executor
        = std::make_shared<FakePrivilegedExecutor>(mac.root());
    Platform::ScopedSeam<Platform::PrivilegedExecutor> executorSeam { executor };
    // Created by the networksetup stub on its first run, so its absence means the tool was never
    // started.
    QString record = mac.system(QStringLiteral("/record"));
    QString knownNetworks
        = mac.system(QStringLiteral("/Library/Preferences/com.apple.wifi.known-networks.plist"));

    void SetUp() override
    {
        // Records each call's arguments, unit-separated, one call a line; fails for a name
        // beginning with "Zepsuta", as the tool does for a network it cannot forget.
        tools->tools.insert(QStringLiteral("/bin/sh"), QStringLiteral("/bin/sh"));
        // Both %1 markers become the record path. The shell's printf repeats its format for each
        // argument, so removing Biuro logs the flag, en0 and Biuro, each followed by byte 037,
        // then a newline. Logging comes before the case on the third argument, so a name that
        // exits with 4 is still recorded.
        tools->tools.insert(QStringLiteral("/usr/sbin/networksetup"),
            stub(QStringLiteral("/usr/sbin/networksetup"),
                QStringLiteral("printf '%s\\037' \"$@\" >> '%1'; printf '\\n' >> '%1'\n"
                               "case \"$3\" in Zepsuta*) exit 4;; esac\n")
                    .arg(record)));
        // plutil converts the file it is given and fails when there is none.
        tools->tools.insert(QStringLiteral("/usr/bin/plutil"),
            stub(QStringLiteral("/usr/bin/plutil"), QStringLiteral("exec cat -- \"$5\"\n")));
        // The script's own arguments after "sh": the interface and the names, data all.
        executor->isDataArgument = [](qsizetype index) { return index >= 3; };
        wifi->remember({ QStringLiteral("Dom") });
    }

    // Gives the script a path under /stubs in the fixture's root, ending in the real tool's path.
    // The returned path is what the tool lookup must hand out, so the service runs the script
    // instead of the system's tool.
    QString stub(const QString& macPath, const QString& body)
    {
        // The mode set afterwards is needed because the script is executed by path, which fails
        // without the execute bit.
        const QString path = mac.file(
            QStringLiteral("/stubs") + macPath, QByteArray("#!/bin/sh\n") + body.toUtf8());
        ::chmod(raw(path).constData(), 0755);
        return path;
    }

    // The names each networksetup call was given, in call order; the interface checked.
    QStringList recordedNames()
    {
        QFile file(record);
        // No record is a valid outcome, as after a dismissed prompt, and reads as no names.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList names;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.isEmpty())
                continue;
            // Every argument ends with a separator, so three arguments split into four fields, the
            // last one empty. Any other count means that an argument was lost, added or broken
            // apart.
            const QList<QByteArray> fields = line.split('\037');
            EXPECT_EQ(fields.size(), 4) << line.toStdString();
            // The expectation above does not stop the function, so this keeps the indexing below
            // within range.
            if (fields.size() != 4)
                continue;
            EXPECT_EQ(fields[0], "-removepreferredwirelessnetwork");
            EXPECT_EQ(fields[1], "en0");
            names << QString::fromUtf8(fields[2]);
        }
        // Reading consumes the record, so a later call sees just the names logged after this one.
        QFile::remove(record);
        return names;
    }

    WiFiRemovalResult remove(const QStringList& names)
    {
        return WiFiNetworks::remove(names).result();
    }
};

} // namespace

TEST_F(WiFiNetworksTest, RememberedNetworksAreDistinctSortedAndNumbered)
{
    // Eight entries shrink to four. The absent and the empty name drop out, Kawiarnia is kept
    // once, and the two spellings of Café, one with a combining accent and one precomposed, count
    // as the same name with the first spelling kept.
    wifi->remember({ QStringLiteral("Kawiarnia"), QStringLiteral("dom"), std::nullopt,
        QStringLiteral("Biuro"), QString(), QStringLiteral("Kawiarnia"),
        QStringLiteral("Cafe\u0301"), QStringLiteral("Caf\u00e9") });
    const QList<WiFiNetwork> networks = WiFiNetworks::remembered();
    QStringList ids;
    for (const WiFiNetwork& network : networks)
        ids << network.id();
    // The number is the position after sorting. Lowercase dom comes before Kawiarnia, which a
    // plain code-point sort would reverse.
    EXPECT_EQ(ids,
        (QStringList { QStringLiteral("0:Biuro"), QStringLiteral("1:Cafe\u0301"),
            QStringLiteral("2:dom"), QStringLiteral("3:Kawiarnia") }));
    EXPECT_EQ(networks[2], (WiFiNetwork { QStringLiteral("dom"), 2 }));

    // Letter case makes another network.
    wifi->remember({ QStringLiteral("Dom"), QStringLiteral("DOM") });
    EXPECT_EQ(WiFiNetworks::remembered().size(), 2);

    // An interface whose second field is empty and a missing interface both produce an empty list,
    // not an error.
    wifi->setInterface(Platform::WifiInterface { QStringLiteral("en0"), std::nullopt });
    EXPECT_TRUE(WiFiNetworks::remembered().isEmpty());
    wifi->setInterface(std::nullopt);
    EXPECT_TRUE(WiFiNetworks::remembered().isEmpty());
}

TEST_F(WiFiNetworksTest, RemovableNamesFitTheToolAndCarryNothingAShellCouldMisread)
{
    struct Case {
        QString name;
        bool removable;
    };
    // The limit is 32 bytes of UTF-8, not characters: sixteen two-byte Polish letters take exactly
    // 32 and pass, while seventeen take 34 and fail. Control characters, line separators,
    // invisible format characters, quotes and backslashes are refused. Dollar signs, backticks and
    // semicolons pass, because names travel as arguments and are not pasted into script text.
    const Case cases[] = {
        { QString(32, u'a'), true },
        { QString(33, u'a'), false },
        { QStringLiteral("ąęółśżźćńąęółśżź"), true },
        { QStringLiteral("ąęółśżźćńąęółśżźć"), false },
        { QStringLiteral("Dom 🏠"), true },
        { QStringLiteral("$(reboot); `id` -x"), true },
        { QStringLiteral("Dom\tGość"), false },
        { QStringLiteral("Dom\u2028Gość"), false },
        { QStringLiteral("Dom\u2029"), false },
        { QStringLiteral("Dom\u0085"), false },
        { QStringLiteral("Dom\u000b"), false },
        { QStringLiteral("Dom\nGość"), false },
        { QStringLiteral("👨\u200d👩\u200d👧"), false },
        { QStringLiteral("Sof\u00adt"), false },
        { QStringLiteral("Kasia's"), false },
        { QStringLiteral("\"Dom\""), false },
        { QStringLiteral("C:\\net"), false },
        { QString(), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(WiFiNetworks::isRemovableSSID(c.name), c.removable);
    }
}

TEST_F(WiFiNetworksTest, EveryNameReachesTheToolAsOneArgumentUnevaluated)
{
    // Each name would change if the shell interpreted it: substitutions and the semicolon would
    // run commands, double and trailing spaces would be split away, and the asterisk would expand
    // to file names.
    const QStringList names { QStringLiteral("$(touch pwned1)"), QStringLiteral("`touch pwned2`"),
        QStringLiteral("a; touch pwned3"), QStringLiteral("Sieć z  spacjami "),
        QStringLiteral("-h"), QStringLiteral("Kawiarnia ☕"), QStringLiteral("/x"),
        QStringLiteral("*") };
    EXPECT_EQ(remove(names), (WiFiRemovalResult { Removed { 8 } }));
    EXPECT_EQ(recordedNames(), names);
    // An evaluated name would have created its file in the working directory. QFile::remove
    // succeeds only if the file exists, so it both detects the file and cleans it up.
    for (const char* canary : { "pwned1", "pwned2", "pwned3" })
        EXPECT_FALSE(QFile::remove(QString::fromLatin1(canary))) << canary;
    // Eight names share one privileged call, so the user answers a single prompt.
    ASSERT_EQ(executor->calls().size(), 1);
    const FakePrivilegedExecutor::Call call = executor->calls()[0];
    EXPECT_EQ(call.program, QStringLiteral("/bin/sh"));
    EXPECT_EQ(call.prompt, prompt(8));
    // After -c and the script, "sh" fills $0 and en0 becomes $1. The shift drops the interface,
    // leaving just the names in "$@". The loop goes on after a failure, and rc keeps the status of
    // the latest one. Names start at index 4 and are checked through the record instead.
    EXPECT_EQ(call.arguments.mid(0, 4),
        (QStringList { QStringLiteral("-c"),
            QStringLiteral("iface=\"$1\"; shift; rc=0; for s in \"$@\"; do %1 "
                           "-removepreferredwirelessnetwork \"$iface\" \"$s\" || rc=$?; done; "
                           "exit $rc")
                .arg(tools->tools.value(QStringLiteral("/usr/sbin/networksetup"))),
            QStringLiteral("sh"), QStringLiteral("en0") }));
}

TEST_F(WiFiNetworksTest, UnremovableNamesAreSkippedAndOnlyTheOthersArePrompted)
{
    const QStringList unremovable { QStringLiteral("Kasia's"), QStringLiteral("\"Dom\""),
        QStringLiteral("C:\\net"), QStringLiteral("a\tb"), QStringLiteral("a\u2028b"),
        QStringLiteral("a\u200db"), QString(33, u'x') };
    // When no name is fit to send, the result is Partial with zero removed and the skipped names
    // in their given order, and nobody is prompted.
    EXPECT_EQ(remove(unremovable), (WiFiRemovalResult { Partial { 0, unremovable } }));
    EXPECT_TRUE(executor->calls().isEmpty());

    EXPECT_EQ(remove({ QStringLiteral("Biuro"), QStringLiteral("Kasia's") }),
        (WiFiRemovalResult { Partial { 1, { QStringLiteral("Kasia's") } } }));
    EXPECT_EQ(recordedNames(), QStringList { QStringLiteral("Biuro") });
    ASSERT_EQ(executor->calls().size(), 1);
    EXPECT_EQ(executor->calls()[0].prompt, prompt(1));
    // Four fixed arguments plus the one accepted name; the skipped name must not reach the command
    // line.
    EXPECT_EQ(executor->calls()[0].arguments.size(), 5);
}

TEST_F(WiFiNetworksTest, AnyFailedRemovalFailsTheRequest)
{
    // The first name fails, the later ones go: still a failure, with the failing status.
    EXPECT_EQ(remove({ QStringLiteral("Zepsuta"), QStringLiteral("Biuro"), QStringLiteral("Dom") }),
        (WiFiRemovalResult { Failed { QStringLiteral("Nie udało się usunąć sieci (kod 4).") } }));
    // Zepsuta sets rc to 4 and the two successes leave it alone, so the script exits with 4 after
    // trying all three. The result is Failed, not Partial, which is used for names skipped
    // beforehand.
    EXPECT_EQ(recordedNames(),
        (QStringList {
            QStringLiteral("Zepsuta"), QStringLiteral("Biuro"), QStringLiteral("Dom") }));
    // The failure now comes last; the stub's pattern matches any name starting with Zepsuta.
    EXPECT_EQ(remove({ QStringLiteral("Biuro"), QStringLiteral("Zepsuta 2") }),
        (WiFiRemovalResult { Failed { QStringLiteral("Nie udało się usunąć sieci (kod 4).") } }));
}

TEST_F(WiFiNetworksTest, ThePromptsAnswerDecidesTheResult)
{
    using Mode = FakePrivilegedExecutor::Mode;
    struct Case {
        Mode mode;
        WiFiRemovalResult expected;
    };
    // Dismissing the prompt has a result of its own. A refusal and an executor that cannot run are
    // both Failed, told apart by the code in the message, 127 or -1.
    const Case cases[] = {
        { Mode::Cancel, { Cancelled {} } },
        { Mode::Refuse, { Failed { QStringLiteral("Nie udało się usunąć sieci (kod 127).") } } },
        { Mode::Unavailable,
            { Failed { QStringLiteral("Nie udało się usunąć sieci (kod -1).") } } },
    };
    for (const Case& c : cases) {
        executor->mode = c.mode;
        EXPECT_EQ(remove({ QStringLiteral("Dom") }), c.expected);
    }
    // All three modes count as calls, yet none of them reaches the stub, so no record exists.
    EXPECT_EQ(executor->calls().size(), 3);
    EXPECT_TRUE(recordedNames().isEmpty());
}

TEST_F(WiFiNetworksTest, NothingIsAskedWithoutAnInterfaceANameOrTheTools)
{
    EXPECT_EQ(
        remove({}), (WiFiRemovalResult { Failed { QStringLiteral("Brak sieci do usunięcia.") } }));
    const WiFiRemovalResult noInterface { Failed {
        QStringLiteral("Nie znaleziono interfejsu Wi-Fi.") } };
    wifi->remember({ QStringLiteral("Dom") }, std::nullopt);
    EXPECT_EQ(remove({ QStringLiteral("Dom") }), noInterface);
    wifi->setInterface(std::nullopt);
    // With both the interface and the names missing, the interface message wins, which fixes the
    // order of the two checks.
    EXPECT_EQ(remove({}), noInterface);

    // As on Linux: no tool, so no prompt, and the answer of a runner that cannot launch.
    wifi->remember({ QStringLiteral("Dom") });
    tools->tools.remove(QStringLiteral("/usr/sbin/networksetup"));
    EXPECT_EQ(remove({ QStringLiteral("Dom") }),
        (WiFiRemovalResult { Failed { QStringLiteral("Nie udało się usunąć sieci (kod -1).") } }));
    tools->tools.remove(QStringLiteral("/usr/bin/plutil"));
    EXPECT_EQ(WiFiNetworks::dates().result(), std::nullopt);
    EXPECT_TRUE(executor->calls().isEmpty());
}

TEST_F(WiFiNetworksTest, DatesComeFromTheKnownNetworksFile)
{
    // QFile::copy does not create missing directories, so the parent has to exist first.
    QDir().mkpath(QFileInfo(knownNetworks).path());
    ASSERT_TRUE(QFile::copy(testFixture(QStringLiteral("wifi/known-networks.xml")), knownNetworks));
    // Marks the log's end before the read, so the later check sees only lines this read added.
    const qint64 logStart = logSize();
    const auto dates = WiFiNetworks::dates().result();
    ASSERT_TRUE(dates.has_value());
    // Being in the map does not mean having dates: Zepsuta has just the first and Kawiarnia
    // neither, yet both are present. The file's other three entries yield no network, hence eight
    // entries and five networks in the log line.
    const QHash<QString, WiFiNetworkDates> expected {
        { QStringLiteral("Dom"), { at("2024-01-10T18:30:00Z"), at("2024-03-02T19:45:00Z") } },
        { QStringLiteral("Biuro"), { at("2022-09-12T09:00:00Z"), at("2024-04-05T08:01:00Z") } },
        { QStringLiteral("Zepsuta"), { at("2021-01-01T00:00:00Z"), std::nullopt } },
        { QStringLiteral("Kawiarnia ☕"), { std::nullopt, std::nullopt } },
        { QStringLiteral("Hotel"), { at("2023-07-01T10:00:00Z"), at("2023-07-03T10:00:00Z") } },
    };
    EXPECT_EQ(*dates, expected);
    EXPECT_TRUE(logLinesSince(logStart).contains(
        QStringLiteral("[privacy] wifi: wpisow w pliku 8, odczytano daty dla 5 sieci")));

    ASSERT_EQ(executor->calls().size(), 1);
    const FakePrivilegedExecutor::Call call = executor->calls()[0];
    EXPECT_EQ(call.program, tools->tools.value(QStringLiteral("/usr/bin/plutil")));
    // A dash after -o sends the converted output to standard output, so the system file is left
    // unchanged. The path is the fifth argument, the one the plutil stub prints, which is why the
    // fixture is already XML.
    EXPECT_EQ(call.arguments,
        (QStringList { QStringLiteral("-convert"), QStringLiteral("xml1"), QStringLiteral("-o"),
            QStringLiteral("-"), knownNetworks }));
    EXPECT_EQ(call.prompt,
        QStringLiteral("Zorbelin chce odczytać daty zapamiętanych sieci Wi\u2011Fi (plik "
                       "systemowy, tylko odczyt)."));
}

TEST_F(WiFiNetworksTest, AnUnreadableOrForeignFileGivesNoDates)
{
    QDir().mkpath(QFileInfo(knownNetworks).path());
    struct Case {
        const char* name;
        QByteArray contents;
        FakePrivilegedExecutor::Mode mode;
    };
    const Case cases[] = {
        { "missing file", {}, FakePrivilegedExecutor::Mode::RunForReal },
        { "not a property list", "Wi-Fi", FakePrivilegedExecutor::Mode::RunForReal },
        { "an array at the top",
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><dict/></array></plist>",
            FakePrivilegedExecutor::Mode::RunForReal },
        { "prompt dismissed", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>",
            FakePrivilegedExecutor::Mode::Cancel },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's file; a case with empty contents then really runs with no
        // file.
        QFile::remove(knownNetworks);
        if (!c.contents.isEmpty())
            mac.file(QStringLiteral("/Library/Preferences/com.apple.wifi.known-networks.plist"),
                c.contents);
        executor->mode = c.mode;
        EXPECT_EQ(WiFiNetworks::dates().result(), std::nullopt);
    }
    // The last case's file, a valid empty dictionary, is still in place. Once the read is allowed
    // it gives an empty map, which callers can tell apart from nullopt, the answer for a read that
    // failed.
    executor->mode = FakePrivilegedExecutor::Mode::RunForReal;
    EXPECT_EQ(WiFiNetworks::dates().result(), (QHash<QString, WiFiNetworkDates> {}));
}
