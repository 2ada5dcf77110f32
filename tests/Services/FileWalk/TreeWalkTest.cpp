/*
 * Tests the sequential walk, the folder listing it can be compared with, and the measuring and
 * removal of trees, on real files in a temporary folder. The fixture makes files by raw bytes, and
 * walked() collects what a walk visits and what it tells as unreadable. Its paths are sorted, so
 * the lists the tests expect are in byte order and say nothing of the visiting order. Several
 * tests swap a folder for a link from a callback, in the middle of the walk, to pin down which of
 * the two is then entered.
 */
#include "Services/FileWalk/TreeWalk.h"
#include "Services/FileWalk/FolderListing.h"
#include "Services/FileWalk/TreeMeasure.h"
#include "Services/FileWalk/TreeRemoval.h"
#include "support/ForkedChild.h"
#include "support/TemporaryFolder.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace FileWalk;

namespace
{

class TreeWalkTest : public ::testing::Test
{
protected:
    TemporaryFolder dir;
    QByteArray root() const { return QFile::encodeName(dir.path()); }
    QByteArray at(const QByteArray& relative) const { return root() + '/' + relative; }

    // Makes the file and the folders above it: for top/a/mine first top, then top/a. What mkdir
    // answers is not looked at, since a folder may be there already; one that is really missing
    // shows when the file is opened. A failed ASSERT leaves only this helper, and the test goes
    // on.
    void file(const QByteArray& relative, int bytes)
    {
        const QByteArray path = at(relative);
        // Folder by folder, by bytes: a decoded name would make a folder of another name.
        for (qsizetype slash = relative.indexOf('/'); slash > 0;
             slash = relative.indexOf('/', slash + 1))
            ::mkdir(at(relative.left(slash)).constData(), 0755);
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << relative.toStdString();
        const QByteArray contents(bytes, 'w');
        ASSERT_EQ(::write(fd, contents.constData(), contents.size()), contents.size());
        ::close(fd);
    }
    // st_blocks counts units of 512 bytes, whatever the block size of the file system. lstat
    // measures a link itself and not its target. The answer is -1 when the entry cannot be looked
    // at.
    qint64 allocated(const QByteArray& relative) const
    {
        struct stat st;
        return ::lstat(at(relative).constData(), &st) == 0 ? qint64(st.st_blocks) * 512 : -1;
    }

    // Every path the walk visits, relative to the root, and what it told as unreadable.
    struct Walked {
        QList<QByteArray> paths;
        QList<QByteArray> unreadable;
    };
    // options is taken by value because onUnreadable is set here, over one the caller may have
    // given. The path is recorded before during is called, so an entry swapped in its own visit is
    // still among the paths.
    Walked walked(const QByteArray& from, RootLink link,
        const std::function<void(const WalkEntry&)>& during = {}, WalkOptions options = {}) const
    {
        Walked result;
        options.onUnreadable = [&](const QByteArray& path) { result.unreadable << path; };
        walk(from, link, options, [&](const WalkEntry& entry) {
            // Paths are built on the root as it was given, so cutting its length and one slash
            // leaves the relative part, even when the root is a link.
            result.paths << entry.path.sliced(from.size() + 1).toByteArray();
            if (during)
                during(entry);
            return WalkStep::next;
        });
        std::sort(result.paths.begin(), result.paths.end());
        return result;
    }
};

} // namespace

TEST_F(TreeWalkTest, NamesAreTheFileSystemsOwnBytesWhateverTheyDecodeTo)
{
    // Two names are not valid UTF-8, one begins with a byte order mark and one is valid but not
    // ASCII. The second literal is written in two parts because a hex escape takes in every hex
    // digit after it, and the b and e of begins would be read as part of it.
    const QByteArray names[] = {
        "\xff\xfe-not-utf8.cache",
        "\xef\xbb\xbf"
        "begins-with-a-byte-order-mark",
        "cut-\xc4",
        "ok-\xc4\x85",
    };
    qint64 expected = 0;
    for (const QByteArray& name : names) {
        file("top/" + name + "/inner", 5000);
        expected += allocated("top/" + name + "/inner");
    }
    const Walked result = walked(at("top"), RootLink::refuse);
    QList<QByteArray> wanted;
    for (const QByteArray& name : names)
        wanted << name << name + "/inner";
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(result.paths, wanted);
    EXPECT_TRUE(result.unreadable.isEmpty());
    // Four items for four files: the folders are not counted, and their own blocks are not in the
    // size either.
    EXPECT_EQ(measure(at("top")), (TreeSize { expected, 4 }));
    const auto listed = listNames(at("top"), RootLink::refuse, true);
    ASSERT_TRUE(listed);
    // Compared as sets, as the order of the listing is up to the file system.
    EXPECT_EQ(QSet<QByteArray>(listed->begin(), listed->end()),
        QSet<QByteArray>(std::begin(names), std::end(names)));
}

TEST_F(TreeWalkTest, AFolderReadInBatchesGivesItsWholeListingInItsOrder)
{
    // Names of 200 bytes: one read of the folder gives some hundred and fifty of them.
    for (int i = 0; i < 1500; ++i)
        file("wide/" + QByteArray::number(i).leftJustified(200, i % 2 ? 'n' : '\xff'), 0);
    file("wide/folder/inner", 1);
    // Joins name and type with a slash, which no file name can contain, so two different entries
    // cannot give the same text.
    const auto namesAndTypes = [](const FolderListing& listing, QList<QByteArray>& into) {
        for (qsizetype i = 0; i < listing.size(); ++i)
            into << listing.name(i).toByteArray() + '/' + QByteArray::number(listing.type(i));
    };
    FolderListing whole;
    ASSERT_TRUE(whole.read(openFolder(at("wide"), RootLink::refuse).get()));
    QList<QByteArray> wanted;
    namesAndTypes(whole, wanted);

    // Opened anew: each open keeps its own position in the folder, so the batches start at the
    // beginning although the listing above was read to its end.
    const Descriptor folder = openFolder(at("wide"), RootLink::refuse);
    FolderListing batch;
    QList<QByteArray> read;
    int batches = 0;
    // An empty batch marks the end, while false means that reading failed. The two must be kept
    // apart, or a failure would pass for a short folder.
    for (;;) {
        ASSERT_TRUE(batch.readBatch(folder.get()));
        if (batch.isEmpty())
            break;
        ++batches;
        namesAndTypes(batch, read);
    }
    EXPECT_EQ(read, wanted);
    // The 1500 files and the one folder among them. At some 150 names to a read that makes about
    // ten batches, well above the five asked for next.
    EXPECT_EQ(read.size(), 1501);
    EXPECT_GT(batches, 5);
    // Past its end a folder stays empty; what is not a folder cannot be read.
    EXPECT_TRUE(batch.readBatch(folder.get()));
    EXPECT_TRUE(batch.isEmpty());
    const Descriptor plain(::open(at("wide/folder/inner").constData(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(plain);
    // A failed read leaves the listing empty, so no names of an earlier folder can be taken for
    // this one's.
    EXPECT_FALSE(batch.readBatch(plain.get()));
    EXPECT_TRUE(batch.isEmpty());
}

TEST_F(TreeWalkTest, ALinkIsVisitedAsItselfAndARootLinkIsOpenedOnlyWhenAsked)
{
    file("outside/secret", 100);
    file("top/own", 100);
    ASSERT_EQ(::symlink(at("outside").constData(), at("top/link").constData()), 0);
    // chosen is a link to top, so it can serve as a root that is itself a link.
    ASSERT_EQ(::symlink(at("top").constData(), at("chosen").constData()), 0);

    struct Case {
        const char* root;
        RootLink link;
        QList<QByteArray> paths;
    };
    // The same link as root gives the whole listing when followed and nothing when refused. In no
    // case does link/secret appear: following the root does not extend to links met below it.
    const Case cases[] = {
        { "top", RootLink::refuse, { "link", "own" } },
        { "chosen", RootLink::follow, { "link", "own" } },
        { "chosen", RootLink::refuse, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        EXPECT_EQ(walked(at(c.root), c.link).paths, c.paths);
    }
    // measure looks at a link as itself, also when it is the path asked for, so the tree behind
    // chosen is not added up.
    EXPECT_EQ(measure(at("top/link")).bytes, allocated("top/link"));
    EXPECT_EQ(measure(at("chosen")).bytes, allocated("chosen"));
}

TEST_F(TreeWalkTest, AFolderSwappedForALinkWhileTheWalkRunsIsToldAndNotEntered)
{
    file("outside/secret", 100);
    file("top/a/mine", 100);
    file("top/b", 100);
    // The swap comes after a was described and before it is entered. The folder goes out of top,
    // so it is not met under its new name; entering the link would give a/secret, and entering the
    // moved folder a/mine.
    const Walked result = walked(at("top"), RootLink::refuse, [&](const WalkEntry& entry) {
        if (entry.name == "a") {
            ASSERT_EQ(::rename(at("top/a").constData(), at("moved-a").constData()), 0);
            ASSERT_EQ(::symlink(at("outside").constData(), at("top/a").constData()), 0);
        }
    });
    EXPECT_EQ(result.paths, (QList<QByteArray> { "a", "b" }));
    EXPECT_EQ(result.unreadable, QList<QByteArray> { at("top/a") });
}

TEST_F(TreeWalkTest, WhatTheListingSaysOfAnEntryOnlySparesLookUpsAndNeverChangesWhatIsVisited)
{
    file("outside/secret", 100);
    file("top/a/inner/deep", 100);
    file("top/b", 300);
    ASSERT_EQ(::symlink(at("outside").constData(), at("top/link").constData()), 0);
    // In byte order, as walked() sorts: a/inner comes before b.
    const QList<QByteArray> all { "a", "a/inner", "a/inner/deep", "b", "link" };
    struct Case {
        const char* name;
        bool openFolders;
        bool passOverLinks;
        QList<QByteArray> paths;
    };
    const Case cases[] = {
        { "folders opened to be described", true, false, all },
        { "links passed over", false, true, { "a", "a/inner", "a/inner/deep", "b" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WalkOptions options;
        options.openFoldersToDescribe = c.openFolders;
        options.passOverLinks = c.passOverLinks;
        const Walked result = walked(
            at("top"), RootLink::refuse,
            [&](const WalkEntry& entry) {
                // Described as the item itself, whichever way it was looked at.
                struct stat st;
                // A fresh lstat in the visit is the measure: the facts must agree with it whether
                // they came from an opened folder or from a look-up by name.
                ASSERT_EQ(::lstat(entry.rawPath().constData(), &st), 0);
                EXPECT_TRUE(entry.facts.isSameItem(st)) << entry.rawPath().constData();
                EXPECT_EQ(entry.facts.isDirectory, S_ISDIR(st.st_mode));
                EXPECT_EQ(entry.facts.allocatedSize, allocatedBytes(st));
                EXPECT_EQ(entry.facts.modifiedMs, EntryFacts::of(st).modifiedMs);
                // A descriptor comes with the entry only for folders, and only when the option
                // asks for it. The link to outside must have none, although it points to a folder.
                EXPECT_EQ(entry.opened >= 0, c.openFolders && S_ISDIR(st.st_mode));
            },
            options);
        EXPECT_EQ(result.paths, c.paths);
        EXPECT_TRUE(result.unreadable.isEmpty());
    }
}

TEST_F(TreeWalkTest, AFolderOpenedToBeDescribedIsEnteredAsItWasOpenedAndALinkInItsPlaceNever)
{
    file("outside/secret", 100);
    struct Case {
        const char* name;
        // Swapped in the look before the folder is described, or during its visit.
        bool beforeItsVisit;
        QList<QByteArray> paths;
    };
    const Case cases[] = {
        // Met as the link it has become: visited as a link and not entered.
        { "swapped before it is described", true, { "a", "b" } },
        // Already open when swapped: what is entered is the folder that was described.
        { "swapped during its visit", false, { "a", "a/mine", "b" } },
    };
    // Each case gets a tree of its own, top1 and top2, because the swap leaves the first one
    // changed.
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray top = "top" + QByteArray::number(++made);
        file(top + "/a/mine", 100);
        file(top + "/b", 100);
        const QByteArray folder = at(top + "/a");
        // The folder stays under the same parent as a-moved, and the expected paths show that it
        // is not visited under that name.
        const auto swap = [&] {
            ASSERT_EQ(::rename(folder.constData(), (folder + "-moved").constData()), 0);
            ASSERT_EQ(::symlink(at("outside").constData(), folder.constData()), 0);
        };
        WalkOptions options;
        options.openFoldersToDescribe = true;
        // Used for its timing alone: it is asked about a path before the entry is described. It
        // answers false, so nothing is left out.
        options.leaveOut = [&](QByteArrayView path) {
            if (c.beforeItsVisit && path == folder)
                swap();
            return false;
        };
        const Walked result = walked(
            at(top), RootLink::refuse,
            [&](const WalkEntry& entry) {
                if (!c.beforeItsVisit && entry.path == folder)
                    swap();
            },
            options);
        EXPECT_EQ(result.paths, c.paths);
        // Nothing is told in either case, unlike the swap without this option: the walk meets a
        // plain link, or already holds the folder it described.
        EXPECT_TRUE(result.unreadable.isEmpty());
    }
}

TEST_F(TreeWalkTest, ATreeDeeperThanAnyPathIsWalkedAndRemovedWithFewDescriptors)
{
    constexpr int levels = 3000;
    TestFiles::writeDeepChain(dir.path() + QStringLiteral("/top"), levels);
    // Well below the depth: one descriptor per level would run out long before the bottom.
    const auto answer = ForkedChild::runWithDescriptorLimit(40, [&] {
        qint64 files = 0;
        qint64 unreadable = 0;
        WalkOptions options;
        options.descriptorBudget = 16;
        options.onUnreadable = [&](const QByteArray&) { ++unreadable; };
        walk(at("top"), RootLink::refuse, options, [&](const WalkEntry& entry) {
            // Folders are visited too, so only regular files are counted; the chain has one at
            // each level.
            files += entry.facts.isRegular ? 1 : 0;
            return WalkStep::next;
        });
        // No budget is given here, so what measure uses by itself also has to fit under the limit
        // of 40.
        const qint64 measured = measure(at("top")).items;
        const Descriptor parent = openFolder(root(), RootLink::refuse);
        // Removal works from the open parent and a name, with the same budget of 16 as the walk.
        const bool removed = removeTreeAt(parent.get(), "top", 16);
        return QByteArray::number(files) + ' ' + QByteArray::number(measured) + ' '
            + QByteArray::number(unreadable) + (removed ? " removed" : " kept");
    });
    ASSERT_TRUE(answer);
    // With 3000 levels the text must read 3000 3000 0 removed: files walked, items measured,
    // folders told as unreadable, and the removal.
    EXPECT_EQ(
        *answer, QByteArray::number(levels) + ' ' + QByteArray::number(levels) + " 0 removed");
    EXPECT_FALSE(TestFiles::existsRaw(at("top")));
}

TEST_F(TreeWalkTest, RemovalTakesALinkItselfAndLeavesWhatItPointsTo)
{
    file("outside/secret", 100);
    file("top/a/b/c", 100);
    // The link lies inside the tree, so removal meets it on its way down; if it were entered,
    // outside/secret would be lost.
    ASSERT_EQ(::symlink(at("outside").constData(), at("top/a/link").constData()), 0);
    const Descriptor parent = openFolder(root(), RootLink::refuse);
    EXPECT_TRUE(removeTreeAt(parent.get(), "top"));
    EXPECT_FALSE(TestFiles::existsRaw(at("top")));
    EXPECT_TRUE(TestFiles::existsRaw(at("outside/secret")));
    // Starts at 0, so the ENOENT below can only have been set by the call. A missing tree is a
    // failure with a reason, not a removal already done.
    int error = 0;
    EXPECT_FALSE(removeTreeAt(parent.get(), "missing", 64, &error));
    EXPECT_EQ(error, ENOENT);
}
