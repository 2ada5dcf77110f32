/*
 * Checks the size, kind and parent folder that FileShredder::makeItem records, using real files,
 * folders and links built through ShredFixture. Expected sizes come from the fixture's allocated()
 * and not from the lengths written, because the item counts occupied blocks. Names that are not
 * valid UTF-8 are used on purpose, so a path has to keep its bytes all the way through.
 */
#include "Services/Shredder/FileShredder.h"

#include "ShredFixture.h"

namespace
{

using FileShredderMeasureTest = ShredFixture;

TEST_F(FileShredderMeasureTest, ASparseFileCountsTheBlocksItOccupies)
{
    const int fd = ::open(at("sparse").constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    // The file is 64 MiB long, but only its first byte is written, so its length and its occupied
    // blocks differ widely.
    ASSERT_EQ(::ftruncate(fd, 64 * 1024 * 1024), 0);
    ASSERT_EQ(::pwrite(fd, "x", 1, 0), 1);
    ::close(fd);
    const ShredItemPtr item = FileShredder::makeItem(at("sparse"));
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->isDirectory());
    EXPECT_EQ(item->size(), allocated("sparse"));
    EXPECT_LT(item->size(), 64 * 1024 * 1024);
    EXPECT_TRUE(item->selected());
}

TEST_F(FileShredderMeasureTest, AFolderCountsItsFilesButNeitherLinksNorFoldersNorLibraries)
{
    file("chosen/a.txt", 5000);
    file("chosen/inner/b.bin", 20000);
    file("chosen/inner/\xff\xfe-nie-utf8", 9000);
    file("chosen/Zdjęcia.photoslibrary/database/photos.db", 300000);
    file("outside/big", 400000);
    link(at("outside"), "chosen/to-outside");
    link(at("outside/big"), "chosen/inner/to-big");
    const ShredItemPtr item = FileShredder::makeItem(at("chosen"));
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isDirectory());
    EXPECT_EQ(item->size(),
        allocated("chosen/a.txt") + allocated("chosen/inner/b.bin")
            + allocated("chosen/inner/\xff\xfe-nie-utf8"));
    // Without this check the sum above could also hold if the oddly named file counted as 0 on
    // both sides.
    EXPECT_GT(allocated("chosen/inner/\xff\xfe-nie-utf8"), 0);
}

TEST_F(FileShredderMeasureTest, AFolderOfOnlyFoldersAndLinksMeasuresNothing)
{
    folder("empty/a/b");
    file("target", 8000);
    link(at("target"), "empty/a/link");
    const ShredItemPtr item = FileShredder::makeItem(at("empty"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->size(), 0);
}

TEST_F(FileShredderMeasureTest, AChosenLinkMeasuresAsItselfAndADanglingOneGivesNoItem)
{
    file("folder/big", 400000);
    link(at("folder"), "to-folder");
    link(at("gone"), "dangling");
    const ShredItemPtr item = FileShredder::makeItem(at("to-folder"));
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isDirectory());
    // The link counts as a directory because it leads to one, yet its size is its own and not the
    // 400000 bytes behind it.
    EXPECT_EQ(item->size(), allocated("to-folder"));
    EXPECT_FALSE(FileShredder::makeItem(at("dangling")));
    EXPECT_FALSE(FileShredder::makeItem(at("never-there")));
}

TEST_F(FileShredderMeasureTest, AFolderOnTheWaySwappedForALinkLendsTheItemNoOtherSize)
{
    file("parent/chosen/small", 3000);
    file("outside/chosen/big", 400000);
    FileShredder::MeasureOptions options;
    // The swap happens once makeItem has looked at the folder. "outside" has a "chosen" of its
    // own, so resolving the path a second time would succeed and bring in the 400000-byte file.
    options.afterLook = [this] {
        ASSERT_EQ(::rename(at("parent").constData(), at("parent.moved").constData()), 0);
        link(at("outside"), "parent");
    };
    const ShredItemPtr item = FileShredder::makeItem(at("parent/chosen"), options);
    ASSERT_TRUE(item);
    // What the look met: the folder that was there, in the folder it lay in.
    EXPECT_EQ(item->size(), allocated("parent.moved/chosen/small"));
    struct stat st;
    ASSERT_EQ(::stat(at("parent.moved").constData(), &st), 0);
    // The parent is known by device and inode, which a rename leaves unchanged, so the moved
    // folder still matches.
    EXPECT_EQ(item->parent(), (ShredParent { true, quint64(st.st_dev), quint64(st.st_ino) }));
}

TEST_F(FileShredderMeasureTest, AnItemRemembersTheFolderItWasFoundIn)
{
    file("in/\xff.txt", 100);
    const ShredItemPtr item = FileShredder::makeItem(at("in/\xff.txt"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->nativePath(), at("in/\xff.txt"));
    EXPECT_EQ(item->size(), allocated("in/\xff.txt"));
    struct stat st;
    ASSERT_EQ(::stat(at("in").constData(), &st), 0);
    EXPECT_EQ(item->parent(), (ShredParent { true, quint64(st.st_dev), quint64(st.st_ino) }));
}

} // namespace
