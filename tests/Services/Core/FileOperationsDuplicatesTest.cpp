/*
 * Checks which copies deleteDuplicates may move to the Trash and what it reports back. Copies are
 * recorded with their size and date at that moment, a test may then alter the files, and remove()
 * passes the groups and the selected paths on with a trash step that really moves files within the
 * fake home. A copy goes only if an unselected member of its group is still unchanged and the copy
 * itself still matches. The result holds the number moved, the bytes freed, the number skipped and
 * the paths found changed.
 */
#include "Services/Core/CleanupInProgress.h"
#include "Services/Core/FileOperations.h"
#include "Services/Core/FileStamp.h"
#include "support/MacHomeBuilder.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

using FileOperations::DuplicateDeletion;
using Platform::ScopedSeam;

namespace
{

// Copies recorded as the finder records them, and a trash step as the duplicate screen
// has it: the real Trash of the fake home, each move collected for the journal.
class DeleteDuplicatesTest : public ::testing::Test
{
protected:
    // Must stay ahead of paths, whose initializer calls mac.paths().
    MacHomeBuilder mac;
    ScopedSeam<Platform::Paths> paths { mac.paths() };
    // The moves as a removal run gathers them.
    QList<CleanupInProgress::Pair> moves;
    // Paths the trash step was asked to move, noted before the attempt; moves gets an entry only
    // when the attempt succeeded.
    QStringList trashed;
    const QByteArray bytes = QByteArray(300000, 'd') + "koniec";

    // Writes the file first and then reads its stamp, so the record matches the disk until a test
    // changes something. Leaving the contents out gives the common 300,006 bytes, which makes such
    // files duplicates of one another.
    DuplicateFilePtr copy(const QString& relative, const QByteArray& contents = {})
    {
        const QString path = mac.file(relative, contents.isEmpty() ? bytes : contents);
        const auto stamp = readFileStamp(path);
        return std::make_shared<DuplicateFile>(path, stamp->size, stamp->modificationDate);
    }

    // The same text is used for groups of different bytes, so it tells nothing about what the
    // files hold.
    DuplicateGroupPtr group(QList<DuplicateFilePtr> files)
    {
        return std::make_shared<DuplicateGroup>(QStringLiteral("sha1"), std::move(files));
    }

    // The selection becomes a set of paths, so its order is lost; the order of the moves follows
    // the groups.
    DuplicateDeletion remove(
        const QList<DuplicateGroupPtr>& groups, const QList<DuplicateFilePtr>& selected)
    {
        QSet<QString> urls;
        for (const auto& file : selected)
            urls.insert(file->url());
        return FileOperations::deleteDuplicates(groups, urls, [this](const QString& url) {
            trashed.append(url);
            const auto location = FileOperations::moveToTrashReturningURL(url);
            if (location)
                moves.append({ QFile::encodeName(url), QFile::encodeName(*location) });
            // Tells deleteDuplicates whether the copy really went, which decides between moved and
            // skipped.
            return location.has_value();
        });
    }

    static bool present(const DuplicateFilePtr& file) { return QFileInfo::exists(file->url()); }

    // A second name of the file, recorded as the finder records a copy.
    DuplicateFilePtr hardLinkOf(const DuplicateFilePtr& file, const QString& relative)
    {
        const QString linkPath = mac.inHome(relative);
        // The link may be meant for a folder that no copy has created yet, and link() does not
        // make one.
        QDir().mkpath(QFileInfo(linkPath).path());
        EXPECT_EQ(::link(QFile::encodeName(file->url()).constData(),
                      QFile::encodeName(linkPath).constData()),
            0);
        const auto stamp = readFileStamp(linkPath);
        return std::make_shared<DuplicateFile>(linkPath, stamp->size, stamp->modificationDate);
    }

    // The same bytes and size, a different date: what a rewrite in place leaves.
    void touchLater(const DuplicateFilePtr& file)
    {
        // Counts from the recorded date rather than the present time, so the difference is there
        // however fast the test runs.
        mac.touch(file->url(), file->modificationDate()->addSecs(60));
    }
};

} // namespace

TEST_F(DeleteDuplicatesTest, MovesSelectedCopiesAndKeepsTheFirstUnselectedOne)
{
    // The copy left unselected is the second in its group, so the keeper is not simply the first
    // one listed.
    const auto a = copy("Photos/a.jpg"), b = copy("Photos/b.jpg"), c = copy("Backup/c.jpg");
    const auto x = copy("Other/x.bin", "inna treść"), y = copy("Other/y.bin", "inna treść");
    const auto result = remove({ group({ a, b, c }), group({ x, y }) }, { a, c, y });

    // Two copies of 300,006 bytes and one of 12 give 600,024 bytes freed.
    EXPECT_EQ(result, (DuplicateDeletion { 3, 2 * a->size() + y->size(), 0 }));
    EXPECT_FALSE(present(a));
    EXPECT_TRUE(present(b));
    EXPECT_FALSE(present(c));
    EXPECT_TRUE(present(x));
    EXPECT_EQ(trashed, QStringList({ a->url(), c->url(), y->url() }));
    ASSERT_EQ(moves.size(), 3);
    EXPECT_EQ(moves[0].original, QFile::encodeName(a->url()));
    EXPECT_EQ(TestFiles::read(QFile::decodeName(moves[0].trashed)), bytes);
}

TEST_F(DeleteDuplicatesTest, NothingSelectedOrEverythingSelectedMovesNothing)
{
    const auto a = copy("a.jpg"), b = copy("b.jpg");
    EXPECT_EQ(remove({ group({ a, b }) }, {}), (DuplicateDeletion { 0, 0, 0 }));
    // With every copy selected no keeper is left, so the whole group stays and both count as
    // skipped. Neither file has changed, so no path is named.
    EXPECT_EQ(remove({ group({ a, b }) }, { a, b }), (DuplicateDeletion { 0, 0, 2 }));
    EXPECT_TRUE(present(a) && present(b));
    EXPECT_TRUE(trashed.isEmpty());
}

TEST_F(DeleteDuplicatesTest, AKeeperChangedSinceTheScanProtectsItsWholeGroup)
{
    struct Case {
        const char* change;
        std::function<void(const DuplicateFilePtr&)> apply;
    };
    const Case cases[] = {
        { "rewritten", [](const DuplicateFilePtr& f) { TestFiles::write(f->url(), "krótszy"); } },
        { "touched", [this](const DuplicateFilePtr& f) { touchLater(f); } },
        { "removed", [](const DuplicateFilePtr& f) { QFile::remove(f->url()); } },
        { "made a link",
            [this](const DuplicateFilePtr& f) {
                // The original is moved aside and a link put under its name. Reading through the
                // link would still give the same bytes, so the keeper is refused for being a link.
                const QString elsewhere = f->url() + ".moved";
                QFile::rename(f->url(), elsewhere);
                ::symlink(QFile::encodeName(elsewhere).constData(),
                    QFile::encodeName(f->url()).constData());
            } },
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // A folder per case keeps the altered keeper of one run away from the next.
        const QString folder = QStringLiteral("Run%1/").arg(++run);
        const auto keeper = copy(folder + "keeper.jpg");
        const auto first = copy(folder + "first.jpg"), second = copy(folder + "second.jpg");
        c.apply(keeper);
        // The keeper is no longer the file the scan saw: no duplicate of the others now.
        EXPECT_EQ(remove({ group({ keeper, first, second }) }, { first, second }),
            (DuplicateDeletion { 0, 0, 2, { keeper->nativePath() } }));
        EXPECT_TRUE(present(first) && present(second));
    }
    EXPECT_TRUE(trashed.isEmpty());
}

TEST_F(DeleteDuplicatesTest, AChangedOrDifferentCopyIsSkippedWhileTheOthersGo)
{
    const auto keeper = copy("keeper.jpg");
    const auto resized = copy("resized.jpg"), touched = copy("touched.jpg");
    const auto differing = copy("differing.jpg"), linked = copy("linked.jpg");
    // Comes last in the group, which shows that the four skipped before it do not stop the run.
    const auto good = copy("good.jpg");
    TestFiles::write(resized->url(), bytes + "więcej");
    touchLater(touched);
    // Same size and date as recorded, other bytes: only the byte comparison can tell.
    QByteArray other = bytes;
    other[1000] = 'X';
    TestFiles::write(differing->url(), other);
    // Writing moved the date, so it is put back to the recorded one; otherwise the stamp would
    // give the file away before its bytes were compared.
    mac.touch(differing->url(), *differing->modificationDate());
    // Replaced by a link to the keeper, through which the bytes would compare as equal.
    QFile::remove(linked->url());
    ::symlink(
        QFile::encodeName(keeper->url()).constData(), QFile::encodeName(linked->url()).constData());

    const QList<DuplicateFilePtr> selected { resized, touched, differing, linked, good };
    const auto result
        = remove({ group({ keeper, resized, touched, differing, linked, good }) }, selected);
    // Each skipped for what its check met, and named so it is listed no more.
    EXPECT_EQ(result,
        (DuplicateDeletion { 1, good->size(), 4,
            { resized->nativePath(), touched->nativePath(), differing->nativePath(),
                linked->nativePath() } }));
    EXPECT_EQ(trashed, QStringList({ good->url() }));
    EXPECT_TRUE(present(keeper));
    EXPECT_TRUE(present(resized) && present(touched) && present(differing) && present(linked));
}

TEST_F(DeleteDuplicatesTest, AHardLinkToTheKeptFileIsNeverTrashed)
{
    const auto keeper = copy("keeper.jpg");
    // Passes both the stamp and the byte comparison, as it is the keeper under another name. It
    // counts as skipped, but its path is not reported as changed.
    const auto hardLink = hardLinkOf(keeper, QStringLiteral("Copies/same-file.jpg"));
    const auto realCopy = copy("Copies/real.jpg");

    const auto result = remove({ group({ keeper, hardLink, realCopy }) }, { hardLink, realCopy });
    // The link shares the keeper's bytes, so only the real copy frees anything.
    EXPECT_EQ(result, (DuplicateDeletion { 1, realCopy->size(), 1 }));
    EXPECT_TRUE(present(keeper));
    EXPECT_TRUE(present(hardLink));
    EXPECT_EQ(trashed, QStringList({ realCopy->url() }));
}

TEST_F(DeleteDuplicatesTest, AFileFreesItsBytesOnceAndOnlyWhenEveryNameOfItWent)
{
    struct Case {
        const char* what;
        bool linkInGroup;
        bool linkSelected;
        int count;
        bool frees;
    };
    // Two names of one file can both count as moved while its size is added once. When a name
    // stays behind, in the group or outside it, the move still counts but frees 0 bytes.
    const Case cases[] = {
        // Two names of one copy, both moved: its bytes once.
        { "both names moved", true, true, 2, true },
        // A second name outside the groups keeps the bytes on disk.
        { "a name left outside", false, false, 1, false },
        // Left unchecked in the group, the second name stays with the bytes.
        { "a name left in the group", true, false, 1, false },
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = QStringLiteral("Round%1/").arg(++round);
        const auto keeper = copy(folder + QStringLiteral("keeper.jpg"));
        const auto spare = copy(folder + QStringLiteral("spare.jpg"));
        // Adding a name leaves the size and modification date alone, so the stamp recorded for
        // spare still holds.
        const auto link = hardLinkOf(spare, folder + QStringLiteral("spare-link.jpg"));
        QList<DuplicateFilePtr> members { keeper, spare };
        if (c.linkInGroup)
            members.append(link);
        QList<DuplicateFilePtr> selected { spare };
        if (c.linkSelected)
            selected.append(link);

        const auto result = remove({ group(members) }, selected);
        EXPECT_EQ(result, (DuplicateDeletion { c.count, c.frees ? spare->size() : 0, 0 }));
        EXPECT_TRUE(present(keeper));
        EXPECT_FALSE(present(spare));
    }
}

TEST_F(DeleteDuplicatesTest, AFailedTrashStepCountsAsSkipped)
{
    const auto keeper = copy("keeper.jpg"), other = copy("other.jpg");
    // Calls deleteDuplicates directly, since the fixture's own step would really move the file. A
    // refusal counts as one skipped, with no bytes freed and no path named, because the copy
    // itself had not changed.
    const auto result = FileOperations::deleteDuplicates(
        { group({ keeper, other }) }, { other->url() }, [](const QString&) { return false; });
    EXPECT_EQ(result, (DuplicateDeletion { 0, 0, 1 }));
    EXPECT_TRUE(present(other));
}
