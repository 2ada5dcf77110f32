/*
 * Checks what StartupManager lists on a fake Mac: which files become items, how they are sorted,
 * and what state, description and assessment each carries. A test writes launchd files and old
 * copies into the fake folders, sets how launchctl answers, then calls listNow() or list() and
 * compares the items. The item's name comes from the file name while its state is looked up by the
 * label inside, so the two are often made to differ. Files and answers must be in place before the
 * listing call, since the seams are read during it. The last part covers a launchctl that gives no
 * answer, where the file's own keys are reported instead.
 */
#include "Services/Startup/StartupManager.h"

#include "StartupFixture.h"

#include <QCoreApplication>
#include <QSet>

#include <unistd.h>

namespace
{

// An item gets this text when its file could be read but nothing is known about the job. An
// unreadable file gets a different one, so the two cases can be told apart.
const QString unknownDescription
    = QStringLiteral("Usługa niezidentyfikowana - sprawdź nazwę przed wyłączeniem.");

// Adds the launchctl answers and item lookups that the listing tests share. Nothing is answered
// for launchctl until a test calls overridesFromFixtures() or sets its own response.
class StartupListingTest : public StartupFixture
{
protected:
    // launchctl print-disabled answering from the recorded overrides of each domain.
    void overridesFromFixtures()
    {
        // The per-user domain is named after the numeric user ID, for example gui/501, so it has
        // to be built at run time to match what the listing asks for.
        const QString gui = "gui/" + QString::number(::getuid());
        runner->addRule(
            [gui](const FakeProcessRunner::Call& call) -> std::optional<Platform::ProcessResult> {
                // Returning nullopt declines the call, so this rule speaks for the two-argument
                // print-disabled query and for no other command.
                if (call.program != "/bin/launchctl" || call.arguments.size() != 2
                    || call.arguments[0] != "print-disabled")
                    return std::nullopt;
                if (call.arguments[1] == gui)
                    return FakeProcessRunner::exited(
                        0, FakeProcessRunner::fixture("launchctl/print-disabled-gui.txt"));
                if (call.arguments[1] == "system")
                    return FakeProcessRunner::exited(
                        0, FakeProcessRunner::fixture("launchctl/print-disabled-system.txt"));
                // A query for any other domain gets a failing exit code. A listing that asked for
                // the wrong domain would therefore not quietly receive usable overrides.
                return FakeProcessRunner::exited(113, "Bad request.\n");
            });
    }

    // Keeps listing order and duplicates, so one comparison checks the contents and the sorting
    // together.
    static QStringList names(const StartupManager::Items& items)
    {
        QStringList result;
        for (const auto& item : items)
            result.append(item->name());
        return result;
    }

    // Returns the first item with the name. When two items share one, as "same" does below, the
    // second can be reached by index alone.
    static const StartupItem& named(const StartupManager::Items& items, const QString& name)
    {
        for (const auto& item : items) {
            if (item->name() == name)
                return *item;
        }
        ADD_FAILURE() << "no item " << name.toStdString();
        // The function returns a reference, so the fallback must outlive the call. ADD_FAILURE has
        // already marked the test as failed, and the caller can go on comparing without a dangling
        // item.
        static StartupItem none(StartupItem::Fields {});
        return none;
    }

    // Only the label varies; the file name is chosen by the caller. The program is one that exists
    // on the host, so a missing program does not influence the assessment.
    MacHomeBuilder::LaunchJob job(const QString& label) const
    {
        return { .label = label, .program = "/bin/true" };
    }
};

} // namespace

// Covers selection, sorting and state in one listing. Several entries exist just to be left out,
// and the full list of names proves that they are.
TEST_F(StartupListingTest, ListsTheThreeFoldersAndTheOldCopiesSortedByName)
{
    overridesFromFixtures();
    for (const char* label : { "com.example.plus+agent", "com.example.dot.agent",
             "com.example.tight", "com.example.spaced", "com.example.kept" }) {
        // Foo.plist holds the label com.example.plus+agent. The item must be called Foo and still
        // be disabled through the label, and the "+" must be matched as a plain character.
        const QString file = QString(label) == "com.example.plus+agent" ? "Foo" : label;
        mac.userLaunchAgent(file + ".plist", job(label));
    }
    // Two files may carry one label: com.example.tight.plist and tight.plist both become items,
    // because items stand for files and are not merged by label.
    mac.userLaunchAgent("tight.plist", job("com.example.tight"));
    mac.userLaunchAgent("spaced.plist", job("com.example.spaced"));
    mac.userLaunchAgent(".hidden.plist", job("com.example.hidden"));
    mac.userLaunchAgent("com.apple.bird.plist", job("com.apple.bird"));
    mac.userLaunchAgent("same.plist", job("com.example.same"));
    // A file that cannot be parsed is still listed under its file name, whereas notes.txt is
    // passed over for its suffix.
    mac.file("Library/LaunchAgents/broken.plist", "not a property list");
    mac.file("Library/LaunchAgents/notes.txt", "ignored");
    // The suffix is matched with its case, so UPPER.PLIST is missing from the expected names.
    mac.userLaunchAgent("UPPER.PLIST", job("com.example.upper"));
    mac.folder("Library/LaunchAgents/folder.d");
    for (const char* name : { "Zeta", "alpha", "beta", "com.google.keystone.agent" })
        mac.systemLaunchAgent(QString(name) + ".plist", job(name));
    for (const char* name : { "org.example.(paren)", "com.example.daemon", "com.docker.vmnetd" })
        mac.launchDaemon(QString(name) + ".plist", job(name));
    // Shares its file name with the user agent above but has another label, which gives two items
    // named "same".
    mac.launchDaemon("same.plist", job("com.example.same.daemon"));
    // Below this folder the copies repeat the absolute path of the file they came from, so
    // /Library/LaunchDaemons/x.plist is kept under copies + that path.
    const QString copies = "Library/Application Support/Orvelune/disabled-startup";
    mac.file(copies + "/Library/LaunchDaemons/old.daemon.plist", "copy");
    // The job is also present in the live folder. It must appear once, as the live item, and the
    // copy must not add a second com.docker.vmnetd.
    mac.file(copies + "/Library/LaunchDaemons/com.docker.vmnetd.plist", "copy of a listed job");
    mac.file(copies + "/Library/LaunchAgents/old.agent.plist", "copy");
    mac.file(copies + "/Library/LaunchAgents/old.txt", "not a list");
    mac.file(copies + "/Users/tester/Library/LaunchAgents/mine.plist", "never looked for");
    mac.file(copies + "/Library/Other/other.plist", "never looked for");

    const StartupManager::Items items = StartupManager::listNow();
    // The order is by character value and not by alphabet: "." comes before capitals and capitals
    // before small letters, so Zeta stands ahead of alpha.
    EXPECT_EQ(names(items),
        QStringList({ ".hidden", "Foo", "Zeta", "alpha", "beta", "broken", "com.apple.bird",
            "com.docker.vmnetd", "com.example.daemon", "com.example.dot.agent", "com.example.kept",
            "com.example.spaced", "com.example.tight", "com.google.keystone.agent", "old.agent",
            "old.daemon", "org.example.(paren)", "same", "same", "spaced", "tight" }));

    struct Expected {
        const char* name;
        StartupCategory type;
        bool enabled;
    };
    // Live items take their state from the recorded overrides of their domain, and a label without
    // a line there counts as enabled. The two old copies are off whatever launchctl says.
    const Expected states[] = {
        { "Foo", StartupCategory::userAgent, false }, // its label, with "+", is disabled
        { "com.example.dot.agent", StartupCategory::userAgent, true }, // dots are literal
        { "tight", StartupCategory::userAgent, false },
        { "spaced", StartupCategory::userAgent, false },
        { "com.example.kept", StartupCategory::userAgent, true }, // "=> false"
        { ".hidden", StartupCategory::userAgent, true }, // no line at all
        { "broken", StartupCategory::userAgent, true },
        { "com.google.keystone.agent", StartupCategory::systemAgent, false }, // the user's domain
        { "org.example.(paren)", StartupCategory::systemDaemon, false },
        { "com.example.daemon", StartupCategory::systemDaemon, true },
        { "old.daemon", StartupCategory::systemDaemon, false },
        { "old.agent", StartupCategory::systemAgent, false },
    };
    for (const Expected& e : states) {
        SCOPED_TRACE(e.name);
        const StartupItem& item = named(items, e.name);
        EXPECT_EQ(item.type(), e.type);
        EXPECT_EQ(item.enabled(), e.enabled);
    }
    // Positions 17 and 18 are the two items named "same". With equal names the order of collection
    // remains, user agents before system daemons.
    EXPECT_EQ(items[17]->type(), StartupCategory::userAgent);
    EXPECT_EQ(items[18]->type(), StartupCategory::systemDaemon);
}

// Uses one item of each kind: known to the knowledge base, unknown, unreadable, and kept as an old
// copy.
TEST_F(StartupListingTest, ItemsCarryTheKnowledgeTheAssessmentAndWhereTheyBelong)
{
    overridesFromFixtures();
    const QString bird = mac.userLaunchAgent("com.apple.bird.plist", job("com.apple.bird"));
    mac.systemLaunchAgent("com.google.keystone.agent.plist", job("com.google.keystone.agent"));
    mac.launchDaemon("myagent.plist", job("myagent"));
    // The leading slash puts this file below the fake root. Paths without one, like the copy
    // below, go into the home folder.
    const QString broken = mac.file("/Library/LaunchDaemons/broken.plist", "not a list");
    mac.file("Library/Application Support/Orvelune/disabled-startup/Library/LaunchDaemons/"
             "com.example.Old_Tool.plist",
        "copy");

    const StartupManager::Items items = StartupManager::listNow();
    // Four live files and one old copy. The assertion stops the test here if the listing is short,
    // before the detailed lookups.
    ASSERT_EQ(items.size(), 5);

    const StartupItem& known = named(items, "com.apple.bird");
    EXPECT_EQ(known.displayName(), "bird");
    EXPECT_EQ(known.description(), "Apple iCloud Sync - synchronizacja plików z iCloud Drive.");
    EXPECT_EQ(known.category(), "System");
    EXPECT_EQ(known.safety(), StartupSafety::danger);
    EXPECT_EQ(known.filePath(), bird);
    // /bin/true exists and its signature cannot be read here, which tells nothing either way:
    // Apple's name on it is no finding.
    ASSERT_TRUE(known.ocena().has_value());
    // An assessment that is present with zero points differs from an absent one: the file was read
    // and nothing in it counted.
    EXPECT_EQ(known.ocena()->punkty, 0);

    const StartupItem& updater = named(items, "com.google.keystone.agent");
    EXPECT_EQ(updater.category(), "Aktualizacje");
    EXPECT_EQ(updater.safety(), StartupSafety::safe);
    EXPECT_FALSE(updater.displayName().isEmpty());

    const StartupItem& unknown = named(items, "myagent");
    EXPECT_EQ(unknown.description(), unknownDescription);
    EXPECT_EQ(unknown.safety(), StartupSafety::unknown);
    EXPECT_EQ(unknown.category(), "");
    EXPECT_EQ(unknown.displayName(), "myagent");
    // Compares the whole assessment, so an added finding fails the test even if the points stay at
    // zero.
    EXPECT_EQ(unknown.ocena(), (OcenaPersystencji { PoziomUwagi::czysty, 0, {} }));

    // Without a readable property list there is no program to assess, so the optional stays empty
    // while the item and its path are still reported.
    EXPECT_FALSE(named(items, "broken").ocena().has_value());
    EXPECT_EQ(named(items, "broken").filePath(), broken);

    const StartupItem& old = named(items, "com.example.Old_Tool");
    // The path is the place the job was taken from, not the place of the copy: the part after
    // disabled-startup is read as a path from the root.
    EXPECT_EQ(old.filePath(), mac.system("/Library/LaunchDaemons/com.example.Old_Tool.plist"));
    // Built from the last piece of com.example.Old_Tool, with the underscore turned into a space.
    EXPECT_EQ(old.displayName(), "Old Tool");
    EXPECT_EQ(old.description(),
        "Wyłączono w starszej wersji. Przywróć konfigurację instalatorem producenta; zachowano "
        "dotychczasową kopię.");
    EXPECT_EQ(old.category(), "Starsza kopia");
    EXPECT_EQ(old.safety(), StartupSafety::caution);
    EXPECT_FALSE(old.enabled());
    EXPECT_FALSE(old.ocena().has_value());

    // Old copies get no enabled test: one override read per regular item.
    EXPECT_EQ(runner->calls().size(), 4);
}

// Goes through three kinds of launchctl trouble in turn. A failed run and a missing tool make
// enabled() false, while a successful run with unreadable output leaves the items on.
TEST_F(StartupListingTest, AFailingLaunchctlShowsEveryItemOff)
{
    runner->respond("/bin/launchctl", FakeProcessRunner::exited(1, "Could not read\n"));
    mac.userLaunchAgent("com.example.kept.plist", job("com.example.kept"));
    mac.launchDaemon("com.example.daemon.plist", job("com.example.daemon"));
    for (const auto& item : StartupManager::listNow())
        EXPECT_FALSE(item->enabled()) << item->name().toStdString();

    // Now no path is found for launchctl at all, so it cannot be run. The runner's failing answer
    // no longer matters.
    tools->tools.clear();
    for (const auto& item : StartupManager::listNow())
        EXPECT_FALSE(item->enabled()) << item->name().toStdString();

    // Output that is not UTF-8 reads as empty: nothing is disabled.
    runner = std::make_shared<FakeProcessRunner>();
    // The fixture's seam was built from the earlier runner, so assigning the member does not
    // change what the listing uses. This inner seam puts the new runner in place until the test
    // ends.
    Platform::ScopedSeam<Platform::ProcessRunner> seam(runner);
    tools->tools.insert("/bin/launchctl", "/bin/launchctl");
    // Read leniently, this line would switch com.example.kept off and the loop below would fail.
    // The two bytes at its end are never valid in UTF-8, and they make the entire output count for
    // nothing.
    runner->respond(
        "/bin/launchctl", FakeProcessRunner::exited(0, "\"com.example.kept\" => true \xff\xfe\n"));
    for (const auto& item : StartupManager::listNow())
        EXPECT_TRUE(item->enabled()) << item->name().toStdString();
}

// The file is a proper XML prolog followed by a comment, so it has no plist element to read. The
// item must stay visible with its own warning text.
TEST_F(StartupListingTest, AJobFileThatIsNoPropertyListSaysItCouldNotBeRead)
{
    overridesFromFixtures();
    // A job someone switched off by commenting all of it out, as editors leave it.
    mac.file("Library/LaunchAgents/com.example.sync.plist",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<!--\n<plist version=\"1.0\">\n<dict>\n\t<key>Label</key>\n"
        "\t<string>com.example.sync</string>\n\t<key>ProgramArguments</key>\n\t<array>\n"
        "\t\t<string>/Applications/Sync.app/Contents/MacOS/sync-agent</string>\n"
        "\t</array>\n\t<key>RunAtLoad</key>\n\t<true/>\n</dict>\n</plist>\n-->\n");
    // A readable job beside the commented one shows that the warning belongs to the single file
    // and not to the whole listing.
    mac.userLaunchAgent("com.example.kept.plist", job("com.example.kept"));
    const StartupManager::Items items = StartupManager::listNow();
    ASSERT_EQ(names(items), QStringList({ "com.example.kept", "com.example.sync" }));
    const StartupItem& commented = named(items, "com.example.sync");
    EXPECT_FALSE(commented.ocena().has_value());
    EXPECT_EQ(commented.description(),
        "Nie udało się odczytać tego pliku - sprawdź go przed wyłączeniem.");
    EXPECT_EQ(named(items, "com.example.kept").description(), unknownDescription);
}

// The names are picked so that sorting by raw UTF-16 units, or by decomposed text, would give a
// different order.
TEST_F(StartupListingTest, NamesSortByCanonicalCodePointsAndStably)
{
    overridesFromFixtures();
    // This name and the composed one below are canonically equal, so the sort sees a tie even
    // though the strings differ.
    const QString decomposed = QString("Cafe") + QChar(0x0301);
    const QString composed = QString("Caf") + QChar(0x00e9);
    // In UTF-16 this begins with the surrogate 0xD83D, which is below 0xFF01, yet its code point
    // 0x1F600 is above it.
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    const QString fullWidth = QString(QChar(0xff01));
    mac.userLaunchAgent(decomposed + ".plist", job("a"));
    mac.userLaunchAgent("Cafz.plist", job("b"));
    mac.userLaunchAgent(emoji + ".plist", job("c"));
    mac.systemLaunchAgent(fullWidth + ".plist", job("d"));
    mac.launchDaemon(composed + ".plist", job("e"));

    const StartupManager::Items items = StartupManager::listNow();
    // Cafz comes first because z is 0x7A and the composed é is 0xE9; decomposed, e (0x65) would
    // win. The tied pair keeps its collection order, user agent before daemon. U+FF01 then
    // precedes U+1F600.
    EXPECT_EQ(names(items), QStringList({ "Cafz", decomposed, composed, fullWidth, emoji }));
}

TEST_F(StartupListingTest, AMacWithoutLaunchdFoldersListsNothingAndRunsNothing)
{
    overridesFromFixtures();
    EXPECT_TRUE(StartupManager::listNow().isEmpty());
    // With no job to ask about, launchctl must not be started at all, not even to read the
    // overrides.
    EXPECT_TRUE(runner->calls().isEmpty());

    mac.launchDaemon("com.example.daemon.plist", job("com.example.daemon"));
    // The same process lists again and sees the new file, so the earlier empty result must not
    // have been kept.
    const StartupManager::Items items = StartupManager::listNow();
    ASSERT_EQ(items.size(), 1);
    EXPECT_TRUE(items.first()->enabled());
}

// Items are QObjects and belong to a thread. Those made by the asynchronous listing must end up on
// the application's thread, where their signals are used.
TEST_F(StartupListingTest, TheAsynchronousListingHandsOverFreshItemsOnTheApplicationThread)
{
    overridesFromFixtures();
    for (int i = 0; i < 12; ++i)
        mac.userLaunchAgent(QString("com.example.job%1.plist").arg(i, 2, 10, QChar('0')),
            job(QString("com.example.job%1").arg(i)));
    // result() blocks this thread until the listing is done, so the handover cannot rely on its
    // event loop running in the meantime.
    const StartupManager::Items first = StartupManager::list().result();
    const StartupManager::Items second = StartupManager::list().result();
    ASSERT_EQ(first.size(), 12);
    QSet<QUuid> ids;
    for (const auto& item : first + second) {
        EXPECT_EQ(item->thread(), QCoreApplication::instance()->thread());
        ids.insert(item->id());
    }
    // Two listings of 12 items give 24 different ids: an item is new in each listing, even for an
    // unchanged file.
    EXPECT_EQ(ids.size(), 24);
    EXPECT_EQ(names(first), names(second));
    for (const auto& item : first)
        EXPECT_TRUE(item->ocena().has_value());
}

// Needs no fake Mac, as the item is built directly from its fields.
TEST(StartupItemModel, SettingTheStateAnnouncesAChangeEvenWhenItStaysTheSame)
{
    StartupItem item(StartupItem::Fields { .name = "x", .enabled = true });
    int changes = 0;
    QObject::connect(&item, &StartupItem::changed, [&changes] { ++changes; });
    // The item is already enabled, yet this call must emit changed() too. With the real change
    // below, that makes the expected two.
    item.setEnabled(true);
    EXPECT_TRUE(item.enabled());
    item.setEnabled(false);
    EXPECT_FALSE(item.enabled());
    EXPECT_EQ(changes, 2);
    EXPECT_NE(item.id(), StartupItem(StartupItem::Fields {}).id());
}

// Separates two questions: whether the state is known, and whether the file alone would make the
// job start. Nine files cover the combinations of the keys involved.
TEST_F(StartupListingTest, ALaunchctlThatCannotStartLeavesTheStateUnknownWithWhatTheFileSays)
{
    // Each optional has three meanings: nullopt leaves the key out of the file, and true or false
    // writes it. A missing key and a false one can have different effects, as the older key below
    // shows.
    auto withStart = [this](const QString& label, std::optional<bool> runAtLoad,
                         std::optional<bool> keepAlive, std::optional<bool> disabled = {}) {
        MacHomeBuilder::LaunchJob j = job(label);
        j.runAtLoad = runAtLoad;
        j.keepAlive = keepAlive;
        j.disabled = disabled;
        return j;
    };
    mac.userLaunchAgent("at-load.plist", withStart("com.example.atload", true, std::nullopt));
    mac.userLaunchAgent("kept.plist", withStart("com.example.kept", false, true));
    mac.launchDaemon("on-demand.plist", withStart("com.example.ondemand", false, false));
    mac.launchDaemon("bare.plist", job("com.example.bare"));
    // A file that switches its own job off asks for nothing, whatever else it says; one that
    // says Disabled false starts as it asks.
    mac.userLaunchAgent("off.plist", withStart("com.example.off", true, true, true));
    mac.launchDaemon("not-off.plist", withStart("com.example.notoff", true, std::nullopt, false));
    // The older OnDemand false keeps a job alive as KeepAlive true does; KeepAlive, where the
    // file has it, is what launchd reads instead.
    MacHomeBuilder::LaunchJob legacy = job("com.example.legacy");
    legacy.onDemand = false;
    mac.launchDaemon("legacy.plist", legacy);
    MacHomeBuilder::LaunchJob asked = job("com.example.asked");
    asked.onDemand = true;
    mac.launchDaemon("asked.plist", asked);
    // KeepAlive false and OnDemand false contradict each other. KeepAlive decides, so this job
    // does not start by itself, unlike legacy, which has OnDemand false alone.
    MacHomeBuilder::LaunchJob replaced = withStart("com.example.replaced", std::nullopt, false);
    replaced.onDemand = false;
    mac.launchDaemon("replaced.plist", replaced);
    // These are file names, as item names are, not labels. The other five files must report false.
    const QSet<QString> startsByItself { "at-load", "kept", "not-off", "legacy" };

    // Run once for each way launchctl can be unavailable, so both must give the same answer. The
    // assertion on the count leaves just this lambda, not the test.
    const auto expectUnknown = [&](const char* why) {
        const StartupManager::Items items = StartupManager::listNow();
        ASSERT_EQ(items.size(), 9) << why;
        for (const auto& item : items) {
            EXPECT_FALSE(item->enabledKnown()) << why << " " << item->name().toStdString();
            EXPECT_EQ(item->startsByItself(), startsByItself.contains(item->name()))
                << why << " " << item->name().toStdString();
        }
    };
    // The runner has no answer for launchctl: it could not be started.
    expectUnknown("not started");
    tools->tools.remove("/bin/launchctl");
    expectUnknown("absent here");

    // A launchctl that ran and failed did answer: the items read as off, as always.
    tools->tools.insert("/bin/launchctl", "/bin/launchctl");
    // A non-zero exit counts as an answer, so the state is known and off. This is the difference
    // from a launchctl that never ran.
    runner->respond("/bin/launchctl", FakeProcessRunner::exited(1, "Could not read\n"));
    for (const auto& item : StartupManager::listNow()) {
        EXPECT_TRUE(item->enabledKnown()) << item->name().toStdString();
        EXPECT_FALSE(item->enabled()) << item->name().toStdString();
    }
}
