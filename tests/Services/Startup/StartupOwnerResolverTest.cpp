/*
 * Checks how StartupOwnerResolver decides which application a launchd job belongs to, and how it
 * builds and shares its index of installed applications. The table tests set up bundles and a
 * property list on a fake Mac, hand the resolver a ready index, and compare the owner's path.
 * Other tests cover the scan that makes a real index, the answers kept per property list, and a
 * warm-up that meets a request on another thread. Rules that look at paths on disk come first; the
 * index is consulted afterwards, and then just for labels of two pieces or more.
 */
#include "Services/Startup/StartupOwnerResolver.h"

#include "Models/StartupItem.h"
#include "Platform/PropertyList.h"
#include "support/MacHomeBuilder.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QSemaphore>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

namespace
{

using Platform::PlistValue;
using Item = StartupOwnerResolver::ItemFacts;

PlistValue text(const char* value)
{
    return PlistValue::string(QString::fromUtf8(value));
}

// Writes a key only when a value is given. Leaving out the identifier or the names lets a test
// check what is used in their place.
PlistValue info(std::optional<QString> identifier, std::optional<QString> name = {},
    std::optional<QString> displayName = {})
{
    PlistValue::Dictionary entries;
    if (identifier)
        entries.emplace_back("CFBundleIdentifier", PlistValue::string(*identifier));
    if (name)
        entries.emplace_back("CFBundleName", PlistValue::string(*name));
    if (displayName)
        entries.emplace_back("CFBundleDisplayName", PlistValue::string(*displayName));
    return PlistValue::dictionary(entries);
}

// A launchd property list at `path` (below the root when it begins with "/").
QString job(MacHomeBuilder& mac, const QString& path, PlistValue::Dictionary entries)
{
    return mac.file(path,
        Platform::PropertyList::toBytes(
            PlistValue::dictionary(std::move(entries)), Platform::PropertyList::Format::xml));
}

// Takes plist values and not strings, so a test can put a number among the arguments.
PlistValue arguments(std::initializer_list<PlistValue> items)
{
    return PlistValue::array(PlistValue::Array(items));
}

// One application as the index reports it. It need not exist on disk, which lets the index rules
// be tested apart from the rules that look for bundles.
struct IndexedApp {
    const char* macPath;
    const char* name;
    const char* bundleID;
};

// One row of the table. setUp fills a new fake Mac and returns the facts of the job, while index
// holds what the resolver is told about installed applications.
struct Rule {
    const char* what;
    std::function<Item(MacHomeBuilder&)> setUp;
    std::vector<IndexedApp> index;
    const char* owner; // a macOS path below the root; nullptr for none
};

// Without a leading slash the path is taken below the home folder.
const QString agents = QStringLiteral("Library/LaunchAgents/");

// The rows follow the order of the rules. Many add a rival that a later rule would choose, so a
// change of order shows up as a wrong owner and not just as a missing one.
const Rule rules[] = {
    { "a property list inside a bundle belongs to it, whatever it runs",
        [](MacHomeBuilder& mac) {
            mac.appBundle("/Applications/Tool.app", info("com.example.tool"));
            mac.appBundle("/Applications/Other.app", info("com.example.other"));
            // The program, the display name and the indexed identifier all point to Other.app.
            // Tool.app can win only through the place of the property list itself.
            const QString plist = job(mac,
                "/Applications/Tool.app/Contents/Library/LaunchAgents/com.example.tool.plist",
                { { "Program", PlistValue::string(mac.system("/Applications/Other.app")) } });
            return Item { plist, "com.example.tool", "Other" };
        },
        { { "/Applications/Other.app", "Other", "com.example.tool" } }, "/Applications/Tool.app" },
    { "the first program argument inside a bundle",
        [](MacHomeBuilder& mac) {
            mac.appBundle("/Applications/Tool.app", info("com.example.tool"));
            // Label and display name match nothing here, so the owner can come only from the first
            // argument, by going from the executable up to its bundle.
            const QString plist = job(mac, agents + "com.example.tool.plist",
                { { "ProgramArguments",
                    arguments({ PlistValue::string(
                                    mac.system("/Applications/Tool.app/Contents/MacOS/tool")),
                        text("--daemon") }) } });
            return Item { plist, "one", "nothing" };
        },
        {}, "/Applications/Tool.app" },
    { "a program in a nested bundle belongs to the outer one",
        [](MacHomeBuilder& mac) {
            mac.appBundle("/Applications/Outer.app", info("com.example.outer"));
            mac.appBundle("/Applications/Outer.app/Contents/Helpers/Inner.app", info("inner"));
            // Both bundles exist and the path runs through both. The outermost .app is taken, not
            // the one nearest to the program.
            const QString plist = job(mac, agents + "inner.plist",
                { { "Program",
                    PlistValue::string(mac.system("/Applications/Outer.app/Contents/Helpers/"
                                                  "Inner.app/Contents/MacOS/inner")) } });
            return Item { plist, "inner", "Inner" };
        },
        {}, "/Applications/Outer.app" },
    { "a program whose bundle is gone gives way to the next one",
        [](MacHomeBuilder& mac) {
            mac.appBundle("/Applications/Tool.app", info("com.example.tool"));
            // Gone.app is never created. A bundle named in a path counts only if it exists, so the
            // search goes on to ProgramArguments instead of ending without an owner.
            const QString plist = job(mac, agents + "tool.plist",
                { { "Program",
                      PlistValue::string(mac.system("/Applications/Gone.app/Contents/MacOS/x")) },
                    { "ProgramArguments",
                        arguments({ PlistValue::string(
                            mac.system("/Applications/Tool.app/Contents/MacOS/tool")) }) } });
            return Item { plist, "gone", "Gone" };
        },
        {}, "/Applications/Tool.app" },
    { "Program comes before ProgramArguments",
        [](MacHomeBuilder& mac) {
            mac.appBundle("/Applications/A.app", info("a"));
            mac.appBundle("/Applications/B.app", info("b"));
            // ProgramArguments is written first in the dictionary, so the result shows a fixed
            // preference for Program and not the order of the entries.
            const QString plist = job(mac, agents + "ab.plist",
                { { "ProgramArguments",
                      arguments({ PlistValue::string(mac.system("/Applications/B.app/x")) }) },
                    { "Program", PlistValue::string(mac.system("/Applications/A.app/x")) } });
            return Item { plist, "ab", "ab" };
        },
        {}, "/Applications/A.app" },
    { "BundleProgram, and a path that ends in .app",
        [](MacHomeBuilder& mac) {
            mac.appBundle("/Applications/Tool.app", info("com.example.tool"));
            // The path stops at the bundle itself with nothing after .app, so a search for ".app/"
            // alone would miss it.
            const QString plist = job(mac, agents + "tool.plist",
                { { "BundleProgram", PlistValue::string(mac.system("/Applications/Tool.app")) } });
            return Item { plist, "bp", "bp" };
        },
        {}, "/Applications/Tool.app" },
    { "program arguments that are not all texts are not read",
        [](MacHomeBuilder& mac) {
            mac.appBundle("/Applications/Tool.app", info("com.example.tool"));
            // The number in second place discards the whole array, even though its first text
            // leads to a bundle that exists. The label cannot help either: it asks for tool.app,
            // which is not Tool.app where file names keep their case.
            const QString plist = job(mac, agents + "tool.plist",
                { { "ProgramArguments",
                    arguments({ PlistValue::string(
                                    mac.system("/Applications/Tool.app/Contents/MacOS/tool")),
                        PlistValue::integer(3) }) } });
            return Item { plist, "tool", "tool" };
        },
        {}, nullptr },
    { "the display name in /Applications comes before the label",
        [](MacHomeBuilder& mac) {
            mac.appBundle("/Applications/Nice Tool.app", {});
            mac.appBundle("/Applications/tool.app", {});
            // Both bundles exist and the property list is empty. A one-piece label is enough for
            // these rules, since they look for a named bundle and need no index.
            const QString plist = job(mac, agents + "tool.plist", {});
            return Item { plist, "tool", "Nice Tool" };
        },
        {}, "/Applications/Nice Tool.app" },
    { "the label in /Applications",
        [](MacHomeBuilder& mac) {
            mac.appBundle("/Applications/tool.app", {});
            mac.appBundle("/System/Applications/Nice Tool.app", {});
            // The file cannot be parsed, which removes the program rules but not the rules that go
            // by name. /Applications is tried with both names before /System/Applications.
            const QString plist = mac.file(agents + "tool.plist", "not a property list");
            return Item { plist, "tool", "Nice Tool" };
        },
        {}, "/Applications/tool.app" },
    { "the display name in /System/Applications",
        [](MacHomeBuilder& mac) {
            mac.appBundle("/System/Applications/Nice Tool.app", {});
            // The property list is never written. The resolver must cope with a file that is gone
            // and still answer from the label and display name.
            return Item { mac.inHome(agents + "absent.plist"), "tool", "Nice Tool" };
        },
        {}, "/System/Applications/Nice Tool.app" },
    { "the longest prefix of the label that is a bundle identifier",
        [](MacHomeBuilder& mac) {
            // The label is shortened piece by piece: com.google.keystone.agent has no match,
            // com.google.keystone does, so com.google is never reached. Case is ignored, and of
            // two applications with one identifier the first in the index is taken.
            return Item { mac.inHome(agents + "k.plist"), "COM.Google.Keystone.Agent", "Keystone" };
        },
        { { "/Applications/Chrome.app", "Chrome", "com.google.chrome" },
            { "/Applications/Google.app", "Google", "com.google" },
            { "/Applications/Keystone.app", "Keystone", "com.google.keystone" },
            { "/Applications/Keystone Copy.app", "Keystone", "com.google.keystone" } },
        "/Applications/Keystone.app" },
    { "of the names inside the display name, the longest",
        [](MacHomeBuilder& mac) {
            // Both names occur in the display name, ignoring case. "google drive" has 12
            // characters against 6 for "google", so it wins although it stands second in the
            // index.
            return Item { mac.inHome(agents + "g.plist"), "com.x.y", "Google Drive Helper" };
        },
        { { "/Applications/Google.app", "Google", "com.google" },
            { "/Applications/Google Drive.app", "GOOGLE DRIVE", "d" } },
        "/Applications/Google Drive.app" },
    { "of names equally long, the first in the index",
        [](MacHomeBuilder& mac) {
            // Both names have five letters. Omega comes first in the display name, but the
            // position in the index settles it.
            return Item { mac.inHome(agents + "o.plist"), "com.x.y", "Omega Alpha" };
        },
        { { "/Applications/Alpha.app", "Alpha", "a" },
            { "/Applications/Omega.app", "Omega", "o" } },
        "/Applications/Alpha.app" },
    { "a name shorter than four characters never matches",
        [](MacHomeBuilder& mac) {
            // "Zoo" has three letters and does occur in the display name, so the length limit
            // alone keeps it from matching.
            return Item { mac.inHome(agents + "z.plist"), "com.x.y", "Zoo Helper" };
        },
        { { "/Applications/Zoo.app", "Zoo", "org.zoo" } }, nullptr },
    { "the vendor prefix when nothing else matched",
        [](MacHomeBuilder& mac) {
            // The vendor part is com.google. It must match whole pieces, so com.googlex.a is
            // passed over, and Chrome is taken ahead of Earth because it is listed earlier.
            return Item { mac.inHome(agents + "k.plist"), "com.google.keystone.agent", "Updater" };
        },
        { { "/Applications/Google.app", "Google", "com.googlex.a" },
            { "/Applications/Chrome.app", "Chrome", "com.google.chrome" },
            { "/Applications/Earth.app", "Earth", "com.google.earth" } },
        "/Applications/Chrome.app" },
    { "a two-piece label never reaches the vendor rule",
        [](MacHomeBuilder& mac) {
            // Its two pieces equal the vendor part of Chrome's identifier, so the vendor rule
            // would match if it were tried. It needs a third piece in the label.
            return Item { mac.inHome(agents + "g.plist"), "com.google", "Updater" };
        },
        { { "/Applications/Chrome.app", "Chrome", "com.google.chrome" } }, nullptr },
    { "a one-piece label has no owner even when its display name names one",
        [](MacHomeBuilder& mac) {
            // "Chrome" occurs in the display name and is long enough, yet there is no owner,
            // because a label without a dot stops before the index rules.
            return Item { mac.inHome(agents + "c.plist"), "chromehelper", "Chrome Helper" };
        },
        { { "/Applications/Chrome.app", "Chrome", "com.google.chrome" } }, nullptr },
};

// Puts the fake root in front of each path and keeps the order, which matters because ties go to
// the earlier entry.
std::vector<InstalledAppRef> indexFor(
    const MacHomeBuilder& mac, const std::vector<IndexedApp>& apps)
{
    std::vector<InstalledAppRef> index;
    for (const IndexedApp& app : apps)
        index.push_back({ mac.system(app.macPath), app.name, app.bundleID });
    return index;
}

TEST(StartupOwnerResolver, RulesFindTheOwnerInTheirOrder)
{
    for (const Rule& rule : rules) {
        SCOPED_TRACE(rule.what);
        // Each row gets its own Mac, so bundles left by one row cannot become owners in the next.
        MacHomeBuilder mac;
        const Item item = rule.setUp(mac);
        StartupOwnerResolver resolver(
            *mac.paths(), [index = indexFor(mac, rule.index)] { return index; });
        const std::optional<QString> owner = resolver.appPath(item);
        // A null owner means that none is expected; it must be tested before it is turned into a
        // path.
        if (rule.owner)
            EXPECT_EQ(owner, mac.system(rule.owner));
        else
            EXPECT_EQ(owner, std::nullopt);

        // The listing's items reach the same rules through their own fields.
        StartupOwnerResolver fresh(
            *mac.paths(), [index = indexFor(mac, rule.index)] { return index; });
        const StartupItem listed(
            { .name = item.name, .displayName = item.displayName, .filePath = item.filePath });
        // Asked of a second resolver, because the first keeps its answer for this property list
        // and could return it without applying the rules again.
        EXPECT_EQ(fresh.appPath(listed), owner);
    }
}

// A job that runs nothing from a bundle is matched to applications by its label and name
// alone; the vendor part must match whole pieces, and a label no vendor shares stays without
// an owner however close it comes to a known one.
TEST(StartupOwnerResolver, LabelsMatchWholePiecesOfKnownVendorsOnly)
{
    struct Case {
        const char* label;
        const char* displayName;
        const char* owner; // a macOS path below the root; nullptr for none
    };
    // "com.google.chrom" is no match for the identifier com.google.chrome, but its first two
    // pieces name the vendor, so Chrome is found. "com.getdropbox" is too short for that rule. The
    // label com.dropbox.dropboxmacupdate.agent matches no identifier or vendor, and gets an owner
    // only when its display name contains "Dropbox".
    const Case cases[] = {
        // Unknown vendors.
        { "com.example.helper", "example helper", nullptr },
        { "com.example.daemon", "example daemon", nullptr },
        { "org.example.sync.agent", "sync agent", nullptr },
        // Near-misses of the known identifiers below.
        { "com.dropbox.dropboxmacupdate.agent", "Updater", nullptr },
        { "com.getdropbo.dropbox", "Updater", nullptr },
        { "com.getdropboxx.dropbox", "Updater", nullptr },
        { "org.getdropbox.dropbox", "Updater", nullptr },
        { "getdropbox.dropbox", "Updater", nullptr },
        { "com.getdropbox", "Updater", nullptr },
        { "com.googl.chrome.helper", "Updater", nullptr },
        { "com.example.tool.agent", "Updater", nullptr },
        { "com.examplecorp", "Updater", nullptr },
        { "com.tool.agent", "Tol Agent", nullptr },
        // The known ones, by identifier, by vendor and by name.
        { "com.getdropbox.dropbox", "Updater", "/Applications/Dropbox.app" },
        { "COM.GetDropbox.Dropbox.helper", "Updater", "/Applications/Dropbox.app" },
        { "com.getdropbox.dropbox-updater", "Updater", "/Applications/Dropbox.app" },
        { "com.google.chrome.framework.agent", "Updater", "/Applications/Google Chrome.app" },
        { "com.google.chrom", "Updater", "/Applications/Google Chrome.app" },
        { "com.examplecorp.tool.agent", "Updater", "/Applications/Vendor/Tool.app" },
        { "com.dropbox.dropboxmacupdate.agent", "Dropbox Update Agent",
            "/Applications/Dropbox.app" },
    };
    // "Tool" has four letters, the shortest length that may match by name, so "Tol Agent" fails
    // for its spelling and not for the limit.
    const std::vector<IndexedApp> installed {
        { "/Applications/Dropbox.app", "Dropbox", "com.getdropbox.dropbox" },
        { "/Applications/Google Chrome.app", "Google Chrome", "com.google.chrome" },
        { "/Applications/Vendor/Tool.app", "Tool", "com.examplecorp.tool" },
    };
    MacHomeBuilder mac;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // One label occurs twice with different display names and so with the same property list
        // path. A resolver shared between the cases could return the first answer for the second.
        StartupOwnerResolver resolver(
            *mac.paths(), [index = indexFor(mac, installed)] { return index; });
        // The path is only composed and no file is written, so the program rules have nothing to
        // read and the names decide.
        const std::optional<QString> owner
            = resolver.appPath({ mac.inHome(agents + c.label + QStringLiteral(".plist")),
                QString::fromUtf8(c.label), QString::fromUtf8(c.displayName) });
        if (c.owner)
            EXPECT_EQ(owner, mac.system(c.owner));
        else
            EXPECT_EQ(owner, std::nullopt);
    }
}

// Building the index means reading many bundles, so it is put off until a label needs it and is
// then done once.
TEST(StartupOwnerResolver, IndexIsBuiltOnlyForLabelsOfTwoPiecesOrMore)
{
    MacHomeBuilder mac;
    int builds = 0;
    // The builder returns an empty index. That must still count as built, or the second of the two
    // requests below would build it again.
    StartupOwnerResolver resolver(*mac.paths(), [&builds] {
        ++builds;
        return std::vector<InstalledAppRef> {};
    });
    EXPECT_EQ(
        resolver.appPath({ mac.inHome(agents + "a.plist"), "single", "Single" }), std::nullopt);
    EXPECT_EQ(builds, 0);
    // Two different property lists are used so that the second request cannot be met by a kept
    // answer and has to reach the index.
    resolver.appPath({ mac.inHome(agents + "b.plist"), "com.example.b", "B" });
    resolver.appPath({ mac.inHome(agents + "c.plist"), "com.example.c", "C" });
    EXPECT_EQ(builds, 1);
}

// Both kinds of answer are kept for a property list: a path that was found and the finding that
// there is none.
TEST(StartupOwnerResolver, AnAnswerStaysWhateverHappensAfter)
{
    MacHomeBuilder mac;
    const QString tool = mac.appBundle("/Applications/Tool.app", info("com.example.tool"));
    StartupOwnerResolver resolver(*mac.paths());

    // The first job is owned through its display name, which names Tool.app in /Applications. The
    // second finds no bundle and has no dot in its label.
    const Item owned { mac.inHome(agents + "com.example.tool.plist"), "com.example.tool", "Tool" };
    const Item orphan { mac.inHome(agents + "orphan.plist"), "orphan", "Orphan" };
    EXPECT_EQ(resolver.appPath(owned), tool);
    EXPECT_EQ(resolver.appPath(orphan), std::nullopt);

    // Removing one bundle and adding the other would reverse both answers if the disk were
    // consulted again.
    ASSERT_TRUE(QDir(tool).removeRecursively());
    mac.appBundle("/Applications/orphan.app", {});
    EXPECT_EQ(resolver.appPath(owned), tool);
    EXPECT_EQ(resolver.appPath(orphan), std::nullopt);
    // Another property list is a new question.
    EXPECT_EQ(resolver.appPath({ mac.inHome(agents + "orphan2.plist"), "orphan", "Orphan" }),
        mac.system("/Applications/orphan.app"));
}

// The order in which a folder is read is not fixed, so results are compared after sorting by path.
std::vector<InstalledAppRef> sorted(std::vector<InstalledAppRef> apps)
{
    std::sort(apps.begin(), apps.end(),
        [](const InstalledAppRef& a, const InstalledAppRef& b) { return a.path < b.path; });
    return apps;
}

// The scan looks at .app bundles directly in a root folder and in its subfolders one level down.
// The bundles below include some that must be found and some that must not.
TEST(StartupOwnerResolver, ScanFindsBundlesOneFolderDeepInFolderOrder)
{
    MacHomeBuilder mac;
    // The identifier has capitals and is expected in small letters, ready for comparison without
    // case. CFBundleDisplayName is preferred to CFBundleName.
    mac.appBundle("/Applications/A.app", info("COM.Example.A", "A name", "Alpha"));
    // A bundle with a hidden name is found, whereas the hidden folder below, .Folder, is not
    // entered.
    mac.appBundle("/Applications/.Hidden.app", info("hidden"));
    mac.appBundle("/Applications/Vendor/Tool.app", info({}, "Tool Name"));
    // Two folders deep, so it is left out. Inner.app is left out as well, because the scan does
    // not look inside a bundle.
    mac.appBundle("/Applications/Vendor/Deep/Deeper.app", info("deeper"));
    mac.appBundle("/Applications/A.app/Contents/Helpers/Inner.app", info("inner"));
    mac.appBundle("/Applications/.Folder/Hidden.app", info("in.hidden.folder"));
    mac.appBundle("/Applications/Utilities/Util.app", info("util"));
    mac.appBundle("/Elsewhere/Linked.app", info("linked"));
    // A linked folder is entered like a real one, and the application is reported by its path
    // through the link, not by where it really lies.
    mac.symlink("/Applications/Link", mac.system("/Elsewhere"));
    mac.file("/Applications/notes.txt", "x");
    mac.appBundle("/System/Applications/Bare.app", {});
    mac.appBundle("/System/Applications/Broken.app", {});
    // Overwrites the bundle's information with bytes that cannot be parsed. The application is
    // still reported, named after its file and with an empty identifier, just as Bare.app is.
    mac.file("/System/Applications/Broken.app/Contents/Info.plist", "broken");
    // Values of the wrong type count as missing: the numeric display name gives way to
    // CFBundleName, and the numeric identifier becomes empty.
    PlistValue::Dictionary oddTypes { { "CFBundleDisplayName", PlistValue::integer(7) },
        { "CFBundleName", text("Home Tool") }, { "CFBundleIdentifier", PlistValue::integer(1) } };
    mac.appBundle("Applications/Home.app", PlistValue::dictionary(oddTypes));

    const auto at = [&](const char* macPath, const char* name, const char* id) {
        return InstalledAppRef { mac.system(macPath), name, id };
    };
    // The order of the groups is fixed, but not the order within one. Util.app appears twice, as a
    // subfolder of /Applications and again when Utilities is scanned as a folder of its own. Index
    // order decides ties, so the groups must not be mixed.
    const std::vector<std::vector<InstalledAppRef>> groups {
        { at("/Applications/A.app", "Alpha", "com.example.a"),
            at("/Applications/.Hidden.app", ".Hidden", "hidden"),
            at("/Applications/Vendor/Tool.app", "Tool Name", ""),
            at("/Applications/Utilities/Util.app", "Util", "util"),
            at("/Applications/Link/Linked.app", "Linked", "linked") },
        { at("/System/Applications/Bare.app", "Bare", ""),
            at("/System/Applications/Broken.app", "Broken", "") },
        { at("/Applications/Utilities/Util.app", "Util", "util") },
        { InstalledAppRef { mac.inHome("Applications/Home.app"), "Home Tool", "" } },
    };

    const std::vector<InstalledAppRef> apps = StartupOwnerResolver::scanInstalledApps(*mac.paths());
    std::size_t next = 0;
    for (const auto& group : groups) {
        // Must hold before the slice is taken, or the iterators below would run past the end when
        // the scan finds too little.
        ASSERT_LE(next + group.size(), apps.size());
        const std::vector<InstalledAppRef> part(apps.begin() + std::ptrdiff_t(next),
            apps.begin() + std::ptrdiff_t(next + group.size()));
        EXPECT_EQ(sorted(part), sorted(group));
        next += group.size();
    }
    // Catches surplus entries at the end, which the comparison of the groups does not see.
    EXPECT_EQ(next, apps.size());
}

TEST(StartupOwnerResolver, ScanOfAMissingRootFindsNothing)
{
    MacHomeBuilder mac;
    // Both the root and the home folder have to point to nowhere, since the scan covers
    // applications in each.
    mac.paths()->root = mac.system("/absent");
    mac.paths()->homeFolder = mac.system("/absent/home");
    EXPECT_TRUE(StartupOwnerResolver::scanInstalledApps(*mac.paths()).empty());
}

// An index build that waits for the test's word and counts how often it runs.
struct HeldBuild {
    // Tells the test that a build is running. The second semaphore then holds the build until the
    // test lets it go on, so the overlap does not depend on timing.
    QSemaphore entered;
    QSemaphore release;
    // The counters are atomic because the build runs on a pool or request thread while the test
    // owns the object.
    std::atomic<int> builds = 0;
    std::atomic<int> niceness = 0;
    std::vector<InstalledAppRef> apps;

    // The returned function keeps a pointer to this object, so the object must outlive the
    // resolver and every thread that may still build.
    StartupOwnerResolver::IndexBuilder builder()
    {
        return [this] {
            ++builds;
            // On Linux a niceness belongs to a thread, and asking with the thread's own id gives
            // the value of the one that builds.
            niceness = ::getpriority(PRIO_PROCESS, ::gettid());
            entered.release();
            release.acquire();
            return apps;
        };
    }
};

TEST(StartupOwnerResolver, RequestDuringWarmUpWaitsForTheSameIndex)
{
    MacHomeBuilder mac;
    HeldBuild build;
    build.apps = { { mac.system("/Applications/Tool.app"), "Tool", "com.example.tool" } };
    StartupOwnerResolver resolver(*mac.paths(), build.builder());
    // Declared after the resolver and so destroyed before it. The pool waits for its tasks when
    // destroyed, which keeps them from using a resolver that is gone.
    QThreadPool pool;

    resolver.warmUp(pool);
    // Waits until the warm-up is inside the build. Without this the request could come first and
    // build the index itself, and the niceness below would be that of the wrong thread.
    build.entered.acquire();
    std::optional<QString> answer;
    std::thread request([&] {
        answer
            = resolver.appPath({ mac.inHome(agents + "t.plist"), "com.example.tool.agent", "T" });
    });
    // Gives a single permit. A second build would wait here for good, so a broken resolver shows
    // up as a hanging test and not as a failed count.
    build.release.release();
    // The answer is written by the other thread without a lock, so it may be read only after the
    // join.
    request.join();
    pool.waitForDone();

    EXPECT_EQ(build.builds, 1);
    EXPECT_EQ(answer, mac.system("/Applications/Tool.app"));
    // The warm-up gives way to the interface.
    EXPECT_GE(build.niceness, 10);
}

// The reverse order of the test before: the request builds on its own thread and the warm-up comes
// while that build is held.
TEST(StartupOwnerResolver, WarmUpDuringARequestBuildsNothingMore)
{
    MacHomeBuilder mac;
    HeldBuild build;
    build.apps = { { mac.system("/Applications/Tool.app"), "Tool", "com.example.tool" } };
    StartupOwnerResolver resolver(*mac.paths(), build.builder());
    QThreadPool pool;

    std::optional<QString> answer;
    std::thread request([&] {
        answer = resolver.appPath({ mac.inHome(agents + "t.plist"), "com.example.tool", "T" });
    });
    // Makes sure that the request owns the build before the warm-up is queued.
    build.entered.acquire();
    resolver.warmUp(pool);
    build.release.release();
    request.join();
    // The warm-up must have finished before the count is checked, or a second build could still
    // start afterwards.
    pool.waitForDone();

    EXPECT_EQ(build.builds, 1);
    EXPECT_EQ(answer, mac.system("/Applications/Tool.app"));
}

// The shared resolver works on the folders of the test process and not on a MacHomeBuilder, so the
// bundle is created under the environment's root.
TEST(StartupOwnerResolver, SharedResolverIsWarmedOnTheProcessFolders)
{
    const QString root = TestEnvironment::root();
    const QString tool = root + "/Applications/Shared Tool.app";
    QDir().mkpath(tool + "/Contents");
    // Written before prewarm(), because the index is built once and an application added later
    // would not be in it.
    Platform::PropertyList::writeFile(tool + "/Contents/Info.plist", info("org.example.shared"),
        Platform::PropertyList::Format::xml);

    StartupOwnerResolver::prewarm();
    StartupOwnerResolver& shared = StartupOwnerResolver::shared();
    EXPECT_EQ(&shared, &StartupOwnerResolver::shared());
    // The owner comes from the index: "Agent" names no bundle, and org.example.shared is the
    // longest prefix of the label that is a known identifier.
    EXPECT_EQ(shared.appPath({ TestEnvironment::home() + "/Library/LaunchAgents/s.plist",
                  "org.example.shared.agent", "Agent" }),
        tool);
    // The root is shared by the whole test process, so the bundle is removed to keep it out of
    // other tests' scans.
    QDir(tool).removeRecursively();
}

} // namespace
