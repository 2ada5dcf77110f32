/*
 * Checks that the temporary folders of the test support vanish even when they hold names that are
 * not valid text, and that a link inside them goes without its target being touched. leaveOddNames
 * plants such names and a link to a folder outside; a clean-up then runs, and the tests look at
 * whether the folder is gone and whether the file behind the link still reads "keep". Existence is
 * checked on bytes, because these names would not survive a trip through QString.
 */
#include "support/TemporaryFolder.h"
#include "support/ForkedChild.h"
#include "support/MacHomeBuilder.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>

namespace
{

// What a test leaves in a folder it made: names that do not decode (a file, and a folder
// with a file in it), and a link to a folder outside that the clean-up must not enter.
void leaveOddNames(const QString& folder, const QString& outside)
{
    const QByteArray base = QFile::encodeName(folder);
    // None of these names is valid UTF-8: 0xff and 0xfe do not occur in it, and 0xc4 and 0xe9
    // below open sequences that are not completed. The system calls take the bytes as they are.
    const QByteArray oddFolder = base + "/cache-\xff\xfe";
    ASSERT_EQ(::mkdir(oddFolder.constData(), 0755), 0);
    for (const QByteArray& file : { QByteArray(base + "/plik-\xc4"), oddFolder + "/wewn\xe9trz" }) {
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "x", 1), 1);
        ::close(fd);
    }
    // The link lies inside the odd folder, so a clean-up meets it only after it has managed to
    // enter that folder.
    ASSERT_EQ(
        ::symlink(QFile::encodeName(outside).constData(), (oddFolder + "/out").constData()), 0);
}

class TemporaryFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(outside_.isValid());
        // Written before each test body, so that reading it back afterwards shows whether a
        // clean-up followed the link.
        TestFiles::write(kept(), "keep");
    }
    QString kept() const { return outside_.filePath(QStringLiteral("Dokumenty/kept.txt")); }
    QString outsideFolder() const { return outside_.filePath(QStringLiteral("Dokumenty")); }

    TemporaryFolder outside_;
};

TEST_F(TemporaryFolderTest, QtsOwnRemovalLeavesTheNamesThatDoNotDecode)
{
    // The fault the byte-wise clean-up is for: without it these names stay behind.
    TemporaryFolder folder;
    ASSERT_TRUE(folder.isValid());
    leaveOddNames(folder.path(), outsideFolder());
    // Qt reports the failure as well as leaving the names. What remains is cleared by the
    // destructor of folder when the test ends.
    EXPECT_FALSE(QDir(folder.path()).removeRecursively());
    EXPECT_TRUE(TestFiles::existsRaw(QFile::encodeName(folder.path()) + "/plik-\xc4"));
}

TEST_F(TemporaryFolderTest, EveryTemporaryFolderGoesWithItsOddNamesAndLeavesWhatItLinksTo)
{
    // Each makes the folder's owner, which lives until `owner` is reset, and names where the
    // odd names go and the folder that must be gone with the owner.
    struct Made {
        QString oddNamesIn;
        QString gone;
    };
    struct Case {
        const char* name;
        // A shared_ptr<void> lets one table hold owners of different types: the pointer remembers
        // how to destroy the object it was made with, so a reset still runs the right destructor.
        std::function<Made(std::shared_ptr<void>& owner)> make;
    };
    const QList<Case> cases {
        { "temporary folder",
            [](std::shared_ptr<void>& owner) {
                auto folder = std::make_shared<TemporaryFolder>();
                owner = folder;
                return Made { folder->path(), folder->path() };
            } },
        { "temporary folder from a pattern",
            [](std::shared_ptr<void>& owner) {
                auto folder = std::make_shared<TemporaryFolder>(
                    TestEnvironment::root() + QStringLiteral("/odd-XXXXXX"));
                owner = folder;
                return Made { folder->path(), folder->path() };
            } },
        { "fake Mac",
            [](std::shared_ptr<void>& owner) {
                auto mac = std::make_shared<MacHomeBuilder>();
                owner = mac;
                // The odd names go into a folder below the root, but the whole root has to
                // disappear, so the clean-up must reach them on its way down.
                return Made { mac->folder(QStringLiteral("Library/Caches")), mac->root() };
            } },
    };
    for (const Case& c : cases) {
        std::shared_ptr<void> owner;
        const Made made = c.make(owner);
        ASSERT_TRUE(QFileInfo(made.oddNamesIn).isDir()) << c.name;
        // Guards the table itself: if the odd names lay outside the folder, its removal would say
        // nothing about them.
        ASSERT_TRUE(made.oddNamesIn.startsWith(made.gone)) << c.name;
        leaveOddNames(made.oddNamesIn, outsideFolder());
        // This drops the last reference, since the pointer inside the lambda ended with it, so the
        // clean-up has run before the next check.
        owner.reset();
        EXPECT_FALSE(TestFiles::existsRaw(QFile::encodeName(made.gone))) << c.name;
        EXPECT_EQ(TestFiles::read(kept()), "keep") << c.name;
    }
}

TEST_F(TemporaryFolderTest, TheTestProgramsRootGoesAtTheEndWithItsOddNames)
{
    // In a child of its own, so that this program keeps the root it runs in.
    const QByteArray outside = QFile::encodeName(outsideFolder());
    const auto left = ForkedChild::run([] { return true; },
        [&outside]() -> QByteArray {
            TestEnvironment::install();
            // Kept in a variable because the path is still needed after the root has been removed.
            const QString root = TestEnvironment::root();
            leaveOddNames(TestEnvironment::home(), QFile::decodeName(outside));
            // Without this check a failed planting would still end in "gone"; the separate answer
            // makes the comparison in the parent fail.
            if (!TestFiles::existsRaw(QFile::encodeName(TestEnvironment::home()) + "/plik-\xc4"))
                return "nothing made";
            TestEnvironment::remove();
            return TestFiles::existsRaw(QFile::encodeName(root)) ? "left" : "gone";
        });
    ASSERT_TRUE(left.has_value());
    EXPECT_EQ(*left, "gone");
    // The child works on the same file system, so the parent can see for itself that the linked
    // folder was left alone.
    EXPECT_EQ(TestFiles::read(kept()), "keep");
}

TEST(RemoveFolderByBytes, RemovesALinkAsALinkAndRefusesWhatNamesNoEntry)
{
    TemporaryFolder folder;
    TestFiles::write(folder.filePath(QStringLiteral("target/inside")), "stay");
    ASSERT_TRUE(QFile::link(
        folder.filePath(QStringLiteral("target")), folder.filePath(QStringLiteral("link"))));
    // Following the link instead would have emptied the target folder, which the read below would
    // show.
    EXPECT_TRUE(removeFolderByBytes(folder.filePath(QStringLiteral("link"))));
    EXPECT_FALSE(TestFiles::existsRaw(QFile::encodeName(folder.filePath(QStringLiteral("link")))));
    EXPECT_EQ(TestFiles::read(folder.filePath(QStringLiteral("target/inside"))), "stay");

    // A missing entry and an empty path count as failures, not as a removal with nothing to do.
    EXPECT_FALSE(removeFolderByBytes(folder.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(removeFolderByBytes(QString()));
}

} // namespace
