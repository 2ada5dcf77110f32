/*
 * Runs the junk cleaner over folders that are links, that change between the listing and the move,
 * whose names do not decode, or that nest thousands deep, and checks what is counted and what is
 * moved. A test builds a tree in the fake home, estimates or cleans one target by its id, then
 * compares the result with what lies on disk. The clean helper adds the sources that did move to
 * trashed, so a test that cleans in rounds clears it first. The swap tests wrap env.moveToTrash to
 * change the tree just before the real move.
 */
#include "Platform/Trash.h"
#include "Services/FileWalk/FolderListing.h"
#include "Services/FileWalk/TreeRemoval.h"
#include "support/ForkedChild.h"
#include "support/TestFiles.h"

#include "JunkFixture.h"

#include <QDir>

#include <fcntl.h>
#include <unistd.h>

// What the junk engine counts and removes when the files it meets are hostile: links an
// application planted in its own container, folders swapped for links between the listing
// and the clean, names that are not text, trees deeper than a path.
namespace
{

using Platform::ScopedSeam;

class JunkFileSafetyTest : public JunkFixture
{
protected:
    // mac belongs to the base class, so it is built before this member reads its paths and is
    // still there when this member is destroyed.
    ScopedSeam<Platform::Paths> paths { mac.paths() };

    static QByteArray raw(const QString& path) { return QFile::encodeName(path); }
    QString caches() const { return mac.inHome(QStringLiteral("Library/Caches")); }
    QString containers() const { return mac.inHome(QStringLiteral("Library/Containers")); }
    // Hides the fixture's id but builds the same form: the folder, a bar and the mode, such as
    // .../Library/Caches|entireContents.
    QString id(const QString& folder, const char* mode) const
    {
        return folder + u'|' + QString::fromLatin1(mode);
    }

    // Cleans the single target named by targetId and notes the source path of a move that gave a
    // nativeLocation. A refused move goes back to the cleaner unchanged but leaves no entry here.
    // Entries add up over several calls.
    SafeTrashCleanResult clean(const JunkEnvironment& env, const QString& targetId)
    {
        return SafeTrashCleaner(env).cleanBlocking(QSet<QString> { targetId },
            [this](const QByteArray& from, const SafeTrashCleaner::TrashMove& moveToTrash, qint64,
                qint64) {
                Platform::TrashResult moved = moveToTrash(from);
                if (moved.nativeLocation)
                    trashed << QFile::decodeName(from);
                return std::optional(moved);
            },
            {});
    }

    QStringList trashed;
};

} // namespace

TEST_F(JunkFileSafetyTest, LinksInsideAnApplicationContainerAreNeitherCountedNorMoved)
{
    // The victim looks like a container's insides, so any link into it would yield files.
    const QString victim = mac.folder(QStringLiteral("Documents/Private"));
    const QString secret
        = mac.fileOfSize(QStringLiteral("Documents/Private/Library/Caches/tax.pdf"), 9000);
    // Two files, because the links enter the tree at different depths: with com.evil itself as the
    // link the walk would reach notes.txt under Data/Library/Caches, while the three deeper links
    // lead to tax.pdf under Library/Caches.
    mac.fileOfSize(QStringLiteral("Documents/Private/Data/Library/Caches/notes.txt"), 9000);
    struct Case {
        const char* link;
        const char* target;
    };
    // Each round puts the link one component further down the way to Data/Library/Caches, so
    // checking just the first or just the last component would not pass all four.
    const Case cases[] = {
        { "com.evil", "Documents/Private" },
        { "com.evil/Data", "Documents/Private" },
        { "com.evil/Data/Library", "Documents/Private/Library" },
        { "com.evil/Data/Library/Caches", "Documents/Private/Library/Caches" },
    };
    const QString own
        = mac.containerCacheFile(QStringLiteral("com.good"), QStringLiteral("blob"), 4000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // The last case's link goes itself, never what it points to.
        const QString evil = containers() + QStringLiteral("/com.evil");
        // In the second round com.evil is still the link of the first, and a recursive removal
        // through it would reach the victim's files. So unlink goes first; it fails on a real
        // folder, which is then removed with its contents.
        if (::unlink(raw(evil).constData()) != 0)
            QDir(evil).removeRecursively();
        const QString link = containers() + u'/' + QString::fromLatin1(c.link);
        // Makes the real folders above the link: just Containers in the first round,
        // com.evil/Data/Library in the last.
        QDir().mkpath(QFileInfo(link).path());
        ASSERT_EQ(::symlink(raw(mac.inHome(QString::fromLatin1(c.target))).constData(),
                      raw(link).constData()),
            0);

        const SafeTrashEstimate estimate = cleaner().estimateBlocking({});
        const SafeTrashTargetEstimate* target
            = find(estimate, id(containers(), "cachesInsideContainers"));
        ASSERT_NE(target, nullptr);
        // Only the file of com.good counts. A followed link would add a 9000 byte file to the size
        // and make the count 2.
        EXPECT_EQ(target->sizeBytes, allocated(own));
        EXPECT_EQ(target->fileCount, 1);

        trashed.clear();
        EXPECT_EQ(clean(environment(), id(containers(), "cachesInsideContainers")).removed, 1);
        // In this mode the moved item is the entry inside Caches, not the Caches folder itself, so
        // the path ends in /blob.
        EXPECT_EQ(trashed, QStringList { QFileInfo(own).path() + QStringLiteral("/blob") });
        EXPECT_TRUE(QFileInfo::exists(secret));
        // The clean has moved this file away; the next round again expects to find exactly one.
        mac.containerCacheFile(QStringLiteral("com.good"), QStringLiteral("blob"), 4000);
    }
    EXPECT_TRUE(QFileInfo::exists(victim));
}

TEST_F(JunkFileSafetyTest, AFolderSwappedForALinkAfterTheListingMovesNothingFromWhereItPoints)
{
    // The fixture's plain rename resolves the folders of a path through links, so it would carry
    // off the file at the far end. The refusal tested here is that of the application's own Trash.
    realTrash = std::make_shared<Platform::LinuxTrash>();
    struct Case {
        const char* name;
        QString targetId;
        QString item; // what the listing finds
        QString swapped; // the folder on its way that becomes a link
    };
    const Case cases[] = {
        { "the item's own folder", id(caches(), "entireContents"),
            caches() + QStringLiteral("/com.app"), caches() },
        { "a folder further up", id(caches(), "entireContents"),
            caches() + QStringLiteral("/com.app"), mac.inHome(QStringLiteral("Library")) },
        { "a container's data", id(containers(), "cachesInsideContainers"),
            containers() + QStringLiteral("/com.app/Data/Library/Caches/blob"),
            containers() + QStringLiteral("/com.app/Data") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The item path is absolute; cutting off the home and its slash leaves the path relative
        // to the home. The item becomes a folder holding x.
        mac.fileOfSize(c.item.mid(mac.home().size() + 1) + QStringLiteral("/x"), 100);
        // Where the link will point: the same names, other files.
        const QString elsewhere
            = mac.inHome(QStringLiteral("Elsewhere/") + QString::fromLatin1(c.name));
        // Keeps the part of the item below the swapped folder. In the second case Library is
        // swapped, which leaves /Caches/com.app, so the file is Elsewhere/a folder further
        // up/Caches/com.app/x and the listed path still leads to something once the link is in
        // place.
        const QString victim = elsewhere + c.item.mid(c.swapped.size()) + QStringLiteral("/x");
        TestFiles::write(victim, "keep me");

        JunkEnvironment env = environment();
        bool swapped = false;
        // inner is a copy of the mover taken before the assignment; captured by reference, the
        // wrapper would call itself. The first call comes once the item has been listed, so the
        // swap falls between finding it and moving it.
        env.moveToTrash = [&, inner = env.moveToTrash](const QByteArray& path) {
            if (!swapped) {
                swapped = true;
                EXPECT_EQ(::rename(raw(c.swapped).constData(),
                              raw(c.swapped + QStringLiteral(".real")).constData()),
                    0);
                EXPECT_EQ(::symlink(raw(elsewhere).constData(), raw(c.swapped).constData()), 0);
            }
            return inner(path);
        };
        trashed.clear();
        // Nothing moved, no bytes, and one item that could not be moved.
        EXPECT_EQ(clean(env, c.targetId), (SafeTrashCleanResult { 0, 0, 1 }));
        EXPECT_TRUE(swapped);
        EXPECT_TRUE(trashed.isEmpty());
        EXPECT_EQ(TestFiles::read(victim), "keep me");
        EXPECT_TRUE(QDir(mac.inHome(QStringLiteral(".Trash"))).isEmpty());
        // Put the real folder back for the next case.
        ::unlink(raw(c.swapped).constData());
        ::rename(raw(c.swapped + QStringLiteral(".real")).constData(), raw(c.swapped).constData());
        // The real folder has to be back before this line: with Library still a link, as in the
        // second case, the removal would go through it into Elsewhere.
        QDir(mac.inHome(QStringLiteral("Library"))).removeRecursively();
    }
}

TEST_F(JunkFileSafetyTest, ACleanCutShortByASwapCountsOnlyWhatMoved)
{
    realTrash = std::make_shared<Platform::LinuxTrash>();
    // The two sizes differ, so the byte count of the result depends on which of the files was
    // moved.
    const QString first = mac.cacheFile(QStringLiteral("com.one"), QStringLiteral("a"), 40'000);
    const QString second = mac.cacheFile(QStringLiteral("com.two"), QStringLiteral("b"), 9000);
    const QString elsewhere = mac.folder(QStringLiteral("Elsewhere"));
    TestFiles::write(elsewhere + QStringLiteral("/com.one/a"), "keep me");
    TestFiles::write(elsewhere + QStringLiteral("/com.two/b"), "keep me");

    // After the first move, whichever the listing gave first, the caches become a link.
    JunkEnvironment env = environment();
    int calls = 0;
    env.moveToTrash = [&, inner = env.moveToTrash](const QByteArray& path) {
        // The first call passes straight through and the second finds the caches already replaced,
        // so a single clean meets both a success and a refusal.
        if (++calls == 2) {
            EXPECT_EQ(::rename(raw(caches()).constData(), raw(caches() + ".real").constData()), 0);
            EXPECT_EQ(::symlink(raw(elsewhere).constData(), raw(caches()).constData()), 0);
        }
        return inner(path);
    };
    const SafeTrashCleanResult result = clean(env, id(caches(), "entireContents"));
    ASSERT_EQ(trashed.size(), 1);
    // trashed holds the folder directly under the caches, not the file in it, hence the comparison
    // with the parent of first.
    const QString moved = trashed.front() == QFileInfo(first).path() ? first : second;
    // The file keeps its folder in the Trash, for example .Trash/com.one/a. It is measured there
    // because its old path now runs through the link.
    const QString trashedFile = mac.inHome(QStringLiteral(".Trash/"))
        + QFileInfo(QFileInfo(moved).path()).fileName() + u'/' + QFileInfo(moved).fileName();
    // One item moved with its bytes, one refused, one file. The last field is compared with
    // itself, which takes it out of this check; its values are tested on their own below.
    EXPECT_EQ(
        result, (SafeTrashCleanResult { 1, allocated(trashedFile), 1, 1, result.filesByTrashed }));
    EXPECT_EQ(result.filesByTrashed.values(), QList<qint64> { 1 }) << "the one file moved";
    // allocated gives -1 for a missing file, so this shows that the path built above really
    // exists.
    EXPECT_GT(allocated(trashedFile), 0);
    EXPECT_EQ(TestFiles::read(elsewhere + QStringLiteral("/com.one/a")), "keep me");
    EXPECT_EQ(TestFiles::read(elsewhere + QStringLiteral("/com.two/b")), "keep me");
}

TEST_F(JunkFileSafetyTest, NamesThatAreNotTextAreCountedAndMovedByTheirBytes)
{
    realTrash = std::make_shared<Platform::LinuxTrash>();
    // The first name has bytes that never occur in UTF-8 and the last ends in a lead byte with
    // nothing after it. The middle literal is split because the c of com is a hex digit and would
    // otherwise be read as part of the \xbf escape.
    const QByteArray names[] = {
        "\xff\xfe-not-utf8.cache",
        "\xef\xbb\xbf"
        "com.begins-with-a-byte-order-mark",
        "cut-\xc4",
    };
    const QByteArray folder = raw(caches());
    QDir().mkpath(caches());
    qint64 bytes = 0;
    for (const QByteArray& name : names) {
        // Paths are joined as bytes and handed to the system calls directly, since a trip through
        // QString need not give the same bytes back. The folder and its file share the name, so
        // both levels are tried.
        const QByteArray inside = folder + '/' + name;
        ASSERT_EQ(::mkdir(inside.constData(), 0755), 0);
        const QByteArray file = inside + '/' + name;
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, QByteArray(5000, 'n').constData(), 5000), 5000);
        ::close(fd);
        struct stat st;
        ASSERT_EQ(::lstat(file.constData(), &st), 0);
        // Worked out here from the block count, in units of 512 bytes, because the fixture's
        // allocated takes a QString. A 5000 byte file on 4096 byte blocks gives 16 * 512 = 8192.
        bytes += qint64(st.st_blocks) * 512;
    }

    const SafeTrashEstimate estimate = cleaner().estimateBlocking({});
    const SafeTrashTargetEstimate* target = find(estimate, id(caches(), "entireContents"));
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->sizeBytes, bytes);
    EXPECT_EQ(target->fileCount, 3);

    const SafeTrashCleanResult result = clean(environment(), id(caches(), "entireContents"));
    // Three folders moved, none refused, and three files in them, one to a folder.
    EXPECT_EQ(result, (SafeTrashCleanResult { 3, bytes, 0, 3, result.filesByTrashed }));
    EXPECT_EQ(result.filesByTrashed.values(), QList<qint64>({ 1, 1, 1 }));
    const QByteArray trash = raw(mac.inHome(QStringLiteral(".Trash")));
    for (const QByteArray& name : names) {
        SCOPED_TRACE(name.toHex().toStdString());
        EXPECT_FALSE(TestFiles::existsRaw(folder + '/' + name));
        // The Trash has to hold the same bytes at both levels; a name decoded and encoded again on
        // the way could differ and would not be found.
        EXPECT_TRUE(TestFiles::existsRaw(trash + '/' + name + '/' + name));
    }
}

TEST_F(JunkFileSafetyTest, DeepTreesAreCountedWholeAndEmptiedFromTheTrashUnderALowDescriptorLimit)
{
    // With at least one byte of name and a slash to a level, 3000 levels make a path of 6000 bytes
    // or more, beyond the 4096 that Linux takes in one call.
    constexpr int levels = 3000;
    TestFiles::writeDeepChain(caches() + QStringLiteral("/com.deep"), levels);
    // A private Trash, as the Mac makes it: only such a folder is ever emptied.
    const QString trash = mac.folder(QStringLiteral(".Trash"));
    TestFiles::writeDeepChain(trash + QStringLiteral("/deep"), levels);
    // With 48 descriptors, a walk that kept one open for each level would run out long before
    // level 3000. The answer comes back as one byte string, the file count and the number removed,
    // with -1 standing for a target that was not found.
    const auto answer = ForkedChild::runWithDescriptorLimit(48, [&] {
        const SafeTrashEstimate estimate = cleaner().estimateBlocking({});
        const SafeTrashTargetEstimate* cache = find(estimate, id(caches(), "entireContents"));
        const int removed = clean(environment(), id(trash, "entireContents")).removed;
        return QByteArray::number(cache ? cache->fileCount : -1) + ' '
            + QByteArray::number(removed);
    });
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, QByteArray::number(levels) + " 1");
    EXPECT_FALSE(TestFiles::existsRaw(raw(trash + QStringLiteral("/deep"))));
    // The chain in the caches was counted but not cleaned, so it is still there. It is removed by
    // name from its opened parent, as its deeper paths are too long to be passed whole.
    const FileWalk::Descriptor cacheFolder
        = FileWalk::openFolder(raw(caches()), FileWalk::RootLink::refuse);
    FileWalk::removeTreeAt(cacheFolder.get(), "com.deep");
}
