/*
 * Builds a small application bundle, seals it and checks that the seal holds until something in
 * the bundle changes. The fixture writes the seal last, and the table of changes rebuilds the
 * bundle before each case so that one change is tested at a time. Further tests make sure that
 * links are not followed, whether the bundle itself or the seal's own name is the link.
 */
#include "Platform/BundleSeal.h"
#include "Platform/CodeSigning.h"
#include "support/MacHomeBuilder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

class BundleSealTest : public ::testing::Test
{
protected:
    MacHomeBuilder mac;
    // Members are initialised in the order they are declared: the builder first, then the folder
    // it makes, then the encoded path.
    QString bundle = mac.folder(QStringLiteral("/Applications/Sealed.app"));
    QByteArray path = QFile::encodeName(bundle);

    void SetUp() override
    {
        mac.file(QStringLiteral("/Applications/Sealed.app/Contents/Info.plist"), "<plist/>");
        mac.file(QStringLiteral("/Applications/Sealed.app/Contents/MacOS/Sealed"), "program");
        mac.file(QStringLiteral("/Applications/Sealed.app/Contents/Resources/a.txt"), "a");
        mac.symlink(QStringLiteral("/Applications/Sealed.app/Contents/Resources/link"),
            QStringLiteral("a.txt"));
        // A name that is no UTF-8 is sealed by its bytes.
        const int raw = ::open(at("Contents/Resources/caf\xe9"), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(raw, 0);
        ASSERT_EQ(::write(raw, "bytes", 5), 5);
        ::close(raw);
        // Has to come after every entry is in place, as an entry added later would break the seal.
        ASSERT_TRUE(Platform::writeBundleSeal(path));
    }

    // Where a system call takes the result as a C string, the temporary array lives until the end
    // of that statement; the pointer must not be kept longer.
    QByteArray at(const char* relative) const { return path + '/' + relative; }
};

TEST_F(BundleSealTest, AFreshSealHoldsAndNamesEveryEntryOnce)
{
    EXPECT_TRUE(Platform::bundleSealHolds(path));
    EXPECT_TRUE(Platform::LinuxCodeSigning().sealHolds(bundle));
    const auto seal = Platform::currentBundleSeal(path);
    ASSERT_TRUE(seal);
    // The five are Info.plist, MacOS/Sealed, a.txt, link and the name with the raw byte. With the
    // four folders that makes 9, so the seal file has no line of its own.
    EXPECT_EQ(seal->count('\n'), 9); // Contents, _CodeSignature, MacOS, Resources and 5 below
    // A link is recorded by its type, its mode and the text of its target, not by the bytes it
    // leads to.
    EXPECT_TRUE(seal->contains("Contents/Resources/link l 777 a.txt\n"));
    EXPECT_TRUE(seal->contains("Contents/Resources/caf%E9 f "));
}

TEST_F(BundleSealTest, AnyChangeBelowTheBundleBreaksTheSeal)
{
    struct Case {
        const char* name;
        // Tells whether the change was made, so a case cannot pass merely because its own system
        // call failed.
        std::function<bool()> change;
    };
    const Case cases[] = {
        { "changed bytes",
            [&] {
                QFile file(QFile::decodeName(at("Contents/MacOS/Sealed")));
                return file.open(QIODevice::WriteOnly) && file.write("program!") > 0;
            } },
        { "changed mode", [&] { return ::chmod(at("Contents/MacOS/Sealed"), 0755) == 0; } },
        { "missing file", [&] { return ::unlink(at("Contents/Resources/a.txt")) == 0; } },
        { "extra file",
            [&] {
                return QFile::copy(QFile::decodeName(at("Contents/Resources/a.txt")),
                    QFile::decodeName(at("Contents/Resources/b.txt")));
            } },
        { "extra folder", [&] { return ::mkdir(at("Contents/Plugins"), 0755) == 0; } },
        { "link retargeted",
            [&] {
                // The new target is another file in the same folder, so the link still resolves
                // and only its target text differs.
                return ::unlink(at("Contents/Resources/link")) == 0
                    && ::symlink("caf\xe9", at("Contents/Resources/link")) == 0;
            } },
        { "file swapped for a link to the same bytes",
            [&] {
                // Reading a.txt still gives the same bytes through the link, so comparing contents
                // alone would miss this.
                return ::rename(at("Contents/Resources/a.txt"), at("Contents/a.txt")) == 0
                    && ::symlink("../a.txt", at("Contents/Resources/a.txt")) == 0;
            } },
        { "seal missing", [&] { return ::unlink(at(Platform::kBundleSealPath)) == 0; } },
        { "seal emptied",
            [&] {
                QFile seal(QFile::decodeName(at(Platform::kBundleSealPath)));
                return seal.open(QIODevice::WriteOnly | QIODevice::Truncate);
            } },
        { "seal swapped for a link to a true one",
            [&] {
                // The link is relative to the seal's folder and leads back to the genuine seal
                // moved up into Contents.
                return ::rename(at(Platform::kBundleSealPath), at("Contents/seal-copy")) == 0
                    && ::symlink("../seal-copy", at(Platform::kBundleSealPath)) == 0;
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(bundle).removeRecursively();
        // A failed ASSERT inside SetUp() returns only from SetUp(), so the check on the next line
        // also proves that the bundle was sealed again.
        SetUp();
        ASSERT_TRUE(Platform::bundleSealHolds(path));
        ASSERT_TRUE(c.change());
        EXPECT_FALSE(Platform::bundleSealHolds(path));
    }
}

TEST_F(BundleSealTest, ABundleThatIsALinkIsNotSealedThroughIt)
{
    // The bundle behind the link has a seal that holds, so only the link can be the reason for
    // refusing.
    const QString link = mac.symlink(QStringLiteral("/Applications/Link.app"), bundle);
    EXPECT_FALSE(Platform::currentBundleSeal(QFile::encodeName(link)));
    EXPECT_FALSE(Platform::bundleSealHolds(QFile::encodeName(link)));
}

// A link or a FIFO placed at the seal's name is refused, never written through: the seal is
// not made and what the link leads to is left as it was.
TEST_F(BundleSealTest, ALinkOrAFifoAtTheSealsNameIsNotWrittenThrough)
{
    const QByteArray seal = at(Platform::kBundleSealPath);
    const QString outside = mac.file(QStringLiteral("/elsewhere/important.txt"), "ważne");
    // The name must be free first, since symlink() and mkfifo() fail on one that is taken.
    ASSERT_EQ(::unlink(seal.constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), seal.constData()), 0);
    EXPECT_FALSE(Platform::writeBundleSeal(path));
    struct stat facts {
    };
    // lstat() describes the link itself; stat() would follow it and report the file outside.
    ASSERT_EQ(::lstat(seal.constData(), &facts), 0);
    EXPECT_TRUE(S_ISLNK(facts.st_mode));
    QFile target(outside);
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), QByteArray("ważne"));

    ASSERT_EQ(::unlink(seal.constData()), 0);
    ASSERT_EQ(::mkfifo(seal.constData(), 0600), 0);
    // A plain blocking open for writing would wait here for a reader that never comes, so the call
    // must also return.
    EXPECT_FALSE(Platform::writeBundleSeal(path));
    ASSERT_EQ(::lstat(seal.constData(), &facts), 0);
    EXPECT_TRUE(S_ISFIFO(facts.st_mode));
}

} // namespace
