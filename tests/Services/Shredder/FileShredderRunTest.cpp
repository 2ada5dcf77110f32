/*
 * Runs FileShredder::shred on targets recorded earlier by makeItem, then checks the result, what
 * is left on disk, the progress reports and the error log. Many tests change the tree between
 * recording and removal, either before the run or from the beforeRemoval hook, which acts after
 * the run's own check of the item. That order matters: a target made after the change would
 * describe the new tree and test nothing.
 */
#include "Services/Shredder/FileShredder.h"

#include "Services/Core/AppLogger.h"
#include "support/FakeVolumes.h"
#include "support/LoggedLines.h"

#include "ShredFixture.h"

#include <cstring>

namespace
{

// Gives the tests a logger of their own and gathers the progress reports. logFolder has to stay
// declared before logger, which is built from its path and destroyed before it. The progress list
// is not cleared between runs, so a test that counts reports should call shred once.
class FileShredderRunTest : public ShredFixture
{
protected:
    TemporaryFolder logFolder;
    AppLogger logger { logFolder.path() };
    std::vector<ShredProgress> progress;

    ShredTarget target(const QByteArray& relative)
    {
        const ShredItemPtr item = FileShredder::makeItem(at(relative));
        EXPECT_TRUE(item) << relative.toStdString();
        // ASSERT cannot be used in a function that returns a value, so a missing item is reported
        // above and an empty target returned instead of dereferencing null.
        return item ? item->target() : ShredTarget {};
    }

    FileShredder::Result shred(const std::vector<ShredTarget>& items,
        std::function<void(const ShredTarget&)> beforeRemoval = {})
    {
        FileShredder::RunOptions options;
        options.logger = &logger;
        options.beforeRemoval = std::move(beforeRemoval);
        return FileShredder::shred(
            items, [this](const ShredProgress& p) { progress.push_back(p); }, options);
    }

    QStringList errors() const
    {
        QStringList lines = loggedLines(const_cast<AppLogger&>(logger));
        lines.removeIf([](const QString& line) { return !line.startsWith(u"[ERROR]"); });
        return lines;
    }

    // Log lines and progress carry text while targets carry bytes, so this is meant for names that
    // are valid UTF-8; other bytes would be replaced in the conversion.
    QString shown(const QByteArray& relative) const { return QString::fromUtf8(at(relative)); }
};

TEST_F(FileShredderRunTest, AnItemGoneBeforeTheRunIsLoggedAndTheOthersAreCounted)
{
    file("one.txt", 5000);
    file("two/inner.txt", 7000);
    file("three/deep/file", 9000);
    const std::vector<ShredTarget> items = { target("one.txt"), target("two"), target("three") };
    ASSERT_EQ(::unlink(at("two/inner.txt").constData()), 0);
    ASSERT_EQ(::rmdir(at("two").constData()), 0);

    const FileShredder::Result result = shred(items);

    // The result holds the number of items shredded, the bytes freed and the paths that were
    // already gone. The missing folder adds to neither of the first two, though its target still
    // carries the size measured earlier.
    EXPECT_EQ(result, (FileShredder::Result { 2, items[0].size + items[2].size, { at("two") } }));
    EXPECT_GT(result.bytesFreed, 0);
    EXPECT_FALSE(exists("one.txt"));
    EXPECT_FALSE(exists("three"));
    EXPECT_EQ(errors(),
        QStringList { QStringLiteral("[ERROR] [shredder] Niszczarka: nie udało się usunąć '")
            + shown("two") + QStringLiteral("' - ")
            + QString::fromLocal8Bit(std::strerror(ENOENT)) });
    ASSERT_EQ(progress.size(), 3u);
    EXPECT_EQ(progress[0], (ShredProgress { 1, 3, shown("one.txt"), items[0].size }));
    // A failed item still moves the count on: the second report says 2 of 3, while the freed bytes
    // stay at the size of the first item.
    EXPECT_EQ(progress[1], (ShredProgress { 2, 3, shown("two"), items[0].size }));
    EXPECT_EQ(progress[2], (ShredProgress { 3, 3, shown("three"), result.bytesFreed }));
}

TEST_F(FileShredderRunTest, WhatWasGoneWhenItsTurnCameIsNamedAndNothingElse)
{
    // Gone with its folder before the run, gone at the last moment, and still there.
    file("folder/inside.txt", 3000);
    file("late.txt", 3000);
    file("kept/file", 3000);
    const std::vector<ShredTarget> items
        = { target("folder/inside.txt"), target("late.txt"), target("kept/file") };
    ASSERT_EQ(::unlink(at("folder/inside.txt").constData()), 0);
    ASSERT_EQ(::rmdir(at("folder").constData()), 0);

    // The hook gets each item that has come as far as removal, so it compares paths to delete only
    // the late one. That file was still there when checked and is missing a moment later, and it
    // has to end up in the same list as the one that vanished before the run.
    const FileShredder::Result result = shred(items, [this](const ShredTarget& item) {
        if (item.nativePath == at("late.txt")) {
            ASSERT_EQ(::unlink(at("late.txt").constData()), 0);
        }
    });

    EXPECT_EQ(result,
        (FileShredder::Result { 1, items[2].size, { at("folder/inside.txt"), at("late.txt") } }));
    EXPECT_FALSE(exists("kept/file"));
    EXPECT_EQ(errors().size(), 2);
}

TEST_F(FileShredderRunTest, AnEmptyRunReportsNothing)
{
    EXPECT_EQ(shred({}), (FileShredder::Result { 0, 0, {} }));
    EXPECT_TRUE(progress.empty());
}

TEST_F(FileShredderRunTest, ASubfolderSwappedForALinkAfterTheCheckLeavesItsTargetAlone)
{
    file("chosen/sub/file", 3000);
    file("outside/keep", 3000);
    const ShredTarget item = target("chosen");
    // The link takes the place of a real subfolder once the check is over. Removing "chosen" has
    // to delete the link itself and not follow it into "outside".
    const FileShredder::Result result = shred({ item }, [this](const ShredTarget&) {
        ASSERT_EQ(::rename(at("chosen/sub").constData(), at("moved-sub").constData()), 0);
        link(at("outside"), "chosen/sub");
    });
    EXPECT_EQ(result.shredded, 1);
    EXPECT_FALSE(exists("chosen"));
    EXPECT_TRUE(exists("outside/keep"));
}

TEST_F(FileShredderRunTest, AParentSwappedForALinkAfterTheCheckLeavesTheOtherFolderAlone)
{
    file("parent/victim/file", 3000);
    file("outside/victim/keep", 3000);
    const ShredTarget item = target("parent/victim");
    // After the swap the old path leads to outside/victim, a folder with the same name, so a
    // removal that resolved the path again would delete the wrong one.
    const FileShredder::Result result = shred({ item }, [this](const ShredTarget&) {
        ASSERT_EQ(::rename(at("parent").constData(), at("parent.moved").constData()), 0);
        link(at("outside"), "parent");
    });
    // The folder the user chose went, from where it now lies; the other is untouched.
    EXPECT_EQ(result.shredded, 1);
    EXPECT_FALSE(exists("parent.moved/victim"));
    EXPECT_TRUE(exists("outside/victim/keep"));
}

TEST_F(FileShredderRunTest, AParentSwappedBeforeTheRunRemovesNothing)
{
    file("parent/victim/file", 3000);
    file("outside/victim/keep", 3000);
    const ShredTarget item = target("parent/victim");
    ASSERT_EQ(::rename(at("parent").constData(), at("parent.moved").constData()), 0);
    link(at("outside"), "parent");

    // The same swap made before the run is caught, since the parent found now is not the one
    // recorded in the target, and the error is ESTALE. The list of gone paths stays empty because
    // something does lie at that path.
    EXPECT_EQ(shred({ item }), (FileShredder::Result { 0, 0, {} }));
    EXPECT_TRUE(exists("outside/victim/keep"));
    EXPECT_TRUE(exists("parent.moved/victim/file"));
    EXPECT_EQ(errors(),
        QStringList { QStringLiteral("[ERROR] [shredder] Niszczarka: nie udało się usunąć '")
            + shown("parent/victim") + QStringLiteral("' - ")
            + QString::fromLocal8Bit(std::strerror(ESTALE)) });
}

TEST_F(FileShredderRunTest, ANameThatIsNotUtf8GoesByItsBytes)
{
    file("\xff\xfe.bin", 4000);
    // Both names turn into the same replacement characters when decoded as UTF-8, so only their
    // raw bytes tell which file to delete.
    file("\xff\xfd.bin", 4000);
    const ShredTarget item = target("\xff\xfe.bin");
    EXPECT_EQ(shred({ item }), (FileShredder::Result { 1, item.size, {} }));
    EXPECT_FALSE(exists("\xff\xfe.bin"));
    EXPECT_TRUE(exists("\xff\xfd.bin"));
}

TEST_F(FileShredderRunTest, ALocationRefusedAtTheRunStays)
{
    file("volume/data", 3000);
    // The target is made before the fake volume list is in place, so the refusal can only come
    // from the check that shred makes for itself.
    const ShredTarget item = target("volume");
    auto volumes = std::make_shared<FakeVolumes>();
    volumes->volumes = std::vector<Platform::MountedVolume> { volumeAt(dir.path() + "/volume") };
    const Platform::ScopedSeam<Platform::Volumes> seam(volumes);

    // A refused item is not a gone one, so the list stays empty, yet it is logged and counted as
    // processed in the progress.
    EXPECT_EQ(shred({ item }), (FileShredder::Result { 0, 0, {} }));
    EXPECT_TRUE(exists("volume/data"));
    EXPECT_EQ(errors(),
        QStringList {
            QStringLiteral("[ERROR] [shredder] Niszczarka: pominięto niebezpieczną ścieżkę '")
            + shown("volume") + QStringLiteral("' - Nie można zniszczyć całego wolumenu") });
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0].processed, 1);
}

} // namespace
