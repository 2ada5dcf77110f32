/*
 * Runs the install engine on a made-up Mac file tree and checks what each outcome leaves on disk.
 * The payload's program says "new" and a copy installed beforehand usually says "old", so reading
 * a program back tells which copy ended up where. A recording Trash lets a test disturb the folder
 * just before the swap, and a probe lets it stop the engine at a chosen moment or rule out the
 * one-step exchange. Working copies have names that start with a dot, so many tests compare
 * complete folder listings, hidden entries included.
 */
#include "InstallEngine.h"

#include "Platform/BundleFacts.h"
#include "Platform/PropertyList.h"
#include "Platform/Seam.h"
#include "Platform/Trash.h"
#include "support/MacHomeBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <gtest/gtest.h>

#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using InstallEngine::Error;
using InstallEngine::Failure;
using InstallEngine::Installed;
using InstallEngine::Moment;
using Platform::PlistValue;

const QString kIdentifier = QStringLiteral("com.example.zorbelin-test");

// The default program name matches the file that bundle() writes under Contents/MacOS, so the
// property list and the program on disk agree.
PlistValue info(const QString& identifier, const QString& executable = QStringLiteral("Zorbelin"))
{
    return PlistValue::dictionary({ { "CFBundleIdentifier", PlistValue::string(identifier) },
        { "CFBundleExecutable", PlistValue::string(executable) } });
}

// The Trash as the engine sees it: records what it is asked to take, and may do something
// else at that moment (the engine's step just before the swap).
class RecordingTrash : public Platform::Trash
{
public:
    std::function<void()> meanwhile;
    QStringList requests;

    Platform::TrashResult moveItemToTrash(const QByteArray& nativePath) override
    {
        requests << QFile::decodeName(nativePath);
        if (meanwhile)
            meanwhile();
        // Reports failure and moves nothing. Installations are still expected to succeed with this
        // answer, and a copy under the older name stays where it was, which the listings after a
        // failed swap take into account.
        return { std::nullopt, QStringLiteral("not in this test") };
    }
};

// Gives each test a fresh file tree, a payload and a recording Trash. The order of the members
// matters, since they are initialised as declared: mac has to exist before applications asks it
// for a path, and trash before trashSeam puts it in place of the real one.
class InstallEngineTest : public ::testing::Test
{
protected:
    MacHomeBuilder mac;
    std::shared_ptr<RecordingTrash> trash = std::make_shared<RecordingTrash>();
    Platform::ScopedSeam<Platform::Trash> trashSeam { trash };
    QString applications = mac.system(QStringLiteral("/Applications"));
    QString payload;

    void SetUp() override
    {
        payload = bundle(QStringLiteral("/Volumes/Zorbelin/Installer.app/Contents/Resources/"
                                        "Payload/Zorbelin.app"),
            QByteArrayLiteral("new"));
    }

    // A bundle of the application whose program says `version`.
    QString bundle(
        const QString& where, const QByteArray& version, const QString& identifier = kIdentifier)
    {
        // The path returned here is the full one, below the root of the made-up tree. A place that
        // starts with a slash counts from that root, one without it from the home folder.
        const QString path = mac.appBundle(where, info(identifier));
        QFile program(path + QStringLiteral("/Contents/MacOS/Zorbelin"));
        EXPECT_TRUE(program.open(QIODevice::WriteOnly));
        program.write(version);
        program.close();
        // Adds up to mode 0750: read, write and execute (4+2+1) for the owner, read and execute
        // (4+1) for the group, nothing for others. The first installation test expects the copy to
        // have exactly this mode.
        program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
            | QFile::ReadGroup | QFile::ExeGroup);
        return path;
    }

    static QByteArray programOf(const QString& bundle)
    {
        QFile program(bundle + QStringLiteral("/Contents/MacOS/Zorbelin"));
        // A program that is missing or cannot be read gives an empty array, so a comparison with
        // "old" or "new" fails cleanly instead of stopping the test.
        return program.open(QIODevice::ReadOnly) ? program.readAll() : QByteArray();
    }

    static QStringList entries(const QString& folder)
    {
        // Hidden brings in the engine's working copies, whose names start with a dot. System
        // brings in links whose target is gone, which Qt would otherwise leave out. Sorting by
        // name lets tests compare the list with a fixed one.
        return QDir(folder).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    static InstallEngine::Validate accepting()
    {
        // An empty optional means the validation found no error, so both the payload and the
        // staging copy pass.
        return [](const QString&) { return std::optional<Error>(); };
    }

    InstallEngine::Result install(
        const InstallEngine::Validate& validate, const InstallEngine::Probe& probe = {})
    {
        return InstallEngine::install(payload, applications, kIdentifier, validate, probe);
    }

    // Runs an installation in a child of this test, holds it once it reaches `moment` and
    // ends it there with SIGKILL, as a user's kill or a power cut would. True when the
    // child was held at that moment and killed; false when it never got there.
    bool killedAt(Moment moment, bool refuseExchange = false)
    {
        // The pipe carries a single byte from child to parent, sent when the child reaches the
        // wanted moment. That byte is the proof that the kill came there and not earlier.
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
            return false;
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ready[0]);
            // Other moments return at once and let the installation go on. At the wanted one the
            // child reports and then sleeps for good, so it cannot take another step before the
            // kill arrives.
            const InstallEngine::Probe probe { [&](Moment now) {
                                                  if (now != moment)
                                                      return;
                                                  const char held = 'h';
                                                  (void)!::write(ready[1], &held, 1);
                                                  for (;;)
                                                      ::pause();
                                              },
                refuseExchange };
            // Reached only past the wanted moment's turn, when the installation ended without
            // being held. _exit then leaves without running destructors or exit handlers that
            // belong to the parent's test run.
            install(accepting(), probe);
            ::_exit(0);
        }
        ::close(ready[1]);
        // The parent has closed its own writing end, so if the child ends without reporting,
        // read() returns 0 instead of blocking, and got never becomes 1.
        char held = 0;
        ssize_t got = 0;
        if (child > 0) {
            // Far above any load: the child only copies a small bundle before it is held.
            pollfd waiting { ready[0], POLLIN, 0 };
            // If nothing comes within 60 seconds, got stays 0 and the result is false, but the
            // child is still killed and reaped below.
            if (::poll(&waiting, 1, 60000) == 1)
                got = ::read(ready[0], &held, 1);
            ::kill(child, SIGKILL);
        }
        ::close(ready[0]);
        // Waiting for the child also makes sure it no longer touches the folder when the test goes
        // on. A child that finished its installation exits normally, so WIFSIGNALED is false and
        // the helper reports that the kill did not happen as planned.
        int status = 0;
        const bool reaped = child > 0 && ::waitpid(child, &status, 0) == child;
        return got == 1 && reaped && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // The installed application, whole: a bundle of the application whose program says
    // `version`.
    bool wholeApplication(const QByteArray& version) const
    {
        // Both parts must hold. The identifier shows that the property list is in place, the
        // program's content which version it belongs to; a half-made bundle fails at least one
        // when either file is missing.
        const QString app = applications + QStringLiteral("/Zorbelin.app");
        return Platform::bundleIdentifier(QFile::encodeName(app)) == kIdentifier
            && programOf(app) == version;
    }

    QStringList hidden() const
    {
        return entries(applications).filter(QRegularExpression(QStringLiteral("^\\.")));
    }

    static QString runName(const char* prefix)
    {
        // Each call makes a new name, so two leftovers with the same prefix can lie side by side.
        return QString::fromLatin1(prefix)
            + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".app");
    }
};

} // namespace

TEST_F(InstallEngineTest, ThePreferredFolderIsTheOneHoldingTheApplicationElseTheWritableSystemOne)
{
    const QString system = mac.system(QStringLiteral("/Applications"));
    const QString user = mac.inHome(QStringLiteral("Applications"));
    struct Case {
        const char* what;
        bool inSystem;
        bool inUser;
        bool danglingInUser;
        bool systemWritable;
        QString expected;
    };
    // A folder that already holds the application wins, the system one first: with a copy in both,
    // the system folder is chosen although it is not writable. Only when neither holds one does
    // writability decide. The last case shows that a dangling link counts as holding the name,
    // since the user's folder wins over a writable system one.
    const Case cases[] = {
        { "a first installation, the system folder writable", false, false, false, true, system },
        { "a first installation, the system folder closed", false, false, false, false, user },
        { "an update in the user's folder, the system one writable", false, true, false, true,
            user },
        { "the application in both folders", true, true, false, false, system },
        { "a link under the name whose target is gone", false, false, true, true, user },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both folders go before each case, so that a copy made for an earlier one cannot sway the
        // choice.
        QDir(system).removeRecursively();
        QDir(user).removeRecursively();
        if (c.inSystem)
            bundle(QStringLiteral("/Applications/Zorbelin.app"), "old");
        if (c.inUser)
            bundle(QStringLiteral("Applications/Zorbelin.app"), "old");
        if (c.danglingInUser)
            mac.symlink(QStringLiteral("Applications/Zorbelin.app"), QStringLiteral("/nowhere"));
        QStringList asked;
        const auto writable = [&](const QString& folder) {
            asked << folder;
            return c.systemWritable;
        };
        EXPECT_EQ(InstallEngine::preferredDirectory(system, user, writable), c.expected);
        // Nothing is made or changed while choosing.
        EXPECT_EQ(QFileInfo::exists(user), c.inUser || c.danglingInUser);
    }
}

TEST_F(InstallEngineTest, AFirstInstallationMakesTheFolderAndCopiesTheBundleAsItIs)
{
    // Links stay links, modes stay, and a name that is no UTF-8 is copied by its bytes.
    mac.symlink(payload.mid(mac.root().size()) + QStringLiteral("/Contents/Frameworks/Current"),
        QStringLiteral("A"));
    // The byte e9 followed by a full stop is not valid UTF-8. The name is kept as raw bytes and
    // opened with the system call, because a detour through QString could change it.
    const QByteArray oddName = QFile::encodeName(payload) + "/Contents/Resources/caf\xe9.txt";
    QDir().mkpath(payload + QStringLiteral("/Contents/Resources"));
    const int odd = ::open(oddName.constData(), O_WRONLY | O_CREAT | O_EXCL, 0640);
    ASSERT_GE(odd, 0);
    ::close(odd);

    const QString user = mac.inHome(QStringLiteral("Applications"));
    const auto result = InstallEngine::install(payload, user, kIdentifier, accepting());
    ASSERT_TRUE(std::holds_alternative<Installed>(result));
    const Installed& installed = std::get<Installed>(result);
    const QString app = user + QStringLiteral("/Zorbelin.app");
    // Nothing was replaced, so there is no backup to hand back.
    EXPECT_EQ(installed, (Installed { app, std::nullopt }));
    EXPECT_EQ(entries(user), QStringList { QStringLiteral("Zorbelin.app") });
    EXPECT_EQ(programOf(app), "new");
    struct stat facts {
    };
    ASSERT_EQ(::stat(QFile::encodeName(app + "/Contents/MacOS/Zorbelin").constData(), &facts), 0);
    EXPECT_EQ(facts.st_mode & 07777, 0750u);
    // The link's text is just "A", which resolves next to the link itself. The copy's link
    // therefore points into the copy; a link rewritten to the payload's full path would give a
    // different target. That A does not exist makes no difference.
    EXPECT_EQ(QFileInfo(app + "/Contents/Frameworks/Current").symLinkTarget(),
        app + "/Contents/Frameworks/A");
    EXPECT_TRUE(QFileInfo(app + "/Contents/Frameworks/Current").isSymLink());
    const QByteArray copiedOdd = QFile::encodeName(app) + "/Contents/Resources/caf\xe9.txt";
    ASSERT_EQ(::lstat(copiedOdd.constData(), &facts), 0);
    EXPECT_EQ(facts.st_mode & 07777, 0640u);
}

TEST_F(InstallEngineTest, AnUpdateSwapsTheCopyInAndHandsBackTheReplacedOne)
{
    const QString installed = bundle(QStringLiteral("/Applications/Zorbelin.app"), "old");
    const QString older = bundle(QStringLiteral("/Applications/Orvelune.app"), "older");
    const auto first = install(accepting());
    ASSERT_TRUE(std::holds_alternative<Installed>(first));
    const auto& result = std::get<Installed>(first);
    EXPECT_EQ(result.app, installed);
    ASSERT_TRUE(result.backup);
    EXPECT_TRUE(QFileInfo(*result.backup).fileName().startsWith(".Zorbelin-previous-"));
    EXPECT_EQ(programOf(result.app), "new");
    EXPECT_EQ(programOf(*result.backup), "old");
    // The copy under the older name was handed to the Trash; no staging copy is left.
    EXPECT_EQ(trash->requests, QStringList { older });
    for (const QString& name : entries(applications))
        EXPECT_FALSE(name.startsWith(".Zorbelin-install-")) << name.toStdString();

    // The next run deletes the copy the first one replaced, and names its own anew.
    const auto second = install(accepting());
    ASSERT_TRUE(std::holds_alternative<Installed>(second));
    EXPECT_FALSE(QFileInfo::exists(*result.backup));
    EXPECT_NE(std::get<Installed>(second).backup, result.backup);
    // What the second run replaced is the copy the first one installed, so its backup says "new",
    // not "old".
    EXPECT_EQ(programOf(*std::get<Installed>(second).backup), "new");
}

TEST_F(InstallEngineTest, SomethingElseUnderTheApplicationsNameIsRefusedBeforeAnythingIsTouched)
{
    const QString elsewhere = bundle(QStringLiteral("/Users/tester/Real/Zorbelin.app"), "old");
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        { "a link to a real copy", [&] { mac.symlink("/Applications/Zorbelin.app", elsewhere); } },
        { "a link whose target is gone",
            [&] { mac.symlink("/Applications/Zorbelin.app", "/nowhere"); } },
        { "a plain file", [&] { mac.file("/Applications/Zorbelin.app", "x"); } },
        { "a folder that is no bundle", [&] { mac.folder("/Applications/Zorbelin.app"); } },
        { "another program of that name",
            [&] { bundle("/Applications/Zorbelin.app", "other", "com.example.other"); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(applications).removeRecursively();
        c.make();
        mac.folder(QStringLiteral("/Applications/.Zorbelin-previous-OLD.app/Contents"));
        // An abandoned copy that a successful run would delete. Finding it in the listing
        // afterwards shows that the refusal comes before any cleaning up.
        bundle(QStringLiteral("/Applications/.Zorbelin-previous-OLD.app"), "abandoned");
        const QStringList before = entries(applications);
        EXPECT_EQ(
            install(accepting()), InstallEngine::Result(Error::of(Failure::unsafeDestination)));
        EXPECT_EQ(entries(applications), before);
        // In the first case the application's name is a link to this copy, so this also checks
        // that the engine did not reach through the link.
        EXPECT_EQ(programOf(elsewhere), "old");
    }
}

TEST_F(InstallEngineTest, ARefusedPayloadOrStagingCopyLeavesTheInstalledApplicationAlone)
{
    const Error invalid = Error::of(Failure::invalidPayload);
    // The payload itself: not even the folder is made.
    const QString user = mac.inHome(QStringLiteral("Applications"));
    // The validator refuses whatever it is given, so the run ends at its first call, which is for
    // the payload itself.
    EXPECT_EQ(InstallEngine::install(payload, user, kIdentifier,
                  [&](const QString&) { return std::optional(invalid); }),
        InstallEngine::Result(invalid));
    EXPECT_FALSE(QFileInfo::exists(user));

    // The staging copy: removed, and the installed copy stays as it was.
    const QString installed = bundle(QStringLiteral("/Applications/Zorbelin.app"), "old");
    QStringList validated;
    // Accepts the payload and refuses every other path, which moves the refusal to the staging
    // copy. The list then holds two entries: the payload first, the copy second.
    const auto result = install([&](const QString& bundle) {
        validated << bundle;
        return bundle == payload ? std::nullopt : std::optional(invalid);
    });
    EXPECT_EQ(result, InstallEngine::Result(invalid));
    ASSERT_EQ(validated.size(), 2);
    EXPECT_TRUE(QFileInfo(validated.at(1)).fileName().startsWith(".Zorbelin-install-"));
    EXPECT_EQ(entries(applications), QStringList { QStringLiteral("Zorbelin.app") });
    EXPECT_EQ(programOf(installed), "old");
    EXPECT_TRUE(trash->requests.isEmpty());
}

TEST_F(InstallEngineTest, APayloadThatCannotBeCopiedWholeFailsWithTheSystemsError)
{
    // A pipe in the payload is no part of a bundle: the copy stops, and what it made goes.
    const QByteArray pipe = QFile::encodeName(payload) + "/Contents/MacOS/pipe";
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    const QString installed = bundle(QStringLiteral("/Applications/Zorbelin.app"), "old");
    EXPECT_EQ(install(accepting()), InstallEngine::Result(Error::system(ENOTSUP)));
    EXPECT_EQ(entries(applications), QStringList { QStringLiteral("Zorbelin.app") });
    EXPECT_EQ(programOf(installed), "old");
    EXPECT_FALSE(Error::system(ENOTSUP).description().isEmpty());
}

TEST_F(InstallEngineTest, OnlyTheApplicationsAbandonedCopiesAreDeleted)
{
    // Of these six only the first may go. The second has another identifier, the third is a plain
    // file, the fourth is a link, the fifth carries the staging prefix and the sixth does not end
    // in ".app".
    bundle(QStringLiteral("/Applications/.Zorbelin-previous-1.app"), "abandoned");
    bundle(QStringLiteral("/Applications/.Zorbelin-previous-2.app"), "x", "com.example.other");
    mac.file(QStringLiteral("/Applications/.Zorbelin-previous-3.app"), "x");
    const QString kept = bundle(QStringLiteral("/Users/tester/Kept.app"), "kept");
    mac.symlink(QStringLiteral("/Applications/.Zorbelin-previous-4.app"), kept);
    bundle(QStringLiteral("/Applications/.Zorbelin-install-5.app"), "leftover");
    bundle(QStringLiteral("/Applications/.Zorbelin-previous-6.application"), "x");
    InstallEngine::usunPorzuconeKopie(applications, kIdentifier);
    EXPECT_EQ(entries(applications),
        (QStringList { ".Zorbelin-install-5.app", ".Zorbelin-previous-2.app",
            ".Zorbelin-previous-3.app", ".Zorbelin-previous-4.app",
            ".Zorbelin-previous-6.application" }));
    // The link was left alone, and so was the bundle it points to.
    EXPECT_EQ(programOf(kept), "kept");
}

TEST_F(InstallEngineTest, TheOlderNameGoesToTheTrashOnlyWhenItIsTheApplication)
{
    struct Case {
        const char* what;
        std::function<void()> make;
        bool trashed;
    };
    // Lies outside the applications folder, so it survives the clearing at the start of each round
    // and the link always has a real target.
    const QString real = bundle(QStringLiteral("/Users/tester/Real.app"), "old");
    const Case cases[] = {
        { "the application", [&] { bundle("/Applications/Orvelune.app", "older"); }, true },
        { "another program",
            [&] { bundle("/Applications/Orvelune.app", "x", "com.example.other"); }, false },
        { "a link to the application", [&] { mac.symlink("/Applications/Orvelune.app", real); },
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(applications).removeRecursively();
        // One recorder serves all rounds, so requests from the round before would spoil the count.
        trash->requests.clear();
        c.make();
        EXPECT_TRUE(std::holds_alternative<Installed>(install(accepting())));
        EXPECT_EQ(trash->requests.size(), c.trashed ? 1 : 0);
    }
}

TEST_F(InstallEngineTest, AFailedSwapBringsTheReplacedCopyBack)
{
    const QString installed = bundle(QStringLiteral("/Applications/Zorbelin.app"), "old");
    // This copy is needed for the test to work: handing it to the Trash is the step that runs the
    // hook below.
    bundle(QStringLiteral("/Applications/Orvelune.app"), "older");
    // Just before the swap the staging copy disappears: the swap fails, the restore works.
    trash->meanwhile = [&] {
        for (const QString& name : entries(applications)) {
            if (name.startsWith(".Zorbelin-install-"))
                QDir(applications + u'/' + name).removeRecursively();
        }
    };
    EXPECT_EQ(install(accepting()), InstallEngine::Result(Error::system(ENOENT)));
    EXPECT_EQ(programOf(installed), "old");
    // The older copy is still there because the recording Trash moves nothing. No staging or
    // replaced copy is left beside the two.
    EXPECT_EQ(entries(applications),
        (QStringList { QStringLiteral("Orvelune.app"), QStringLiteral("Zorbelin.app") }));
}

TEST_F(InstallEngineTest, ASwapAndARestoreThatBothFailLeaveTheReplacedCopyAside)
{
    // Only two moves leave a moment with the name free: a volume that cannot swap in one step.
    bundle(QStringLiteral("/Applications/Zorbelin.app"), "old");
    bundle(QStringLiteral("/Applications/Orvelune.app"), "older");
    // Something takes the application's name just before the swap: neither the new copy
    // nor the replaced one can go there, and nothing replaces what took it.
    trash->meanwhile = [&] { mac.file(QStringLiteral("/Applications/Zorbelin.app"), "squatter"); };
    // The probe has no callback here; its second field refuses the one-step exchange and so forces
    // the two moves. The error reported is EEXIST, from the name being taken.
    EXPECT_EQ(install(accepting(), { {}, true }), InstallEngine::Result(Error::system(EEXIST)));
    QStringList aside;
    for (const QString& name : entries(applications)) {
        EXPECT_FALSE(name.startsWith(".Zorbelin-install-")) << name.toStdString();
        if (name.startsWith(".Zorbelin-previous-"))
            aside << name;
    }
    // Exactly one replaced copy must remain, as it is now the only place where the old application
    // survives; first() below also relies on it.
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(programOf(applications + u'/' + aside.first()), "old");
    QFile squatter(applications + QStringLiteral("/Zorbelin.app"));
    ASSERT_TRUE(squatter.open(QIODevice::ReadOnly));
    EXPECT_EQ(squatter.readAll(), "squatter");
}

TEST_F(InstallEngineTest, AnInstallationKilledMidSwapLeavesTheNewApplicationWhole)
{
    bundle(QStringLiteral("/Applications/Zorbelin.app"), "old");
    // Here the one-step exchange is allowed, so at this moment the new copy already stands under
    // the application's name and a kill cannot leave the name empty.
    ASSERT_TRUE(killedAt(Moment::midSwap));
    EXPECT_TRUE(wholeApplication("new"));

    // The next run leaves nothing hidden but the copy it replaced.
    const auto next = install(accepting());
    ASSERT_TRUE(std::holds_alternative<Installed>(next));
    ASSERT_TRUE(std::get<Installed>(next).backup);
    // The killed run had already put "new" in place, so that is what this run replaces and hands
    // back.
    EXPECT_EQ(programOf(*std::get<Installed>(next).backup), "new");
    EXPECT_EQ(hidden(), QStringList { QFileInfo(*std::get<Installed>(next).backup).fileName() });
    EXPECT_TRUE(wholeApplication("new"));
}

TEST_F(InstallEngineTest, ARunAfterOneKilledBetweenItsMovesPutsTheReplacedCopyBackFirst)
{
    // A volume that cannot swap in one step: the first run is killed with the installed
    // copy aside. However the retry is killed then, the replaced copy is back, whole.
    for (const Moment retryKilled : { Moment::copying, Moment::copied }) {
        SCOPED_TRACE(int(retryKilled));
        QDir(applications).removeRecursively();
        bundle(QStringLiteral("/Applications/Zorbelin.app"), "old");
        ASSERT_TRUE(killedAt(Moment::midSwap, true));
        // Both moments come before the retry's own swap. If "old" is whole under its name after
        // this kill, the retry must have put it back before it began copying, not at its end.
        ASSERT_TRUE(killedAt(retryKilled, true));
        EXPECT_TRUE(wholeApplication("old"));

        // Runs without a probe, to show that two killed runs in a row leave nothing that blocks a
        // normal installation.
        const auto last = install(accepting());
        ASSERT_TRUE(std::holds_alternative<Installed>(last));
        EXPECT_TRUE(wholeApplication("new"));
        ASSERT_TRUE(std::get<Installed>(last).backup);
        EXPECT_EQ(
            hidden(), QStringList { QFileInfo(*std::get<Installed>(last).backup).fileName() });
    }
}

TEST_F(InstallEngineTest, CopiesLeftByEndedRunsGoOnlyOnceTheNewCopyIsInPlace)
{
    bundle(QStringLiteral("/Applications/Zorbelin.app"), "old");
    // Whole and partial: a staging copy cut short, a deletion cut short, what an older
    // version's deletion left of a replaced copy, and a whole replaced copy.
    const QString staging = runName(InstallEngine::kStagingPrefix);
    const QString removing = runName(InstallEngine::kRemovingPrefix);
    const QString partial = runName(InstallEngine::kPreviousPrefix);
    const QString previous = runName(InstallEngine::kPreviousPrefix);
    // Three of the four leftovers have no Info.plist, so no identifier can be read from them, yet
    // the last run is expected to delete them as well.
    mac.folder(QStringLiteral("/Applications/") + staging + QStringLiteral("/Contents/MacOS"));
    mac.file(QStringLiteral("/Applications/") + removing + QStringLiteral("/Contents/x"), "x");
    mac.folder(QStringLiteral("/Applications/") + partial + QStringLiteral("/Contents/MacOS"));
    bundle(QStringLiteral("/Applications/") + previous, "older");
    const QStringList left = hidden();
    // Makes sure all four leftovers are really there, since the comparisons below would mean
    // little with some of them missing.
    ASSERT_EQ(left.size(), 4);

    // A run that stops before the swap deletes none of them.
    const Error invalid = Error::of(Failure::invalidPayload);
    // Passes the payload but refuses the staging copy, so this run has made a copy of its own when
    // it stops. The unchanged listing shows that it removed that copy and nothing else.
    EXPECT_EQ(install([&](const QString& bundle) {
        return bundle == payload ? std::nullopt : std::optional(invalid);
    }),
        InstallEngine::Result(invalid));
    EXPECT_EQ(hidden(), left);
    EXPECT_EQ(programOf(applications + u'/' + previous), "older");

    // A run that gets its copy in place deletes them all.
    const auto result = install(accepting());
    ASSERT_TRUE(std::holds_alternative<Installed>(result));
    ASSERT_TRUE(std::get<Installed>(result).backup);
    // The one hidden entry left is the copy this run replaced; the whole older copy has gone along
    // with the partial ones.
    EXPECT_EQ(hidden(), QStringList { QFileInfo(*std::get<Installed>(result).backup).fileName() });
    EXPECT_TRUE(wholeApplication("new"));
}

TEST_F(InstallEngineTest, NamesOfOneFileWithinTheBundleStayNamesOfOneCopy)
{
    const QByteArray contents = QFile::encodeName(payload) + "/Contents";
    const QByteArray helper = contents + "/MacOS/helper";
    QDir().mkpath(QFile::decodeName(contents + "/Resources"));
    QFile made(QFile::decodeName(helper));
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.write(QByteArray(64 * 1024, 'h'));
    made.close();
    ASSERT_EQ(::link(helper.constData(), (contents + "/Resources/helper").constData()), 0);
    // A name outside the bundle is no part of it: inside, that file is a copy of its own.
    const QByteArray icon = contents + "/Resources/icon.icns";
    // The builder takes paths that start inside its own root, so the root's part is cut off the
    // full path first.
    mac.file(QFile::decodeName(icon).mid(mac.root().size()), "icon");
    ASSERT_EQ(::link(icon.constData(), QFile::encodeName(mac.inHome("icon")).constData()), 0);

    ASSERT_TRUE(std::holds_alternative<Installed>(install(accepting())));
    const QByteArray app = QFile::encodeName(applications) + "/Zorbelin.app/Contents";
    struct stat first {
    };
    struct stat second {
    };
    ASSERT_EQ(::lstat((app + "/MacOS/helper").constData(), &first), 0);
    ASSERT_EQ(::lstat((app + "/Resources/helper").constData(), &second), 0);
    // The same inode under both names means the data was copied once and linked. A link count of 2
    // adds that no further name, such as one in the payload, shares the file.
    EXPECT_EQ(first.st_ino, second.st_ino);
    EXPECT_EQ(first.st_nlink, 2u);
    EXPECT_EQ(first.st_size, 64 * 1024);
    struct stat copiedIcon {
    };
    struct stat outsideIcon {
    };
    ASSERT_EQ(::lstat((app + "/Resources/icon.icns").constData(), &copiedIcon), 0);
    ASSERT_EQ(::lstat(QFile::encodeName(mac.inHome("icon")).constData(), &outsideIcon), 0);
    // A different inode shows that the icon was really copied, not linked to the file outside. Its
    // link count is 1 although the payload's icon has two names, because only names within the
    // bundle are carried over.
    EXPECT_NE(copiedIcon.st_ino, outsideIcon.st_ino);
    EXPECT_EQ(copiedIcon.st_nlink, 1u);
}
