/*
 * Checks how an item is moved to the Trash, and what happens when the ordinary move is refused and
 * an administrator's script takes over. The fixture puts fakes behind the platform seams: a home
 * and system tree in a scratch root, a Trash that can refuse, and an executor that records its
 * calls and can be set to cancel or refuse. A typical test sets the refusal, creates an item,
 * calls recycle() and then compares the disk, the recorded calls and the log. Fakes and folders
 * are shared within a test, so the loops clear or rename what an earlier case left.
 */
#include "Platform/ToolPaths.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/FileOperations.h"
#include "support/FakePrivilegedExecutor.h"
#include "support/FakeTrash.h"
#include "support/MacHomeBuilder.h"
#include "support/TestFiles.h"
#include "support/UnfitFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimeZone>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

#include <climits>

#include <sys/stat.h>
#include <unistd.h>

using Platform::ScopedSeam;

namespace
{

// The workspace refuses what the test says; the administrator right is then "granted" by
// really running the fallback's script, without privileges, inside the fake Mac.
class RecycleTest : public ::testing::Test
{
protected:
    // Declared first because the paths and the executor below are built from it; members are
    // destroyed in reverse order, so it also outlives them.
    MacHomeBuilder mac;
    ScopedSeam<Platform::Paths> paths { mac.paths() };
    // Kept as a shared pointer beside its seam, so that a test can change the refusals after the
    // seam is installed.
    std::shared_ptr<FakeTrash> trash = std::make_shared<FakeTrash>();
    ScopedSeam<Platform::Trash> trashSeam { trash };
    std::shared_ptr<FakePrivilegedExecutor> executor
        = std::make_shared<FakePrivilegedExecutor>(mac.root());
    ScopedSeam<Platform::PrivilegedExecutor> executorSeam { executor };

    QString homeTrash() const { return mac.inHome(QStringLiteral(".Trash")); }

    // Off the main thread, as the removal runs make it.
    static bool recycle(const QByteArray& nativePath)
    {
        // result() blocks until the worker is done, so the checks that follow see the finished
        // move. The path is captured by value, so the worker has its own copy.
        return QtConcurrent::run([nativePath] {
            return FileOperations::moveToTrashOrAsAdministrator(nativePath).location.has_value();
        }).result();
    }
    // Encodes the name to the bytes used on disk; a name that is not valid UTF-8 has to go through
    // the other overload.
    static bool recycle(const QString& path) { return recycle(QFile::encodeName(path)); }

    QString log()
    {
        // The log has to be flushed before the file is read, or lines still waiting to be written
        // would look missing.
        AppLogger::shared().flush();
        return QString::fromUtf8(TestFiles::read(AppLogger::shared().logPath()));
    }
};

} // namespace

// Nothing is refused here, so the item arrives under its own name and the executor records no
// call, although the item lies in the system Library.
TEST_F(RecycleTest, WhatTheTrashTakesNeedsNoAdministrator)
{
    const QString item = mac.file(QStringLiteral("/Library/LaunchAgents/pl.example.plist"), "p");
    EXPECT_TRUE(recycle(item));
    EXPECT_FALSE(QFileInfo::exists(item));
    EXPECT_TRUE(QFileInfo::exists(homeTrash() + QStringLiteral("/pl.example.plist")));
    EXPECT_TRUE(executor->calls().isEmpty());
}

// With the ordinary Trash refusing everything, an item outside the places entitled to the fallback
// stays where it is and the refusal is logged with its reason.
TEST_F(RecycleTest, OnlySystemApplicationsAndLibraryGetTheFallback)
{
    trash->refuseAll = true;
    // A path without a leading slash is created in the fake home, one with a slash under the fake
    // system root. This item is therefore in the user's own Library, not the system one.
    const QString own = mac.file(QStringLiteral("Library/Preferences/pl.example.plist"), "p");
    // Has a folder named Library in its path, but not at the root, so matching the name anywhere
    // in the path would wrongly let it through.
    const QString elsewhere = mac.file(QStringLiteral("/opt/Library/x.plist"), "x");
    for (const QString& item : { own, elsewhere }) {
        SCOPED_TRACE(item.toStdString());
        EXPECT_FALSE(recycle(item));
        EXPECT_TRUE(QFileInfo::exists(item));
        EXPECT_TRUE(log().contains(QStringLiteral("[Uninstaller] Trash failed: ") + item
            + QStringLiteral(": Operation not permitted")));
    }
    // A missing item fails without a prompt, even though its folder would qualify for the
    // fallback.
    EXPECT_FALSE(recycle(mac.system(QStringLiteral("/Library/missing.plist"))));
    EXPECT_TRUE(executor->calls().isEmpty());
}

TEST_F(RecycleTest, TheFallbackMovesIntoTheHomeTrashWithThePartsPrompt)
{
    trash->refuseAll = true;
    // Creating the inner file also creates the bundle folder, which is what gets moved; reading
    // that file in the Trash later shows that the contents came along.
    const QString app = mac.file(QStringLiteral("/Applications/Foo.app/Contents/Info.plist"), "i");
    const QString bundle = mac.system(QStringLiteral("/Applications/Foo.app"));

    EXPECT_TRUE(recycle(bundle));
    EXPECT_FALSE(QFileInfo::exists(bundle));
    EXPECT_EQ(TestFiles::read(homeTrash() + QStringLiteral("/Foo.app/Contents/Info.plist")), "i");
    // The Trash used by the fallback must end up open to its owner only.
    EXPECT_EQ(TestFiles::permissions(homeTrash()), 0700);
    ASSERT_EQ(executor->calls().size(), 1);
    // The prompt names the bundle by its last path component and uses the wording for a program.
    EXPECT_EQ(executor->calls()[0].prompt,
        QStringLiteral("Zorbelin chce przenieść „Foo.app” do Kosza. Ten program "
                       "zainstalowano z uprawnieniami administratora."));
    EXPECT_TRUE(
        log().contains(QStringLiteral("Trash (admin) ok: ") + bundle + QStringLiteral(" exit=0")));
}

TEST_F(RecycleTest, HostileNamesReachTheShellOnlyAsArguments)
{
    trash->refuseAll = true;
    // Each name would misbehave in its own way if it were pasted into the script or read as an
    // option: quotes end a string, dollar signs and backticks expand, a leading dash looks like a
    // switch, and a semicolon or newline starts another command.
    const QStringList names {
        QStringLiteral("it's \"quoted\".plist"),
        QStringLiteral("with space $HOME ${PATH} `touch pwned` $(touch pwned).plist"),
        QStringLiteral("-rf"),
        QStringLiteral("--help"),
        QStringLiteral("; touch pwned #"),
        QStringLiteral("new\nline.plist"),
        QStringLiteral("Zażółć gęślą.app"),
    };
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // The content is the name itself, so a file that landed under another item's name would be
        // noticed.
        const QString item
            = mac.file(QStringLiteral("/Library/LaunchDaemons/") + name, name.toUtf8());
        EXPECT_TRUE(recycle(item));
        EXPECT_FALSE(QFileInfo::exists(item));
        EXPECT_EQ(TestFiles::read(homeTrash() + u'/' + name), name.toUtf8());
    }
    // As many entries as names means that nothing was overwritten and nothing extra was created;
    // hidden entries are counted too.
    EXPECT_EQ(
        QDir(homeTrash()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(),
        names.size());
    // A touch that did run would leave its file in the script's working folder, so both the home
    // folder and the test's own current folder are checked.
    EXPECT_FALSE(QFileInfo::exists(mac.inHome(QStringLiteral("pwned"))));
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("pwned"))));
}

TEST_F(RecycleTest, TheResolvedPathDecidesAndIsTheOneMoved)
{
    trash->refuseAll = true;
    const QString daemons = mac.folder(QStringLiteral("/Library/LaunchDaemons"));
    const QString documents = mac.folder(QStringLiteral("Documents"));
    mac.symlink(QStringLiteral("Shortcut"), daemons);
    mac.symlink(QStringLiteral("/Library/LaunchDaemons/Sneaky"), documents);
    // Pairs the path as given with the place it leads to; the file is created, looked for and
    // named in the Trash by the real path.
    struct Case {
        QString item;
        QString real;
        bool recycled;
    };
    // From /Library/LaunchDaemons two steps up is the root, so
    // "/../../Users/tester/Documents/c.txt" ends in the home folder. From the home folder two
    // steps up is the root as well, so the first case ends in the system Library.
    const Case cases[] = {
        // ".." and a link in a parent folder that lead into the system Library.
        { mac.inHome("../../Library/LaunchDaemons/a.plist"), daemons + "/a.plist", true },
        { mac.inHome("Shortcut/b.plist"), daemons + "/b.plist", true },
        // Paths that only look like the system Library but lie in the home folder.
        { daemons + "/../../Users/tester/Documents/c.txt", documents + "/c.txt", false },
        { daemons + "/Sneaky/d.txt", documents + "/d.txt", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.toStdString());
        TestFiles::write(c.real, "dane");
        EXPECT_EQ(recycle(c.item), c.recycled);
        EXPECT_EQ(QFileInfo::exists(c.real), !c.recycled);
        // The content is not empty, so an empty read tells an item that did not arrive from one
        // that did.
        EXPECT_EQ(TestFiles::read(homeTrash() + u'/' + QFileInfo(c.real).fileName()),
            c.recycled ? QByteArray("dane") : QByteArray());
    }
    // The links themselves are left where they were.
    EXPECT_TRUE(QFileInfo(mac.inHome("Shortcut")).isSymLink());
    EXPECT_TRUE(QFileInfo(daemons + "/Sneaky").isSymLink());
    // Two of the four cases resolve into the system Library, and only those two may raise a
    // prompt.
    EXPECT_EQ(executor->calls().size(), 2);
}

TEST_F(RecycleTest, ANameTakenInTheTrashGetsATimestampAndNothingIsReplaced)
{
    trash->refuseAll = true;
    mac.file(QStringLiteral(".Trash/Foo.plist"), "earlier");
    const QString item = mac.file(QStringLiteral("/Library/Foo.plist"), "later");

    EXPECT_TRUE(recycle(item));
    EXPECT_EQ(TestFiles::read(homeTrash() + QStringLiteral("/Foo.plist")), "earlier");
    const QStringList names = QDir(homeTrash()).entryList(QDir::Files);
    ASSERT_EQ(names.size(), 2);
    // The plain name has no capital Z, so the filter picks the stamped one. If there is none,
    // value(0) gives an empty string and the match below fails instead of reading out of range.
    const QString stamped = names.filter(QStringLiteral("Z")).value(0);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral(R"(^Foo \d{4}-\d\d-\d\dT\d\d-\d\d-\d\dZ\.plist$)"))
            .match(stamped)
            .hasMatch())
        << stamped.toStdString();
    EXPECT_EQ(TestFiles::read(homeTrash() + u'/' + stamped), "later");
}

// A run writes down where each item went: the administrator's move answers with the name
// the script took in the Trash, a stamped one too, and a refused prompt with the refusal.
TEST_F(RecycleTest, TheFallbackAnswersWhereTheItemLiesInTheTrash)
{
    trash->refuseAll = true;
    mac.file(QStringLiteral(".Trash/Foo.plist"), "earlier");
    const QString item = mac.file(QStringLiteral("/Library/Foo.plist"), "later");
    const Platform::TrashResult moved
        = FileOperations::moveToTrashOrAsAdministrator(QFile::encodeName(item));
    ASSERT_TRUE(moved.location);
    // The answer has links in the folder's path resolved, so it is compared with the canonical
    // path of the Trash.
    EXPECT_EQ(QFileInfo(*moved.location).path(), QFileInfo(homeTrash()).canonicalFilePath());
    EXPECT_NE(QFileInfo(*moved.location).fileName(), QStringLiteral("Foo.plist"));
    EXPECT_EQ(TestFiles::read(*moved.location), "later");
    // Both forms of the location must name the same file: one as text, one as the bytes on disk.
    EXPECT_EQ(moved.nativeLocation, QFile::encodeName(*moved.location));

    executor->mode = FakePrivilegedExecutor::Mode::Cancel;
    const QString kept = mac.file(QStringLiteral("/Library/Bar.plist"), "kept");
    const Platform::TrashResult refused
        = FileOperations::moveToTrashOrAsAdministrator(QFile::encodeName(kept));
    EXPECT_FALSE(refused.location);
    // After a cancelled prompt the caller gets the error of the ordinary Trash, the same text the
    // log shows for a plain refusal.
    EXPECT_EQ(refused.error, QStringLiteral("Operation not permitted"));
    EXPECT_EQ(TestFiles::read(kept), "kept");
}

// Goes through the unfit folders supplied by the helper, putting each in place of the home Trash.
// The fallback must refuse before the prompt, leaving the item, the Trash and the other folder as
// they were.
TEST_F(RecycleTest, TheFallbackNeverUsesATrashThatIsALinkForeignOrOpen)
{
    trash->refuseAll = true;
    // Numbers the folders of each case, so that a log line or a file from an earlier case cannot
    // satisfy a later check.
    int run = 0;
    for (const UnfitFolders::Case& unfit : UnfitFolders::cases()) {
        SCOPED_TRACE(unfit.what);
        const QString elsewhere = mac.system(QStringLiteral("/Library/LaunchDaemons%1").arg(++run));
        ::unlink(QFile::encodeName(homeTrash()).constData());
        // The unlink above removes a link and fails on a real folder, which is deleted here.
        // Without that order a link would be followed and the folder behind it emptied.
        QDir(homeTrash()).removeRecursively();
        // Making the folder may fail for want of root rights; that is accepted only when the test
        // does not run as root, and the case is then skipped.
        if (!unfit.make(homeTrash(), elsewhere)) {
            ASSERT_NE(::getuid(), 0u) << "only another user's folder may need root";
            continue;
        }
        const QString item
            = mac.file(QStringLiteral("/Library/Run%1/pl.example.plist").arg(run), "p");

        EXPECT_FALSE(recycle(item));
        EXPECT_EQ(TestFiles::read(item), "p");
        EXPECT_EQ(UnfitFolders::contents(homeTrash()), QStringList());
        EXPECT_EQ(UnfitFolders::contents(elsewhere), QStringList());
        EXPECT_TRUE(log().contains(QStringLiteral("Trash (admin) failed: ") + item));
    }
    EXPECT_TRUE(executor->calls().isEmpty());
}

// Each case changes the disk after the script's arguments are settled but before the script runs,
// so checks made ahead of the prompt are not enough to pass.
TEST_F(RecycleTest, WhatChangesWhileThePromptIsUpIsNeverMovedOrGivenAway)
{
    trash->refuseAll = true;
    const bool root = ::getuid() == 0;
    // Only root can give a file to someone else. Otherwise the file keeps the current user, for
    // whom the chown succeeds, and the owner check below compares with that same user.
    const uid_t stranger = root ? 65534 : ::getuid();
    struct Case {
        const char* what;
        // Done while the prompt is up, with the item's folder.
        std::function<void(const QString& folder)> meanwhile;
        // True only where the change leaves a way to finish: a planted file takes the plain name,
        // so the item goes under a stamped one. A swapped folder must stop the move.
        bool moved;
    };
    const Case cases[] = {
        { "a file of another user planted at the item's name in the Trash",
            [&](const QString&) {
                const QString planted = mac.file(QStringLiteral(".Trash/Foo.plist"), "planted");
                ASSERT_EQ(::chown(QFile::encodeName(planted).constData(), stranger, stranger), 0);
            },
            true },
        { "the Trash swapped for a link to a system folder",
            [&](const QString&) {
                QDir().rename(homeTrash(), homeTrash() + QStringLiteral(".moved"));
                ASSERT_TRUE(
                    QFile::link(mac.folder(QStringLiteral("/Library/LaunchAgents")), homeTrash()));
            },
            false },
        { "the item's folder swapped for a link to another folder",
            [&](const QString& folder) {
                mac.file(QStringLiteral("/Library/Other/Foo.plist"), "other");
                QDir().rename(folder, folder + QStringLiteral(".moved"));
                ASSERT_TRUE(QFile::link(mac.system(QStringLiteral("/Library/Other")), folder));
            },
            false },
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case created or swapped, links first, so that the later checks
        // for empty folders start from nothing.
        for (const QString& made : { homeTrash(), mac.system(QStringLiteral("/Library/Other")),
                 mac.system(QStringLiteral("/Library/LaunchAgents")) }) {
            ::unlink(QFile::encodeName(made).constData());
            QDir(made).removeRecursively();
        }
        const QString folder = mac.folder(QStringLiteral("/Library/Vendor%1").arg(++run));
        // mac.file() wants a path relative to the fake root, so the root's prefix is cut from the
        // absolute folder path again.
        const QString item
            = mac.file(folder.mid(mac.root().size()) + QStringLiteral("/Foo.plist"), "item");
        mac.folder(QStringLiteral(".Trash"));
        // The callback refers to the loop's variables, so it is cleared right after the move and
        // before they go out of scope.
        executor->whilePrompting = [&] { c.meanwhile(folder); };

        EXPECT_EQ(recycle(item), c.moved);
        executor->whilePrompting = {};
        // Once the folder has been swapped for a link, the item lies under the renamed folder;
        // looking through the link would find the other file instead.
        const QString kept
            = QFileInfo(folder).isSymLink() ? folder + QStringLiteral(".moved/Foo.plist") : item;
        EXPECT_EQ(TestFiles::read(kept), c.moved ? QByteArray() : QByteArray("item"));
        // Nothing but the item itself ever reaches the Trash or changes hands.
        const QString realTrash = QFileInfo(homeTrash()).isSymLink()
            ? homeTrash() + QStringLiteral(".moved")
            : homeTrash();
        QStringList names = UnfitFolders::contents(realTrash);
        if (QFileInfo::exists(realTrash + QStringLiteral("/Foo.plist"))) {
            struct stat planted {
            };
            // lstat looks at the entry itself without following a link, so the owner read here is
            // that of what really lies in the Trash.
            ASSERT_EQ(
                ::lstat(QFile::encodeName(realTrash + QStringLiteral("/Foo.plist")).constData(),
                    &planted),
                0);
            EXPECT_EQ(planted.st_uid, stranger) << "the planted file keeps its owner";
            EXPECT_EQ(TestFiles::read(realTrash + QStringLiteral("/Foo.plist")), "planted");
            names.removeOne(QStringLiteral("Foo.plist"));
        }
        // The planted file has been taken off the list, so one stamped entry remains after a
        // successful move and none after a refused one.
        EXPECT_EQ(names.size(), c.moved ? 1 : 0) << names.join(u' ').toStdString();
        for (const QString& name : names) {
            EXPECT_TRUE(name.startsWith(QStringLiteral("Foo ")));
            EXPECT_EQ(TestFiles::read(realTrash + u'/' + name), "item");
        }
        EXPECT_EQ(UnfitFolders::contents(mac.system(QStringLiteral("/Library/LaunchAgents"))),
            QStringList());
        // The other folder exists only in the case that creates it; there its file must be
        // untouched, and elsewhere both sides are empty.
        EXPECT_EQ(TestFiles::read(mac.system(QStringLiteral("/Library/Other/Foo.plist"))),
            QFileInfo::exists(mac.system(QStringLiteral("/Library/Other"))) ? QByteArray("other")
                                                                            : QByteArray());
        ::unlink(QFile::encodeName(homeTrash()).constData());
        QDir(homeTrash() + QStringLiteral(".moved")).removeRecursively();
    }
}

TEST_F(RecycleTest, ALongNameTakenInTheTrashIsShortenedToFitAndReachesTheTrash)
{
    trash->refuseAll = true;
    // 247 bytes: one byte, then two-byte letters, so a plain cut would split a letter.
    const QChar z(0x17C);
    // The size is 1 + 120 × 2 + 6 = 247 bytes. It fits as it is, but a time stamp of 21 bytes with
    // its space would make 268, past the limit of 255.
    const QString name = QStringLiteral("a") + QString(120, z) + QStringLiteral(".plist");
    ASSERT_EQ(name.toUtf8().size(), 247);
    mac.file(QStringLiteral(".Trash/") + name, "earlier");
    const QString item = mac.file(QStringLiteral("/Library/") + name, "later");

    EXPECT_TRUE(recycle(item));
    EXPECT_FALSE(QFileInfo::exists(item));
    // Nothing is left half-way in a folder of the script's own.
    QStringList names = UnfitFolders::contents(homeTrash());
    // The earlier file is taken off the list first, so the single entry left has to be the item
    // under its new name.
    ASSERT_TRUE(names.removeOne(name)) << names.join(u' ').toStdString();
    ASSERT_EQ(names.size(), 1) << names.join(u' ').toStdString();
    const QString stamped = names[0];
    // With 21 bytes of stamp and 6 of extension, 228 are left for the stem. The "a" and 113
    // letters take 227; one more letter would make 229, so the whole name comes to 254 bytes.
    EXPECT_LE(QFile::encodeName(stamped).size(), NAME_MAX);
    // The stem gives way up to a whole letter; the time and the extension stay whole.
    EXPECT_TRUE(QRegularExpression(
        QStringLiteral("^a%1 \\d{4}-\\d\\d-\\d\\dT\\d\\d-\\d\\d-\\d\\dZ\\.plist$")
            .arg(QString(113, z)))
                    .match(stamped)
                    .hasMatch())
        << stamped.toStdString();
    EXPECT_EQ(TestFiles::read(homeTrash() + u'/' + stamped), "later");
    EXPECT_EQ(TestFiles::read(homeTrash() + u'/' + name), "earlier");
    EXPECT_TRUE(
        log().contains(QStringLiteral("Trash (admin) ok: ") + item + QStringLiteral(" exit=0")));
}

namespace
{

// The system's tools, but a mv of the test's own in front of the real one.
class ToolsWithOwnMv : public Platform::LinuxToolPaths
{
public:
    // The path handed out in place of /bin/mv; it has to be set before the tools are used.
    QString mv;
    std::optional<QString> tool(const QString& macPath) const override
    {
        // Only this one tool is replaced; other lookups go on to the base class, so the rest of
        // the script runs with the usual tools.
        return macPath == QStringLiteral("/bin/mv") ? std::optional(mv)
                                                    : LinuxToolPaths::tool(macPath);
    }
};

} // namespace

TEST_F(RecycleTest, WhenNoNameInTheTrashTakesTheItemTheMoveFailsAndTheItemIsInItsPlace)
{
    trash->refuseAll = true;
    // Looked up before the seam is installed, because the wrapper has to end by running the real
    // mv and not itself.
    const QString realMv = Platform::LinuxToolPaths().tool(QStringLiteral("/bin/mv")).value();
    // Another program takes each name in the Trash just before the script tries it.
    const QString racingMv = mac.file(QStringLiteral("/opt/bin/mv"),
        QStringLiteral("#!/bin/sh\n"
                       "[ \"$1\" = -n ] && case \"$5\" in /dev/fd/4/*) : > \"$5\" ;; esac\n"
                       "exec '%1' \"$@\"\n")
            .arg(realMv)
            .toUtf8());
    ASSERT_EQ(::chmod(QFile::encodeName(racingMv).constData(), 0755), 0);
    auto racingTools = std::make_shared<ToolsWithOwnMv>();
    racingTools->mv = racingMv;
    struct Case {
        const char* what;
        std::function<void()> meanwhile;
        std::shared_ptr<Platform::ToolPaths> tools;
        int exitCode;
    };
    // The exit codes tell the two failures apart: 9 when the names were already taken before the
    // script started, 8 when each was lost at the moment of trying.
    const Case cases[] = {
        { "every name taken while the prompt is up",
            [&] {
                // The names the script was given: everything after the owner.
                const QStringList arguments = executor->calls().last().arguments;
                for (const QString& taken : arguments.mid(7))
                    TestFiles::write(homeTrash() + u'/' + taken, "planted");
            },
            std::make_shared<Platform::LinuxToolPaths>(), 9 },
        { "each name taken just before it is tried", {}, racingTools, 8 },
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(homeTrash()).removeRecursively();
        mac.folder(QStringLiteral(".Trash"));
        const QString item
            = mac.file(QStringLiteral("/Library/Run%1/Foo.plist").arg(++run), "item");
        // The state of the item before the move, kept for comparing its inode afterwards.
        struct stat before {
        };
        ASSERT_EQ(::lstat(QFile::encodeName(item).constData(), &before), 0);
        // Lives for one pass of the loop, so each case runs with its own tools and the previous
        // ones come back afterwards.
        ScopedSeam<Platform::ToolPaths> toolSeam { c.tools };
        executor->whilePrompting = c.meanwhile;

        EXPECT_FALSE(recycle(item));
        executor->whilePrompting = {};
        EXPECT_EQ(TestFiles::read(item), "item");
        struct stat after {
        };
        ASSERT_EQ(::lstat(QFile::encodeName(item).constData(), &after), 0);
        // Equal content could also come from a copy put back; the same inode shows that it is
        // still the original file.
        EXPECT_EQ(after.st_ino, before.st_ino);
        for (const QString& name : UnfitFolders::contents(homeTrash())) {
            // A name starting with a dot would be a working folder left behind, and an entry with
            // the item's content a second copy of it.
            EXPECT_FALSE(name.startsWith(u'.')) << name.toStdString();
            EXPECT_NE(TestFiles::read(homeTrash() + u'/' + name), "item") << name.toStdString();
        }
        EXPECT_TRUE(log().contains(QStringLiteral("Trash (admin) failed: ") + item
            + QStringLiteral(" exit=%1\n").arg(c.exitCode)));
    }
}

TEST(TimestampedTrashName, PutsTheTimeBeforeTheExtensionAndAlwaysADot)
{
    // Warsaw is one hour ahead of UTC on this date, so 10:26:53 has to appear as 09-26-53Z.
    const QDateTime at(QDate(2025, 3, 14), QTime(10, 26, 53), QTimeZone("Europe/Warsaw"));
    struct Case {
        const char* name;
        int number;
        const char* expected;
    };
    // Only the last dot starts an extension, and a leading dot does not, so ".hidden" is all stem.
    // Without an extension the name still ends in a dot. The number is left out for 1 and follows
    // the time from 2 on.
    const Case cases[] = {
        { "Foo.plist", 1, "Foo 2025-03-14T09-26-53Z.plist" },
        { "Foo.plist", 2, "Foo 2025-03-14T09-26-53Z 2.plist" },
        { "Foo.app", 3, "Foo 2025-03-14T09-26-53Z 3.app" },
        { "README", 1, "README 2025-03-14T09-26-53Z." },
        { ".hidden", 1, ".hidden 2025-03-14T09-26-53Z." },
        { "archive.tar.gz", 1, "archive.tar 2025-03-14T09-26-53Z.gz" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileOperations::timestampedTrashName(QString::fromUtf8(c.name), at, c.number),
            QString::fromUtf8(c.expected));
    // Near the limit the stem gives way, by whole letters; the time and the extension stay.
    const QChar z(0x17C);
    // The number 2 adds two bytes to the stamp, leaving 255 - 23 - 6 = 226 for the stem: "a" and
    // 112 letters take 225. In the check after this one the extension alone has 241 bytes, which
    // with a stamp of 21 passes 255, so the result is empty.
    EXPECT_EQ(FileOperations::timestampedTrashName(
                  QStringLiteral("a") + QString(120, z) + QStringLiteral(".plist"), at, 2),
        QStringLiteral("a") + QString(112, z) + QStringLiteral(" 2025-03-14T09-26-53Z 2.plist"));
    // An extension that leaves no room for a stem gives no name at all.
    EXPECT_EQ(
        FileOperations::timestampedTrashName(QStringLiteral("x.") + QString(240, u'e'), at, 1),
        QString());
}

TEST_F(RecycleTest, TheResultLineShowsPercentSignsOfTheNameAsTheyAre)
{
    trash->refuseAll = true;
    executor->mode = FakePrivilegedExecutor::Mode::Refuse;
    // These names contain what QString::arg() takes for place markers. If the line were filled in
    // by successive arg() calls, the exit code could land inside the name.
    for (const QString& name : { QStringLiteral("raport %1.plist"),
             QStringLiteral("raport %3.plist"), QStringLiteral("%2%1 100%.plist") }) {
        const QString item = mac.file(QStringLiteral("/Library/") + name, "r");
        EXPECT_FALSE(recycle(item));
        // The expected line is joined with +, so the name's percent signs stay literal here too;
        // the newline pins the end of the line.
        EXPECT_TRUE(log().contains(
            QStringLiteral("Trash (admin) failed: ") + item + QStringLiteral(" exit=127\n")))
            << name.toStdString();
    }
}

TEST_F(RecycleTest, ADismissedPromptMovesNothingAndLogsNoResult)
{
    trash->refuseAll = true;
    executor->mode = FakePrivilegedExecutor::Mode::Cancel;
    const QString item = mac.file(QStringLiteral("/Library/Bar.plist"), "b");
    EXPECT_FALSE(recycle(item));
    EXPECT_TRUE(QFileInfo::exists(item));
    EXPECT_EQ(executor->calls().size(), 1);
    // Looks for the part that success and failure lines have in common, so neither kind may have
    // been written for this item.
    EXPECT_FALSE(log().contains(QStringLiteral(": ") + item + QStringLiteral(" exit=")));

    // A refusal, unlike a dismissal, does count as a result: the same item, still in place, now
    // gets a failure line with exit code 127.
    executor->mode = FakePrivilegedExecutor::Mode::Refuse;
    EXPECT_FALSE(recycle(item));
    EXPECT_TRUE(log().contains(
        QStringLiteral("Trash (admin) failed: ") + item + QStringLiteral(" exit=127")));
}

TEST_F(RecycleTest, ATrashOthersMayReadIsMadePrivateUsedAndTheLogSaysSo)
{
    const QString made = QStringLiteral("the Trash folder was readable by other users (mode 0755), "
                                        "made private: ")
        + homeTrash();
    mac.folder(QStringLiteral(".Trash"));
    // Set explicitly, so that the mode does not depend on the umask or on how the folder was
    // created.
    ASSERT_EQ(::chmod(QFile::encodeName(homeTrash()).constData(), 0755), 0);
    const QString own = mac.file(QStringLiteral("Documents/a.txt"), "a");
    EXPECT_EQ(FileOperations::moveToTrashReturningURL(own), homeTrash() + QStringLiteral("/a.txt"));
    EXPECT_EQ(TestFiles::permissions(homeTrash()), 0700);
    EXPECT_TRUE(log().contains(QStringLiteral("[trash] ") + made));

    // The administrator fallback finds the folder its own way, and mends it the same.
    trash->refuseAll = true;
    // The first move has already made the folder private, so it is opened again to give the
    // fallback something to mend.
    ASSERT_EQ(::chmod(QFile::encodeName(homeTrash()).constData(), 0755), 0);
    const QString system = mac.file(QStringLiteral("/Library/b.plist"), "b");
    EXPECT_TRUE(recycle(system));
    EXPECT_EQ(TestFiles::read(homeTrash() + QStringLiteral("/b.plist")), "b");
    EXPECT_EQ(TestFiles::permissions(homeTrash()), 0700);
    EXPECT_TRUE(log().contains(QStringLiteral("[Uninstaller] Trash (admin): ") + made));
}

TEST_F(RecycleTest, ANameThatIsNotUtf8MovesByItsBytesButNeverAsAdministrator)
{
    const QByteArray applications = QFile::encodeName(mac.system(QStringLiteral("/Applications")));
    QDir().mkpath(mac.system(QStringLiteral("/Applications")));
    // A lone 0xE9 or 0xEF byte followed by ASCII is not valid UTF-8, so these names cannot survive
    // a trip through QString. The bundles are therefore made with mkdir on raw bytes.
    const QByteArray moved = applications + "/Caf\xe9.app";
    const QByteArray refused = applications + "/Na\xefve.app";
    for (const QByteArray& bundle : { moved, refused })
        ASSERT_EQ(::mkdir(bundle.constData(), 0755), 0);
    // Only this bundle is refused, so the other one still shows the ordinary move working by
    // bytes.
    trash->refused.insert(QFile::decodeName(refused));
    // The name the script would be handed: an item of its own, which must stay.
    const QString decoyed
        = mac.file(QFile::decodeName(refused).mid(mac.root().size()) + "/Contents/x", "decoy");

    EXPECT_TRUE(recycle(moved));
    EXPECT_EQ(trash->nativeRequests().first(), moved);
    struct stat st {
    };
    // lstat is given the raw bytes; a check through the decoded name would look at a different
    // entry.
    EXPECT_NE(::lstat(moved.constData(), &st), 0);

    // The script would be handed another name than the one on disk.
    EXPECT_FALSE(recycle(refused));
    EXPECT_EQ(::lstat(refused.constData(), &st), 0);
    EXPECT_TRUE(executor->calls().isEmpty());
    EXPECT_EQ(TestFiles::read(decoyed), "decoy");
    EXPECT_TRUE(log().contains(QStringLiteral("Trash (admin) skipped, name not UTF-8: ")));
}
