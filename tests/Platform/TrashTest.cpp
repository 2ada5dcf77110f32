/*
 * Moves files and folders with the Linux Trash inside a built Mac home, and checks where they
 * land, what is refused and what stays untouched. The fixture puts that home's paths in place, so
 * moves go to its .Trash; tests about volumes hand the Trash a function that names the mount
 * point, which lets a plain folder stand for a disk. Refusal tests first make a folder unfit, then
 * try the move and look at both the reported failure and the item. Some cases need root and are
 * skipped without it.
 */
#include "Platform/Trash.h"
#include "support/AsNobody.h"
#include "support/FakePaths.h"
#include "support/MacHomeBuilder.h"
#include "support/TestFiles.h"
#include "support/UnfitFolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <future>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using Platform::LinuxTrash;
using Platform::ScopedSeam;

namespace
{

// Uses lstat, so a link gives its own inode and not its target's. A path that cannot be read gives
// 0, which means two missing paths would compare equal.
ino_t inodeOf(const QString& path)
{
    struct stat info {
    };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

class TrashTest : public ::testing::Test
{
protected:
    MacHomeBuilder mac;
    // Declared after the home because it is initialised from it; members are also destroyed in
    // reverse, so the seam goes before the home does.
    ScopedSeam<Platform::Paths> paths { mac.paths() };
    QString trash() const { return mac.inHome(QStringLiteral(".Trash")); }
};

} // namespace

TEST_F(TrashTest, MovesByRenameIntoAPrivateHomeTrashAndSaysWhere)
{
    const QString folder = mac.folder(QStringLiteral("Documents/Projekt"));
    mac.file(QStringLiteral("Documents/Projekt/notes.txt"), "notatki");
    const ino_t before = inodeOf(folder);

    // The trailing slash is deliberate: the name in the Trash must still come out as Projekt, not
    // as an empty last part.
    const auto moved = LinuxTrash().moveToTrash(folder + QStringLiteral("/"));
    ASSERT_TRUE(moved.location) << moved.error.toStdString();
    EXPECT_EQ(*moved.location, trash() + QStringLiteral("/Projekt"));
    EXPECT_FALSE(QFileInfo::exists(folder));
    // The same inode: renamed, not copied and deleted.
    EXPECT_EQ(inodeOf(*moved.location), before);
    EXPECT_EQ(TestFiles::read(*moved.location + QStringLiteral("/notes.txt")), "notatki");
    // The test makes no .Trash itself, so this is the mode the move gave the folder.
    EXPECT_EQ(TestFiles::permissions(trash()), 0700);
}

TEST_F(TrashTest, ATakenNameGetsTheNextFreeNumberBeforeTheExtension)
{
    struct Case {
        QString name;
        QStringList alreadyInTrash;
        QString expected;
    };
    // The number goes before the last extension only, so archive.tar.gz becomes "archive.tar
    // 2.gz", and the leading dot of .hidden starts no extension. The third case has only "Report
    // 2.pdf" in the Trash, which leaves the plain name free. The last one is a link to nowhere: it
    // still takes the name, though a check that follows links would call it missing.
    const Case cases[] = {
        { "Report.pdf", { "Report.pdf" }, "Report 2.pdf" },
        { "Report.pdf", { "Report.pdf", "Report 2.pdf" }, "Report 3.pdf" },
        { "Report.pdf", { "Report 2.pdf" }, "Report.pdf" },
        { "archive.tar.gz", { "archive.tar.gz" }, "archive.tar 2.gz" },
        { ".hidden", { ".hidden" }, ".hidden 2" },
        { "README", { "README" }, "README 2" },
        { "dangling", { "dangling" }, "dangling 2" },
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QDir(trash()).removeRecursively();
        for (const QString& taken : c.alreadyInTrash) {
            if (taken == QStringLiteral("dangling"))
                mac.symlink(".Trash/" + taken, "/nonexistent/target");
            else
                mac.file(".Trash/" + taken, "old " + taken.toUtf8());
        }
        // Each round takes its item from a folder of its own, and its text "new" differs from the
        // "old" texts already in the Trash, so a replaced file would show below.
        const QString item = mac.file(QStringLiteral("Run%1/%2").arg(++run).arg(c.name), "new");

        const auto moved = LinuxTrash().moveToTrash(item);
        ASSERT_TRUE(moved.location) << moved.error.toStdString();
        EXPECT_EQ(*moved.location, trash() + u'/' + c.expected);
        EXPECT_EQ(TestFiles::read(*moved.location), "new");
        // What was there before is left as it was.
        for (const QString& taken : c.alreadyInTrash) {
            // A link to nowhere has no content to compare, so it is enough that it is still a
            // link.
            const QString path = trash() + u'/' + taken;
            if (taken == QStringLiteral("dangling"))
                EXPECT_TRUE(QFileInfo(path).isSymLink());
            else
                EXPECT_EQ(TestFiles::read(path), "old " + taken.toUtf8());
        }
    }
}

TEST_F(TrashTest, ALinkIsTrashedItselfAndItsTargetStays)
{
    const QString target = mac.file(QStringLiteral("Documents/real.txt"), "treść");
    const QString link = mac.symlink(QStringLiteral("Desktop/real.txt"), target);

    // Item and target share a file name but not a folder, so a move that followed the link would
    // take real.txt out of Documents and the last check would fail.
    const auto moved = LinuxTrash().moveToTrash(link);
    ASSERT_TRUE(moved.location);
    EXPECT_TRUE(QFileInfo(*moved.location).isSymLink());
    EXPECT_EQ(TestFiles::read(target), "treść");
}

TEST_F(TrashTest, AnItemOnAnotherVolumeGoesToThatVolumesOwnTrash)
{
    const QString volume = mac.folder(QStringLiteral("/Volumes/USB"));
    const QString item = mac.file(QStringLiteral("/Volumes/USB/Zdjęcia/IMG 1.jpg"), "jpeg");
    // The function answers with the mount point of a path: the USB folder for what lies below it,
    // the root for the rest. The folder need not be mounted for the Trash to treat it as a volume.
    LinuxTrash trashOnVolumes([&](const QString& path) {
        return path.startsWith(volume + u'/') ? volume : QStringLiteral("/");
    });

    const auto moved = trashOnVolumes.moveToTrash(item);
    ASSERT_TRUE(moved.location) << moved.error.toStdString();
    const QString own = QStringLiteral("%1/.Trashes/%2").arg(volume).arg(::getuid());
    EXPECT_EQ(*moved.location, own + QStringLiteral("/IMG 1.jpg"));
    EXPECT_EQ(TestFiles::read(*moved.location), "jpeg");
    // Mode 01333 lets everybody make a folder inside but list nothing, and the sticky bit keeps
    // users from renaming or deleting one another's folders. The folder below it, named by the
    // user id, is private.
    EXPECT_EQ(TestFiles::permissions(volume + QStringLiteral("/.Trashes")), 01333);
    EXPECT_EQ(TestFiles::permissions(own), 0700);
    // The item must not pass through the home Trash, nor may that folder be made on the way.
    EXPECT_FALSE(QFileInfo::exists(trash()));
}

TEST_F(TrashTest, AHomeTrashThatIsALinkForeignOrOpenIsNeverUsed)
{
    int run = 0;
    for (const UnfitFolders::Case& unfit : UnfitFolders::cases()) {
        SCOPED_TRACE(unfit.what);
        const QString elsewhere = mac.system(QStringLiteral("/Library/Run%1").arg(++run));
        ::unlink(QFile::encodeName(trash()).constData());
        // A link left by the last case has been unlinked above, since a recursive removal through
        // it would empty the folder it points to. On a real folder that unlink merely fails, and
        // the removal is done here.
        QDir(trash()).removeRecursively();
        // False means the case could not be set up, which is accepted only from a user who is not
        // root.
        if (!unfit.make(trash(), elsewhere)) {
            ASSERT_NE(::getuid(), 0u) << "only another user's folder may need root";
            continue;
        }
        const QString item = mac.file(QStringLiteral("Run%1/notes.txt").arg(run), "notatki");

        const auto moved = LinuxTrash().moveToTrash(item);
        EXPECT_FALSE(moved.location);
        EXPECT_TRUE(moved.error.contains(QStringLiteral("Trash folder")))
            << moved.error.toStdString();
        EXPECT_EQ(moved.failure, Platform::TrashFailure::trashFolderRefused);
        EXPECT_NE(moved.folderProblem, Platform::TrashFolderProblem::none);
        EXPECT_EQ(moved.folder, trash());
        EXPECT_EQ(TestFiles::read(item), "notatki");
        // Neither the unfit folder nor the place a link could lead to may have received anything.
        EXPECT_EQ(UnfitFolders::contents(trash()), QStringList());
        EXPECT_EQ(UnfitFolders::contents(elsewhere), QStringList());
        // Asking for the folder directly must give the same verdict as the move did, so the two
        // cannot disagree about which Trash is fit.
        const Platform::HomeTrashFolder home = Platform::homeTrashFolder();
        EXPECT_EQ(home.path, std::nullopt);
        EXPECT_EQ(home.problem, moved.folderProblem);
    }
}

TEST_F(TrashTest, AHomeTrashOthersMayOnlyReadIsMadePrivateAndUsed)
{
    // None of these modes lets the group or others write, so nobody else can have put anything in
    // or swapped it; that separates them from the refused folders. The mode is printed in decimal
    // in the trace and in the folder names: 0755 gives Run493.
    for (const mode_t mode : { 0755, 0750, 0704 }) {
        SCOPED_TRACE(mode);
        QDir(trash()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(trash()));
        ASSERT_EQ(::chmod(QFile::encodeName(trash()).constData(), mode), 0);
        const QString item = mac.file(QStringLiteral("Run%1/notes.txt").arg(mode), "notatki");

        const auto moved = LinuxTrash().moveToTrash(item);
        ASSERT_TRUE(moved.location) << moved.error.toStdString();
        EXPECT_EQ(*moved.location, trash() + QStringLiteral("/notes.txt"));
        EXPECT_EQ(TestFiles::read(*moved.location), "notatki");
        EXPECT_EQ(TestFiles::permissions(trash()), 0700);
        // Changing the mode of a folder the user already had is reported in the notice, though the
        // move itself succeeded.
        EXPECT_TRUE(moved.notice.contains(trash())) << moved.notice.toStdString();

        // Private now, so the next move has nothing to tell.
        const QString next = mac.file(QStringLiteral("Run%1/more.txt").arg(mode), "więcej");
        const auto again = LinuxTrash().moveToTrash(next);
        ASSERT_TRUE(again.location) << again.error.toStdString();
        EXPECT_EQ(again.notice, QString());
    }
    // The administrator fallback's way to the folder makes it private as well.
    ASSERT_EQ(::chmod(QFile::encodeName(trash()).constData(), 0755), 0);
    const Platform::HomeTrashFolder home = Platform::homeTrashFolder();
    EXPECT_EQ(home.path, trash());
    EXPECT_TRUE(home.notice.contains(trash()));
    EXPECT_EQ(TestFiles::permissions(trash()), 0700);
}

TEST_F(TrashTest, AnItemTheUserMayNotMoveIsAnAccessDenied)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "a child that gives up root shows the refusal";
    // A home of nobody's own, with its Trash; the item lies in a folder only root may change.
    const QString home = mac.folder(QStringLiteral("/Users/nobody"));
    const QString locked = mac.folder(QStringLiteral("/Users/nobody/Locked"));
    const QString item = mac.file(QStringLiteral("/Users/nobody/Locked/notes.txt"), "notatki");
    // Only the home changes hands. Locked stays with root at 0755, so the child can reach and read
    // the item, but a rename needs write permission on the folder that holds it.
    ASSERT_EQ(::chown(QFile::encodeName(home).constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0755), 0);
    AsNobody::openPathForOthers(home);
    auto nobodyPaths = std::make_shared<FakePaths>(*mac.paths());
    nobodyPaths->homeFolder = home;
    // In force until the test ends, in front of the fixture's own seam, so the Trash is looked for
    // in nobody's home.
    ScopedSeam<Platform::Paths> nobodyHome { nobodyPaths };

    // A failed expectation inside the child would not count in this process, so the outcome comes
    // back as bytes: "moved", or the number of the failure.
    const auto failure = AsNobody::run([&] {
        const auto moved = LinuxTrash().moveToTrash(item);
        return moved.location ? QByteArray("moved") : QByteArray::number(int(moved.failure));
    });
    ASSERT_TRUE(failure);
    EXPECT_EQ(*failure, QByteArray::number(int(Platform::TrashFailure::accessDenied)));
    EXPECT_EQ(TestFiles::read(item), "notatki");
}

namespace
{

// Sets or clears the immutable attribute of a folder; false where the file system or the
// user may not.
bool setImmutable(const QString& folder, bool on)
{
    // O_DIRECTORY makes the open fail for anything but a folder, and reading rights are enough to
    // ask for the attributes.
    const int fd
        = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int flags = 0;
    // The present flags are read first so that only the immutable bit changes and the others are
    // written back as they were. If the open or the read fails, set is false and nothing is
    // written.
    bool set = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    set = set && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0)
        ::close(fd);
    return set;
}

} // namespace

// The system refused the move because the Trash takes nothing in: the Trash is named, not
// the item's folder, which the user could change at will without mending anything.
TEST_F(TrashTest, ATrashThatTakesNothingInIsNamedAsTheFolderThatRefused)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "the attribute needs root, and a child that gives root up the mode";
    {
        SCOPED_TRACE("not writable by its owner");
        const QString home = mac.folder(QStringLiteral("/Users/nobody"));
        const QString own = mac.folder(QStringLiteral("/Users/nobody/.Trash"));
        const QString item = mac.file(QStringLiteral("/Users/nobody/notes.txt"), "notatki");
        for (const QString& path : { home, own, item })
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        // Mode 0500 lets the owner list and enter the folder but not add to it. Root would pass
        // over the mode, which is why the move runs as nobody.
        ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0500), 0);
        AsNobody::openPathForOthers(home);
        auto nobodyPaths = std::make_shared<FakePaths>(*mac.paths());
        nobodyPaths->homeFolder = home;
        ScopedSeam<Platform::Paths> nobodyHome { nobodyPaths };

        // Four values separated by spaces: whether there is a location, the failure, the folder's
        // problem and the folder's path. The path comes last and is compared as raw bytes.
        const auto told = AsNobody::run([&] {
            const auto moved = LinuxTrash().moveToTrash(item);
            return QByteArray::number(moved.location.has_value()) + ' '
                + QByteArray::number(int(moved.failure)) + ' '
                + QByteArray::number(int(moved.folderProblem)) + ' '
                + QFile::encodeName(moved.folder);
        });
        ASSERT_TRUE(told);
        EXPECT_EQ(*told,
            "0 " + QByteArray::number(int(Platform::TrashFailure::trashFolderRefused)) + ' '
                + QByteArray::number(int(Platform::TrashFolderProblem::notWritable)) + ' '
                + QFile::encodeName(own));
        EXPECT_EQ(TestFiles::read(item), "notatki");
    }
    // Private as it is made, or readable by others, so that it would be made private first.
    for (const mode_t mode : { 0700, 0755 }) {
        SCOPED_TRACE("immutable, mode " + std::to_string(mode));
        const QString item = mac.file(QStringLiteral("Documents/notes.txt"), "notatki");
        ASSERT_TRUE(QDir().mkpath(trash()));
        ASSERT_EQ(::chmod(QFile::encodeName(trash()).constData(), mode), 0);
        if (!setImmutable(trash(), true))
            GTEST_SKIP() << "this file system keeps no immutable attribute";
        // The attribute is cleared straight after the move, before any expectation can end the
        // test. Left set, it would make the chmod of the next round fail and keep the folder from
        // being removed.
        const auto moved = LinuxTrash().moveToTrash(item);
        ASSERT_TRUE(setImmutable(trash(), false));
        EXPECT_FALSE(moved.location);
        EXPECT_EQ(moved.failure, Platform::TrashFailure::trashFolderRefused);
        // With mode 0755 the Trash would first have to be made private, and an immutable folder
        // refuses that change as well; the reason given must be the same in both rounds.
        EXPECT_EQ(moved.folderProblem, Platform::TrashFolderProblem::immutable);
        EXPECT_EQ(moved.folder, trash());
        EXPECT_EQ(TestFiles::read(item), "notatki");
    }
}

TEST_F(TrashTest, AVolumeTrashMadeOrOpenedBySomeoneElseIsNeverUsed)
{
    const QString volume = mac.folder(QStringLiteral("/Volumes/USB"));
    LinuxTrash trashOnVolumes([&](const QString& path) {
        return path.startsWith(volume + u'/') ? volume : QStringLiteral("/");
    });
    const QString shared = volume + QStringLiteral("/.Trashes");
    const QString own = shared + QStringLiteral("/%1").arg(::getuid());
    // Gives the shared folder the mode it ought to have and spoils only the user's own folder in
    // it, so a refusal can come from nothing else. The case is copied into the inner function,
    // which is called after this one has returned.
    const auto ownUnfit = [&](const UnfitFolders::Case& unfit) {
        return [&, unfit](const QString& elsewhere) {
            return QDir().mkpath(shared)
                && ::chmod(QFile::encodeName(shared).constData(), 01333) == 0
                && unfit.make(own, elsewhere);
        };
    };
    // The shared folder's owner may rename the folders in it; so may everybody where it is
    // writable by all without the sticky bit.
    const auto sharedAs = [&](mode_t mode, uid_t owner) {
        return [&, mode, owner](const QString& elsewhere) {
            const QByteArray native = QFile::encodeName(shared);
            return QDir().mkpath(own) && ::chmod(QFile::encodeName(own).constData(), 0700) == 0
                && ::chmod(native.constData(), mode) == 0
                && (owner == ::getuid() || ::chown(native.constData(), owner, owner) == 0)
                && QDir().mkpath(elsewhere);
        };
    };
    struct Case {
        std::string what;
        std::function<bool(const QString& elsewhere)> make;
    };
    std::vector<Case> cases;
    for (const UnfitFolders::Case& unfit : UnfitFolders::cases())
        cases.push_back({ std::string("own folder ") + unfit.what, ownUnfit(unfit) });
    // The folder behind the link already holds one named by the user id, so following the link
    // would find a place ready to take the item.
    cases.push_back({ "shared folder a link", [&](const QString& elsewhere) {
                         return QDir().mkpath(elsewhere + QStringLiteral("/%1").arg(::getuid()))
                             && QFile::link(elsewhere, shared);
                     } });
    cases.push_back({ "shared folder writable by all, not sticky", sharedAs(0777, ::getuid()) });
    cases.push_back({ "shared folder of another user", sharedAs(01333, 65534) });

    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString elsewhere = mac.system(QStringLiteral("/Elsewhere%1").arg(++run));
        ::unlink(QFile::encodeName(shared).constData());
        ::unlink(QFile::encodeName(own).constData());
        // What the last case left may be a link at either level, so both names are unlinked first
        // and only real folders remain to be removed.
        QDir(shared).removeRecursively();
        if (!c.make(elsewhere)) {
            ASSERT_NE(::getuid(), 0u) << "only another user's folder may need root";
            continue;
        }
        const QString item
            = mac.file(QStringLiteral("/Volumes/USB/Run%1/IMG.jpg").arg(run), "jpeg");

        const auto moved = trashOnVolumes.moveToTrash(item);
        EXPECT_FALSE(moved.location) << moved.location.value_or(QString()).toStdString();
        EXPECT_FALSE(moved.error.isEmpty());
        EXPECT_EQ(TestFiles::read(item), "jpeg");
        EXPECT_EQ(UnfitFolders::contents(own), QStringList());
        // Searched at every depth, as an item that went through a link could lie in the folder
        // named by the user id and not at the top.
        EXPECT_FALSE(QDirIterator(
            elsewhere, { QStringLiteral("IMG.jpg") }, QDir::Files, QDirIterator::Subdirectories)
                         .hasNext());
    }

    // The user's own private folder, made beforehand, is used as it is.
    ::unlink(QFile::encodeName(shared).constData());
    QDir(shared).removeRecursively();
    // The same builder now gives the right mode and owner. That this move succeeds shows the
    // refusals above came from the folders and not from the rest of the set-up.
    ASSERT_TRUE(sharedAs(01333, ::getuid())(mac.system(QStringLiteral("/Unused"))));
    const QString item = mac.file(QStringLiteral("/Volumes/USB/Last/IMG.jpg"), "jpeg");
    const auto moved = trashOnVolumes.moveToTrash(item);
    ASSERT_TRUE(moved.location) << moved.error.toStdString();
    EXPECT_EQ(*moved.location, own + QStringLiteral("/IMG.jpg"));
}

TEST_F(TrashTest, WhatCannotBeMovedGivesNoLocationAndAReason)
{
    // Three kinds of bad input: an absolute path with nothing there, a relative path and an empty
    // one. Each must give a reason, not just an absent location.
    for (const QString& path : { mac.inHome(QStringLiteral("missing.txt")),
             QStringLiteral("relative/file.txt"), QString() }) {
        SCOPED_TRACE(path.toStdString());
        const auto moved = LinuxTrash().moveToTrash(path);
        EXPECT_FALSE(moved.location);
        EXPECT_FALSE(moved.error.isEmpty());
    }
}

TEST_F(TrashTest, ConcurrentMovesOfOneNameNeverReplaceEachOther)
{
    constexpr int kCount = 12;
    QStringList items;
    // Every file has the same name but holds its own number, 0 to 11, so a file lost to another
    // shows as a missing number.
    for (int i = 0; i < kCount; ++i)
        items << mac.file(QStringLiteral("Folder%1/same.txt").arg(i), QByteArray::number(i));
    std::vector<std::future<Platform::TrashResult>> moves;
    // Each move runs on a thread of its own with its own Trash object, so they share nothing but
    // the folder, which the first of them also has to make.
    for (const QString& item : items)
        moves.push_back(
            std::async(std::launch::async, [item] { return LinuxTrash().moveToTrash(item); }));

    QSet<QByteArray> contents;
    QSet<QString> locations;
    for (auto& move : moves) {
        const auto moved = move.get();
        ASSERT_TRUE(moved.location) << moved.error.toStdString();
        locations.insert(*moved.location);
    }
    // Read only after every move has finished, so a late move that replaced an earlier file would
    // be caught. Sets drop duplicates: two moves reporting one location, or two files with one
    // content, would leave fewer than 12.
    for (const QString& location : locations)
        contents.insert(TestFiles::read(location));
    EXPECT_EQ(locations.size(), kCount);
    EXPECT_EQ(contents.size(), kCount);
    EXPECT_EQ(QDir(trash()).entryList(QDir::Files | QDir::Hidden).size(), kCount);
}

TEST(TrashVolumes, TheMountPointIsWhereTheDeviceChanges)
{
    // /proc is a file system of its own on Linux, so its device differs from the root's. A file
    // deep inside must lead up to it, and the mount point itself must be its own answer, not its
    // parent.
    EXPECT_EQ(LinuxTrash::mountPointOf(QStringLiteral("/proc/self/status")), "/proc");
    EXPECT_EQ(LinuxTrash::mountPointOf(QStringLiteral("/proc")), "/proc");
}

TEST_F(TrashTest, AFolderOnTheWayThatIsALinkFailsTheMoveInsteadOfFollowingIt)
{
    // The same names behind the link, so following it would find an item to move.
    const QString victim = mac.file(QStringLiteral("Elsewhere/A/B/file.txt"), "cudze");
    struct Case {
        const char* swapped;
        const char* pointsTo;
    };
    const Case cases[] = {
        { "Documents", "Elsewhere" },
        { "Documents/A", "Elsewhere/A" },
        { "Documents/A/B", "Elsewhere/A/B" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.swapped);
        // The last case's link goes itself, never what it points to.
        const QString documents = mac.inHome(QStringLiteral("Documents"));
        // The first case leaves Documents itself as a link, which unlink removes without touching
        // Elsewhere. After the second case it is a real folder, where unlink fails and the
        // recursive removal takes over.
        if (::unlink(QFile::encodeName(documents).constData()) != 0)
            QDir(documents).removeRecursively();
        // Only the folders above the swapped one are made: for Documents/A/B that is Documents/A,
        // and the link then takes the place of B.
        QDir().mkpath(QFileInfo(mac.inHome(QString::fromLatin1(c.swapped))).path());
        mac.symlink(QString::fromLatin1(c.swapped), mac.inHome(QString::fromLatin1(c.pointsTo)));

        // In each case this path leads through the link to the victim: with Documents/A swapped,
        // the remaining B/file.txt is found below Elsewhere/A. An ordinary rename would therefore
        // succeed and take the wrong file.
        const auto moved
            = LinuxTrash().moveToTrash(mac.inHome(QStringLiteral("Documents/A/B/file.txt")));
        EXPECT_FALSE(moved.location);
        EXPECT_FALSE(moved.error.isEmpty());
        EXPECT_EQ(TestFiles::read(victim), "cudze");
        EXPECT_FALSE(QFileInfo::exists(trash() + QStringLiteral("/file.txt")));
    }
}

TEST_F(TrashTest, ANameThatIsNotTextMovesByItsOwnBytes)
{
    const QByteArray folder = QFile::encodeName(mac.folder(QStringLiteral("Downloads")));
    // The first name is not valid UTF-8, and the second begins with a byte order mark, which
    // decoding to text may drop. The second literal is split because a hex escape takes in every
    // hex digit after it, and the b of bom is one.
    for (const QByteArray& name : { QByteArray("\xff\xfe-raw.bin"),
             QByteArray("\xef\xbb\xbf"
                        "bom.txt") }) {
        SCOPED_TRACE(name.toHex().toStdString());
        const QByteArray item = folder + '/' + name;
        const int fd = ::open(item.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
        // Path and result stay bytes from end to end; a trip through QString could turn the name
        // into one that does not exist.
        const auto moved = LinuxTrash().moveItemToTrash(item);
        ASSERT_TRUE(moved.nativeLocation) << moved.error.toStdString();
        EXPECT_EQ(*moved.nativeLocation, QFile::encodeName(trash()) + '/' + name);
        EXPECT_TRUE(TestFiles::existsRaw(*moved.nativeLocation));
        EXPECT_FALSE(TestFiles::existsRaw(item));
    }
}

TEST_F(TrashTest, ALongTakenNameShortensItsStemToMakeRoomForTheNumber)
{
    const QString polish = QString(125, QChar(0x0105)); // "ą", two bytes each
    struct Case {
        const char* what;
        QString name;
        QString extension; // kept whole at the end
        int taken; // names already in the Trash: the name, then " 2", …
    };
    // A name may have 255 bytes, and " 2" needs two of them. The first name is 251 + 4 = 255
    // bytes, so its stem must drop to 249 or fewer. The Polish one is 250 + 4 = 254 and one byte
    // over with the number, but its letters take two bytes, so a whole letter has to go. In the
    // last case the shortened name with " 2" is taken as well, and the next number must be tried.
    const Case cases[] = {
        { "255 bytes with an extension", QString(251, u'a') + QStringLiteral(".txt"), ".txt", 1 },
        { "254 bytes without one", QString(254, u'b'), "", 1 },
        { "a stem of two-byte letters", polish + QStringLiteral(".pdf"), ".pdf", 1 },
        { "the shortened name taken too", QString(254, u'c'), "", 2 },
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(trash()).removeRecursively();
        const QString item = mac.file(QStringLiteral("Long%1/").arg(++run) + c.name, "nowy");
        // Files of the same name from other folders are moved first, and so fill the Trash by the
        // same rules that the item will meet.
        const auto first = LinuxTrash().moveToTrash(
            mac.file(QStringLiteral("Old%1/").arg(run) + c.name, "stary"));
        ASSERT_TRUE(first.location) << first.error.toStdString();
        for (int n = 2; n <= c.taken; ++n) {
            const auto again = LinuxTrash().moveToTrash(
                mac.file(QStringLiteral("Old%1-%2/").arg(run).arg(n) + c.name, "stary"));
            ASSERT_TRUE(again.location) << again.error.toStdString();
        }

        const auto moved = LinuxTrash().moveToTrash(item);
        ASSERT_TRUE(moved.location) << moved.error.toStdString();
        const QByteArray name = QFile::encodeName(QFileInfo(*moved.location).fileName());
        // With one name taken the number is 2, so the first case must end in " 2.txt"; with two
        // taken it is 3.
        const QByteArray ending = ' ' + QByteArray::number(c.taken + 1) + c.extension.toUtf8();
        EXPECT_LE(name.size(), 255);
        EXPECT_TRUE(name.endsWith(ending)) << name.toStdString();
        // What remains before the number has to be the beginning of the original name, shortened
        // from its end and not otherwise altered.
        const QByteArray stem = name.chopped(ending.size());
        EXPECT_TRUE(QFile::encodeName(c.name).startsWith(stem));
        // Half a letter would decode to a replacement character, and encoding that again gives
        // other bytes than the stem had.
        EXPECT_EQ(QString::fromUtf8(stem).toUtf8(), stem) << "cut inside a character";
        EXPECT_EQ(TestFiles::read(*moved.location), "nowy");
    }
}
