/*
 * Checks the folder listings and the size and age helpers of JunkListings against small trees with
 * set ages. Each listing test mixes entries that should be found with near misses that fail a
 * single condition, then compares the paths. Tests that protect a folder fill protectedFolders and
 * build listings anew before asking.
 */
#include "Services/Junk/JunkListings.h"

#include "JunkFixture.h"

namespace
{

class JunkListingsTest : public JunkFixture
{
protected:
    JunkListings listings { environment().isProtected };

    // Decodes and sorts, so that a comparison does not depend on the order in which the file
    // system lists entries. The overload below does the same for the expected paths.
    static QStringList sorted(const QList<QByteArray>& paths)
    {
        QStringList texts;
        for (const QByteArray& path : paths)
            texts << QFile::decodeName(path);
        texts.sort();
        return texts;
    }
    static QStringList sorted(QStringList paths)
    {
        paths.sort();
        return paths;
    }
    static QByteArray raw(const QString& path) { return QFile::encodeName(path); }
};

} // namespace

TEST_F(JunkListingsTest, OldCopiesAreSecondLevelItemsAndOldEmptyFolders)
{
    const QString root = mac.folder("/private/tmp");
    const QString emptyOld = mac.aged(mac.folder("/private/tmp/empty-old"), 5);
    mac.aged(mac.folder("/private/tmp/empty-new"), 1);
    const QString oldCopy = mac.aged(mac.fileOfSize("/private/tmp/app/Old.app.copy", 10), 4);
    mac.aged(mac.fileOfSize("/private/tmp/app/new.bin", 10), 0.5);
    mac.aged(mac.fileOfSize("/private/tmp/app/.hidden-old", 10), 9);
    // Aged after its files were made, since adding an entry renews a folder's modification time.
    // The folder is old but not empty, so it is no result itself.
    mac.aged(mac.folder("/private/tmp/app"), 9);
    // A folder holding one new file is not empty, so it is not taken itself.
    mac.aged(mac.fileOfSize("/private/tmp/busy/fresh", 10), 0.0001);
    mac.aged(mac.folder("/private/tmp/busy"), 9);
    // A plain file directly under the root is not taken at any age; files count from the second
    // level down.
    mac.aged(mac.fileOfSize("/private/tmp/loose-old-file", 10), 9);
    const QString guarded = mac.aged(mac.fileOfSize("/private/tmp/guarded/Photos", 10), 9);
    protectedFolders << guarded;
    listings = JunkListings(environment().isProtected);

    // Ages 5 and 4 pass the limit of 3, while 1 and 0.5 do not. The hidden file and the protected
    // one are old enough but still left out.
    EXPECT_EQ(sorted(listings.stareKopieProgramow(raw(root), 3)), sorted({ emptyOld, oldCopy }));
    // With no age limit empty-new, new.bin and fresh join the two above, which makes five. The
    // hidden, loose and protected files stay out.
    EXPECT_EQ(listings.stareKopieProgramow(raw(root), 0).size(), 5);
    EXPECT_TRUE(listings.stareKopieProgramow(raw(mac.system("/private/none")), 0).isEmpty());
}

TEST_F(JunkListingsTest, ContainerCachesAreFoldersOnlyAndSkipProtectedContainers)
{
    const QString slack = mac.containerCacheFile("com.tinyspeck.slack", "blob", 100);
    // Here Caches is a file, and the container after it has no Caches at all; neither may give a
    // path.
    mac.file("Library/Containers/com.file.cache/Data/Library/Caches");
    mac.folder("Library/Containers/com.nocache/Data/Library");
    mac.containerCacheFile("com.apple.Photos", "thumbs", 100);
    mac.containerCacheFile(".hidden", "x", 100);
    // Protects the container, not its caches, so the skip has to hold for what lies below a
    // protected folder too.
    protectedFolders << mac.inHome("Library/Containers/com.apple.Photos");
    listings = JunkListings(environment().isProtected);

    // The result is the Caches folder that holds the blob, not the blob.
    EXPECT_EQ(listings.katalogiCachesWKontenerach(raw(mac.inHome("Library/Containers"))),
        QList<QByteArray>({ raw(QFileInfo(slack).path()) }));
}

TEST_F(JunkListingsTest, OldInstallersAreOldRegularFilesWithAListedExtension)
{
    const QSet<QString> extensions = { "dmg", "pkg", "iso" };
    // The extension is in capitals while the set has it in small letters, so the match must ignore
    // case. The ages 40 and 31 lie past the limit of 30.
    const QString oldDmg = mac.download("Zoom.DMG", 100, 40);
    const QString oldPkg = mac.download("Office.pkg", 100, 31);
    mac.download("new.dmg", 100, 5);
    mac.download("notes.txt", 100, 90);
    mac.download(".hidden.dmg", 100, 90);
    mac.aged(mac.folder("Downloads/Folder.pkg"), 90);
    // Old and with a listed extension, but a link; following it would bring in an installer that
    // is already listed under its own name.
    mac.aged(mac.symlink("Downloads/link.dmg", oldDmg), 90);

    EXPECT_EQ(sorted(listings.stareInstalatory(raw(mac.inHome("Downloads")), extensions, 30)),
        sorted({ oldDmg, oldPkg }));
}

TEST_F(JunkListingsTest, SizesAreAllocatedBlocksOfEveryNonFolderBelow)
{
    const QString one = mac.file("Library/Caches/a/one", "x");
    const QString two = mac.fileOfSize("Library/Caches/a/b/.two", 10000);
    // The target does not exist, so a size can only come from the link itself.
    const QString link = mac.symlink("Library/Caches/a/link", "/etc/passwd-does-not-matter");
    mac.folder("Library/Caches/empty");

    // The blocks of a folder itself are not part of the sum, so an empty one gives 0.
    EXPECT_EQ(JunkListings::sizeOf(raw(mac.inHome("Library/Caches/empty"))), 0);
    EXPECT_EQ(JunkListings::sizeOf(raw(one)), allocated(one));
    // The file is one byte long. A larger figure shows that blocks are measured and not the
    // length.
    EXPECT_GT(allocated(one), 1);
    EXPECT_EQ(JunkListings::sizeOf(raw(link)), allocated(link));
    EXPECT_EQ(JunkListings::sizeOf(raw(mac.inHome("Library/Caches/a"))),
        allocated(one) + allocated(two) + allocated(link));
    // Unlike the fixture's allocated, which gives -1, sizeOf treats a missing path as empty.
    EXPECT_EQ(JunkListings::sizeOf(raw(mac.inHome("missing"))), 0);
}

TEST_F(JunkListingsTest, AgeIsWholeMinutesCutTowardZero)
{
    const QString file = mac.file("age", "x");
    const QDateTime now = QDateTime::currentDateTime();
    // 3599 seconds are one short of an hour; rounding would give 60, cutting gives 59.
    mac.touch(file, now.addSecs(-(59 * 60 + 59)));
    EXPECT_EQ(JunkListings::ageInMinutes(raw(file)), 59);
    mac.touch(file, now.addSecs(-3 * 86400 - 30));
    EXPECT_EQ(JunkListings::ageInMinutes(raw(file)), 3 * 1440);
    // A time in the future gives a negative age. 3630 seconds ahead is -60.5 minutes, cut to -60
    // where rounding down would give -61.
    mac.touch(file, now.addSecs(3600 + 30));
    EXPECT_EQ(JunkListings::ageInMinutes(raw(file)), -60);
    // A missing file has the same age as one just written, so 0 does not tell a caller that it
    // exists.
    EXPECT_EQ(JunkListings::ageInMinutes(raw(mac.inHome("missing"))), 0);
}
