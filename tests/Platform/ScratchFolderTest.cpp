/*
 * Checks ScratchFolder, a temporary folder that is removed with its contents when its owner is
 * destroyed. The fixture points the temporary folder of the platform paths into a made-up home, so
 * make() works there and the tests can see what is left behind. They cover names and permissions,
 * refusal of names already taken or leading elsewhere, ownership through moves, a folder replaced
 * by another, and keep().
 */
#include "Platform/ScratchFolder.h"

#include "support/AsNobody.h"
#include "support/MacHomeBuilder.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using Platform::ScopedSeam;
using Platform::FileSystem::ScratchFolder;

namespace
{

class ScratchFolderTest : public ::testing::Test
{
protected:
    // The body runs after both members are set up, so the path is changed on the object that the
    // seam was already given; make() then creates its folders under it.
    ScratchFolderTest()
    {
        mac.paths()->temporaryFolder = mac.folder(QStringLiteral("/private/tmp"));
    }

    QString temporary() const { return mac.paths()->temporaryFolder; }
    // Hidden and System are included so that dot files and broken links left behind would show up
    // as well.
    QStringList entriesOfTemporary() const
    {
        return QDir(temporary())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    // Must stay declared before paths: members are initialised in this order and destroyed in
    // reverse, so the home outlives the seam that uses its paths.
    MacHomeBuilder mac;
    ScopedSeam<Platform::Paths> paths { mac.paths() };
};

// Restores the umask a test widened.
struct WideUmask {
    // umask() returns the mask it replaces, which the destructor puts back. The mask belongs to
    // the whole process, so leaving it at 0 would affect later tests.
    WideUmask()
        : previous(::umask(0))
    {
    }
    ~WideUmask() { ::umask(previous); }
    mode_t previous;
};

// Returns void because the ASSERT macros need it. A failed assertion leaves this function only;
// the calling test goes on.
void write(const Platform::Descriptor& file, QByteArrayView bytes)
{
    ASSERT_TRUE(file);
    ASSERT_EQ(::write(file.get(), bytes.data(), size_t(bytes.size())), bytes.size());
}

} // namespace

TEST_F(ScratchFolderTest, AFolderOnlyItsOwnerEntersGoesWithItsFiles)
{
    // With no mask, the modes seen below are exactly those asked for; a usual mask could hide a
    // mode that is too wide.
    const WideUmask umask;
    QString made;
    {
        std::optional<ScratchFolder> scratch = ScratchFolder::make();
        ASSERT_TRUE(scratch);
        made = scratch->path();
        EXPECT_EQ(QFileInfo(made).absolutePath(), temporary());
        EXPECT_TRUE(QFileInfo(made).fileName().startsWith(QStringLiteral("Zorbelin-")));
        EXPECT_EQ(TestFiles::permissions(made), 0700) << "the umask took nothing away";

        write(scratch->createFile("History.db"), "rows");
        // The two last bytes are not valid UTF-8, so removal has to work with raw names: one
        // converted to text and back would no longer match the file.
        write(scratch->createFile("nazwa-\xff\xfe"), "not text");
        EXPECT_EQ(TestFiles::permissions(scratch->filePath(QStringLiteral("History.db"))), 0600);
        EXPECT_EQ(TestFiles::read(scratch->filePath(QStringLiteral("History.db"))), "rows");
        // What another step puts in it goes too; a link goes as a link.
        mac.file(QStringLiteral("/private/tmp/kept.txt"), "kept");
        // Resolves to the kept.txt made beside the scratch folder. A removal that followed links
        // would delete that file, which is checked after the block.
        ASSERT_EQ(::symlinkat("../kept.txt", scratch->descriptor(), "link"), 0);

        const std::optional<ScratchFolder> other = ScratchFolder::make();
        ASSERT_TRUE(other);
        EXPECT_NE(other->path(), made) << "each folder has a name of its own";
    }
    EXPECT_FALSE(TestFiles::existsRaw(QFile::encodeName(made)));
    // Both scratch folders were destroyed at the end of the block, so only the file made outside
    // them remains.
    EXPECT_EQ(entriesOfTemporary(), QStringList { QStringLiteral("kept.txt") });
    EXPECT_EQ(TestFiles::read(mac.system(QStringLiteral("/private/tmp/kept.txt"))), "kept");
}

TEST_F(ScratchFolderTest, AnExactNameIsMadeOnlyWhereNothingIs)
{
    const QString elsewhere = mac.folder(QStringLiteral("Elsewhere"));
    mac.folder(QStringLiteral("/private/tmp/taken-folder"));
    mac.file(QStringLiteral("/private/tmp/taken-file"), "someone's");
    mac.symlink(QStringLiteral("/private/tmp/taken-link"), elsewhere);
    // A dangling link looks like a free name to a check that follows links, yet the name is taken
    // and must give EEXIST.
    mac.symlink(QStringLiteral("/private/tmp/taken-dangling"), elsewhere + QStringLiteral("/none"));

    struct Case {
        QString name;
        int error; // 0 when the folder is made
    } const cases[] = {
        { QStringLiteral("Zorbelin-update-7F3A"), 0 },
        { QStringLiteral("taken-folder"), EEXIST },
        { QStringLiteral("taken-file"), EEXIST },
        { QStringLiteral("taken-link"), EEXIST },
        { QStringLiteral("taken-dangling"), EEXIST },
        { QStringLiteral("."), EINVAL },
        { QStringLiteral(".."), EINVAL },
        { QStringLiteral("../escape"), EINVAL },
        { QStringLiteral("a/b"), EINVAL },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Cleared so that the code compared below can only come from this round.
        errno = 0;
        // Destroyed at the end of each round, which is why the one folder that is made is already
        // gone when the loop is over.
        const std::optional<ScratchFolder> scratch = ScratchFolder::make(c.name);
        EXPECT_EQ(scratch.has_value(), c.error == 0);
        if (!scratch) {
            EXPECT_EQ(errno, c.error);
            continue;
        }
        EXPECT_EQ(scratch->path(), temporary() + QLatin1Char('/') + c.name);
        EXPECT_EQ(TestFiles::permissions(scratch->path()), 0700);
    }
    EXPECT_FALSE(
        QFileInfo::exists(mac.system(QStringLiteral("/private/tmp/Zorbelin-update-7F3A"))));
    EXPECT_TRUE(QFileInfo(mac.system(QStringLiteral("/private/tmp/taken-folder"))).isDir())
        << "a folder that was there is never taken over nor removed";
    EXPECT_EQ(TestFiles::read(mac.system(QStringLiteral("/private/tmp/taken-file"))), "someone's");
    EXPECT_TRUE(QFileInfo(mac.system(QStringLiteral("/private/tmp/taken-link"))).isSymLink());
    EXPECT_TRUE(QDir(elsewhere).isEmpty()) << "nothing made through a link";
    // This is where "../escape" would have landed, one level above the temporary folder.
    EXPECT_FALSE(QFileInfo::exists(mac.system(QStringLiteral("/private/escape"))));
}

TEST_F(ScratchFolderTest, AFileIsNeverMadeOverAnotherOrOutsideTheFolder)
{
    std::optional<ScratchFolder> scratch = ScratchFolder::make();
    ASSERT_TRUE(scratch);
    const QString outside = mac.file(QStringLiteral("outside.txt"), "outside");
    write(scratch->createFile("copy.db"), "first");
    // A file created through this link would end up outside the scratch folder, so the link's name
    // has to count as taken.
    ASSERT_EQ(
        ::symlinkat(QFile::encodeName(outside).constData(), scratch->descriptor(), "link"), 0);

    struct Case {
        const char* name;
        int error;
    } const cases[] = {
        { "copy.db", EEXIST },
        { "link", EEXIST },
        { "../outside.txt", EINVAL },
        { "", EINVAL },
        { "..", EINVAL },
    };
    // The names already in use fail with EEXIST. Those that are empty or lead out of the folder
    // fail with EINVAL.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errno = 0;
        EXPECT_FALSE(scratch->createFile(c.name));
        EXPECT_EQ(errno, c.error);
    }
    // Both files keep their first contents, so the refused calls neither truncated nor replaced
    // anything.
    EXPECT_EQ(TestFiles::read(scratch->filePath(QStringLiteral("copy.db"))), "first");
    EXPECT_EQ(TestFiles::read(outside), "outside");
}

TEST_F(ScratchFolderTest, AMovedFolderIsRemovedOnceByItsLastOwner)
{
    std::optional<ScratchFolder> first = ScratchFolder::make();
    ASSERT_TRUE(first);
    const QString path = first->path();
    write(first->createFile("a"), "a");
    ScratchFolder kept = std::move(*first);
    // first still holds the moved-from object, and reset() runs its destructor. The folder now
    // belongs to kept and must survive that.
    first.reset();
    EXPECT_EQ(TestFiles::read(path + QStringLiteral("/a")), "a")
        << "the moved-from one removes nothing";

    std::optional<ScratchFolder> second = ScratchFolder::make();
    ASSERT_TRUE(second);
    const QString secondPath = second->path();
    // The folder that kept held so far is removed at the assignment, not at the end of the test,
    // and kept takes over the second one.
    kept = std::move(*second);
    EXPECT_FALSE(QFileInfo::exists(path)) << "an assignment removes the folder it replaces";
    EXPECT_TRUE(QFileInfo(secondPath).isDir());
}

TEST_F(ScratchFolderTest, AFolderSwappedForAnotherIsLeftToItsOwner)
{
    std::optional<ScratchFolder> scratch = ScratchFolder::make();
    ASSERT_TRUE(scratch);
    const QString path = scratch->path();
    // Puts another folder under the name the scratch folder had. Removal by path alone would then
    // delete a folder that the object never made.
    ASSERT_TRUE(QDir().rename(path, temporary() + QStringLiteral("/moved-away")));
    mac.folder(QStringLiteral("/private/tmp/") + QFileInfo(path).fileName());
    scratch.reset();
    EXPECT_TRUE(QFileInfo(path).isDir()) << "another folder under the old name stays";
}

TEST_F(ScratchFolderTest, NoOtherUserEntersTheFolder)
{
    // Only root can switch to another user, so the test is skipped for everyone else.
    if (::geteuid() != 0)
        GTEST_SKIP() << "a child that gives up root shows the refusal";
    // Every folder above is opened to others first, so a refusal can only come from the scratch
    // folder's own mode.
    AsNobody::openPathForOthers(temporary());
    // Mode 01777 lets anyone write but protects entries from other users, as on a usual shared
    // temporary folder.
    ASSERT_EQ(::chmod(QFile::encodeName(temporary()).constData(), 01777), 0);
    std::optional<ScratchFolder> scratch = ScratchFolder::make();
    ASSERT_TRUE(scratch);
    write(scratch->createFile("History.db"), "private");
    const QByteArray path = QFile::encodeName(scratch->path());

    const auto seen = AsNobody::run([&] {
        const int folder = ::open(path.constData(), O_RDONLY | O_DIRECTORY);
        const int file = ::open((path + "/History.db").constData(), O_RDONLY);
        return QByteArray::number(folder < 0 && errno == EACCES) + QByteArray::number(file < 0);
    });
    ASSERT_TRUE(seen);
    // One digit for each open, the folder and then the file in it; 1 means refused.
    EXPECT_EQ(*seen, "11");
}

TEST_F(ScratchFolderTest, AKeptFolderStaysWithItsFilesAfterItsOwnerAndItsMoves)
{
    QString made;
    {
        std::optional<ScratchFolder> scratch
            = ScratchFolder::make(QStringLiteral("Zorbelin-update-KEPT"));
        ASSERT_TRUE(scratch);
        made = scratch->path();
        write(scratch->createFile("Zorbelin.dmg"), "image");
        scratch->keep();
        // The folder is moved after keep(), so the new owner has to inherit the decision. Both
        // objects are destroyed at the end of the block, and neither may remove the folder.
        ScratchFolder moved = std::move(*scratch);
    }
    EXPECT_EQ(TestFiles::read(made + QStringLiteral("/Zorbelin.dmg")), "image");
    EXPECT_EQ(TestFiles::permissions(made), 0700);
}
