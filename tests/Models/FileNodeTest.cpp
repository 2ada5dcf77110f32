/*
 * Builds small file trees in memory and reads back what the nodes report: counts, sizes, names,
 * paths, dates, order and lifetime. A tree starts from a root path, the root gives access to the
 * tree, and the tree creates or attaches the nodes below it. The root is held by a shared pointer,
 * while addChild returns plain pointers that stay usable only as long as some holder keeps the
 * tree alive. Changes to a node go through static functions of the tree, and the results are read
 * from the node itself.
 */
#include "Models/FileTree.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace
{

// The node is linked under its folder before its size is added, so its chain of parents already
// exists when addSize runs. The tests expect such a size to count in each folder above the file.
FileNode* addFile(FileTree& tree, FileNode* folder, const char* name, qint64 size)
{
    FileNode* node = tree.addChild(folder, name, false);
    FileTree::addSize(node, size);
    return node;
}

} // namespace

// Files lie at two depths and one folder is empty. Counting direct children alone would give the
// root 2 files and 1 folder instead of 5 and 2.
TEST(FileNodeTest, CountsFilesAndFoldersOfTheWholeSubtree)
{
    auto root = FileTree::create(QStringLiteral("/data/top"));
    FileTree& tree = root->tree();
    addFile(tree, root.get(), "a.txt", 1);
    addFile(tree, root.get(), "b.txt", 2);
    FileNode* sub = tree.addChild(root.get(), "sub", true);
    for (const char* name : { "c", "d", "e" })
        addFile(tree, sub, name, 4);
    FileNode* empty = tree.addChild(sub, "empty", true);

    EXPECT_EQ(root->fileCount(), 5);
    EXPECT_EQ(root->folderCount(), 2);
    EXPECT_EQ(sub->fileCount(), 3);
    EXPECT_EQ(empty->fileCount(), 0);
    EXPECT_EQ(empty->folderCount(), 0);
    // The first child is a.txt, the first one added. A file reports zero files because it does not
    // count itself.
    EXPECT_EQ(root->children()[0]->fileCount(), 0);
    // 1 + 2 + 3 × 4 = 15 for the root, of which the three files in sub make 12.
    EXPECT_EQ(root->sizeBytes(), 15);
    EXPECT_EQ(sub->sizeBytes(), 12);
}

TEST(FileNodeTest, RootWithoutChildrenHasNoListUntilTheFirstArrives)
{
    auto root = FileTree::create(QStringLiteral("/data"));
    EXPECT_FALSE(root->hasChildrenList());
    // Reading the children must work without a list too: it gives an empty range, so callers can
    // loop without asking hasChildrenList first.
    EXPECT_TRUE(root->children().empty());
    EXPECT_EQ(root->fileCount(), 0);
    FileNode* folder = root->tree().addChild(root.get(), "x", true);
    EXPECT_TRUE(root->hasChildrenList());
    // A folder made by addChild has a list at once, though it is empty. A fresh root gets one with
    // its first child, and a file has none.
    EXPECT_TRUE(folder->hasChildrenList());
    EXPECT_FALSE(root->tree().addChild(folder, "f", false)->hasChildrenList());
}

TEST(FileNodeTest, NamesPathsAndTypesFollowTheLocation)
{
    // A trailing slash must not reach the name or double the separator: "/home/u/" and "/home/u"
    // give the same results, and the child of "/" is "/backup.tar.gz", not "//backup.tar.gz".
    const struct {
        const char* rootPath;
        const char* rootName;
        const char* childPath;
    } cases[] = {
        { "/", "/", "/backup.tar.gz" },
        { "/home/u/", "u", "/home/u/backup.tar.gz" },
        { "/home/u", "u", "/home/u/backup.tar.gz" },
    };
    for (const auto& c : cases) {
        auto root = FileTree::create(QByteArray(c.rootPath));
        FileNode* child = root->tree().addChild(root.get(), "backup.tar.gz", false);
        EXPECT_EQ(root->name(), QString::fromLatin1(c.rootName)) << c.rootPath;
        EXPECT_EQ(child->path(), QString::fromLatin1(c.childPath)) << c.rootPath;
        EXPECT_EQ(child->fileType(), FileType::archive);
        EXPECT_EQ(root->fileType(), FileType::folder);
    }
    auto root = FileTree::create(QStringLiteral("/p"));
    // The folder flag outranks the extension, so a folder with a picture's name stays a folder.
    EXPECT_EQ(root->tree().addChild(root.get(), "holiday.jpg", true)->fileType(), FileType::folder);
    // A leading dot starts a hidden name, not an extension, and a trailing dot leaves the
    // extension empty. Both therefore end up as plain files.
    EXPECT_EQ(root->tree().addChild(root.get(), ".jpg", false)->fileType(), FileType::file);
    EXPECT_EQ(root->tree().addChild(root.get(), "photo.", false)->fileType(), FileType::file);
}

TEST(FileNodeTest, KeepsNamesThatAreNotUtf8AsRawBytes)
{
    auto root = FileTree::create(QStringLiteral("/p"));
    // The byte E9 is é in Latin-1, but in UTF-8 it opens a longer sequence that never follows
    // here, so the name cannot be decoded and encoded again without loss.
    const QByteArray latin1("caf\xe9", 4);
    FileNode* node = root->tree().addChild(root.get(), latin1, false);
    EXPECT_EQ(node->nameBytes(), latin1);
    EXPECT_EQ(node->pathBytes(), QByteArray("/p/") + latin1);
    // The decoded name is for display and only has to show something. The exact bytes must come
    // from nameBytes and pathBytes.
    EXPECT_FALSE(node->name().isEmpty());
}

TEST(FileNodeTest, DateStringIsLocalDayOrDash)
{
    auto root = FileTree::create(QStringLiteral("/p"));
    FileNode* file = root->tree().addChild(root.get(), "f", false);
    FileNode* folder = root->tree().addChild(root.get(), "d", true);
    EXPECT_EQ(file->dateString(), QStringLiteral("—"));
    EXPECT_EQ(folder->dateString(), QStringLiteral("—"));
    // 2024-03-31 22:30 UTC is already April 1st in Warsaw (the tests' time zone).
    const qint64 seconds = QDateTime(QDate(2024, 3, 31), QTime(22, 30), Qt::UTC).toSecsSinceEpoch();
    // The date is stored in nanoseconds, hence the factor of a thousand million. Summer time began
    // in Warsaw that same day, so the offset is two hours and 22:30 UTC becomes 00:30 on April
    // 1st; with the winter offset it would still be 23:30 on March 31st.
    FileTree::setDate(file, seconds * 1'000'000'000);
    EXPECT_EQ(file->dateString(), QStringLiteral("2024-04-01"));
}

TEST(FileNodeTest, ChildrenAddedOneByOneAfterAListAttachedWholeAreAllKeptInOrder)
{
    // A list attached whole has no room to spare; one grown by hand doubles its room.
    for (const quint32 attached : { 0u, 1u, 4u, 5u, 9u }) {
        auto root = FileTree::create(QStringLiteral("/p"));
        FileTree& tree = root->tree();
        QStringList wanted;
        // Zero skips the attachment, so in that case the list starts with the first addChild.
        if (attached) {
            FileTree::Entries made = tree.allocateEntries(attached, attached);
            for (quint32 i = 0; i < attached; ++i) {
                // The name slot is filled first because initEntry is handed its address. Names,
                // nodes and order run in parallel by index.
                made.names[i] = char('a' + i);
                FileTree::initEntry(made.nodes + i, root.get(), made.names + i, 1, false);
                made.order[i] = made.nodes + i;
                wanted << QString(QChar(u'a' + i));
            }
            FileTree::attachChildren(root.get(), made.order, attached);
        }
        // Forty additions bring the total to between 40 and 49 children, enough to outgrow the
        // room more than once from each starting size.
        for (int i = 0; i < 40; ++i) {
            const QByteArray name = "added" + QByteArray::number(i);
            addFile(tree, root.get(), name.constData(), i);
            wanted << QString::fromLatin1(name);
        }
        QStringList names;
        for (const FileNode* child : root->children()) {
            // Growing the list must leave each child's link to its parent intact, as well as its
            // place in the order.
            EXPECT_EQ(child->parent(), root.get());
            names << child->name();
        }
        EXPECT_EQ(names, wanted) << attached << " attached";
    }
}

TEST(FileNodeTest, SortIsLargestFirstAndStable)
{
    auto root = FileTree::create(QStringLiteral("/p"));
    FileTree& tree = root->tree();
    // The two nines and the two fives are the ties: b stays before e and a before c, as they were
    // added, which gives b, e, a, c, d.
    const qint64 sizes[] = { 5, 9, 5, 0, 9 };
    const char* names[] = { "a", "b", "c", "d", "e" };
    for (int i = 0; i < 5; ++i)
        addFile(tree, root.get(), names[i], sizes[i]);
    FileTree::sortChildren(root.get());
    QStringList order;
    for (const FileNode* child : root->children())
        order << child->name();
    EXPECT_EQ(order, QStringList({ "b", "e", "a", "c", "d" }));
}

TEST(FileNodeTest, AnyHolderKeepsTheTreeAliveAndTheLastOneReleasesIt)
{
    auto root = FileTree::create(QStringLiteral("/p"));
    FileNode* sub = root->tree().addChild(root.get(), "sub", true);
    std::shared_ptr<FileNode> held = root->tree().holder(sub);
    // The weak pointer watches the root without keeping it alive, so it shows when the last owner
    // has gone.
    std::weak_ptr<FileNode> watch = root;
    root.reset();
    ASSERT_FALSE(watch.expired());
    // The path of sub is built from the root's location, so a right answer shows that the nodes
    // above it are still there, not just the held one.
    EXPECT_EQ(held->path(), QStringLiteral("/p/sub"));
    held.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(FileNodeTest, TreeAnnouncesEachCommitWithANewVersion)
{
    auto root = FileTree::create(QStringLiteral("/p"));
    // The spy has to be connected before the first commit, or that signal would be missed.
    QSignalSpy spy(&root->tree(), &FileTree::changed);
    root->tree().commit();
    root->tree().commit();
    // The check stops the test on a wrong count, because the lines below index into the recorded
    // signals.
    ASSERT_EQ(spy.size(), 2);
    EXPECT_EQ(spy[0][0].toULongLong(), 1u);
    EXPECT_EQ(spy[1][0].toULongLong(), 2u);
}
