/*
 * Runs the search for large files over real folder trees and checks what is listed, in which
 * order, what is skipped, what is recorded as unreadable and which progress reports arrive. Most
 * tests swap the function that reads an entry's metadata for one that takes the size from the
 * file's name and notes the name, so huge files cost nothing and a test can prove that an entry
 * was not even looked at. The fixture collects the reports of its runs; those with a file announce
 * a listing, those without one mark a count. Several tests repeat a walk with helper threads and
 * expect the same list.
 */
#include "Services/LargeFiles/LargeFilesFinder.h"

#include "App/LargeRemovalStore.h"
#include "App/WynikiSkanow.h"
#include "Foundation/CancellationToken.h"
#include "Services/Core/CleanupJournal.h"
#include "support/AsNobody.h"
#include "support/FakeTrash.h"
#include "support/MacHomeBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <optional>
#include <ostream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr qint64 MiB = 1 << 20;
// The tests below rely on this being 524288000 bytes, that is 500 MiB, because some file names
// spell the number out.
constexpr qint64 threshold = LargeFilesFinder::threshold;

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// What a file occupies, as the finder is meant to measure it.
qint64 occupied(const QString& path)
{
    // lstat describes a link itself, not its target. st_blocks counts units of 512 bytes whatever
    // the block size of the file system, so 8 blocks are 4096 bytes. The -1 for a failed call can
    // equal no real size.
    struct stat st;
    if (::lstat(native(path).constData(), &st) != 0)
        return -1;
    return qint64(st.st_blocks) * 512;
}

// Real metadata, except that a file named "…@<bytes>…" occupies <bytes>: large sizes
// without writing them. Every name described is noted, in order.
struct SizedByName {
    // With helpers the reader is called from several threads at once, so appending to the list has
    // to be guarded.
    std::mutex lock;
    QList<QByteArray> described;

    // The returned function keeps a pointer to this object, which therefore has to outlive the
    // finder that uses it.
    LargeFilesFinder::ReadFacts reader()
    {
        return [this](int folder, const char* name) {
            // The real facts come first, so folders, links and unreadable entries stay what they
            // are and only the occupied size of a regular file is replaced.
            FileWalk::EntryFacts facts = FileWalk::factsAt(folder, name);
            const QByteArray bytes(name);
            {
                const std::lock_guard guard(lock);
                // Noted before any test of the kind or the name. A name absent from the list was
                // therefore never described, which is how tests show that the walk stayed out of a
                // place.
                described << bytes;
            }
            const qsizetype at = bytes.indexOf('@');
            if (at >= 0 && facts.isRegular) {
                qsizetype end = at + 1;
                // Names may hold bytes above 127, which are negative where char is signed, and
                // isdigit is undefined for those; hence the cast.
                while (end < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[end])))
                    ++end;
                facts.allocatedSize = bytes.mid(at + 1, end - at - 1).toLongLong();
            }
            return facts;
        };
    }
};

// The part of a listed file that tests compare. Times and ids are left out because they differ
// from run to run.
struct Listed {
    QString url;
    qint64 size;
    bool operator==(const Listed&) const = default;
};

// GoogleTest finds this function by its name and argument type and uses it to print a readable
// path and size when a comparison fails.
void PrintTo(const Listed& file, std::ostream* out)
{
    *out << file.url.toStdString() << " (" << file.size << ')';
}

std::vector<Listed> listed(const QList<LargeFilePtr>& files)
{
    std::vector<Listed> out;
    for (const LargeFilePtr& file : files)
        out.push_back({ file->url(), file->size() });
    return out;
}

class LargeFilesFinderTest : public ::testing::Test
{
protected:
    MacHomeBuilder mac;
    // Shared with the finders the tests build, so a progress callback can pause or cancel a walk
    // that is under way.
    std::shared_ptr<CancellationToken> token = std::make_shared<CancellationToken>();
    SizedByName sizes;
    // Grows over the runs of one test. A test that looks at the reports of a later walk has to
    // clear it first.
    std::vector<LargeFileProgress> reports;

    LargeFilesFinder::Options sizedOptions()
    {
        LargeFilesFinder::Options options;
        options.readFacts = sizes.reader();
        return options;
    }

    // Keeps each report before passing it to the extra callback. The list is appended to without a
    // lock, so the finder has to deliver reports one at a time even when helpers walk.
    QList<LargeFilePtr> run(LargeFilesFinder& finder, const QStringList& roots,
        std::function<void(const LargeFileProgress&)> also = {})
    {
        QList<QByteArray> nativeRoots;
        for (const QString& root : roots)
            nativeRoots << native(root);
        return finder.find(nativeRoots, [this, also](const LargeFileProgress& progress) {
            reports.push_back(progress);
            if (also)
                also(progress);
        });
    }

    // The finder is gone when this returns, so tests that also need its read issues build their
    // own.
    QList<LargeFilePtr> runSized(const QStringList& roots)
    {
        LargeFilesFinder finder(token, sizedOptions());
        return run(finder, roots);
    }

    // Reports that announce a listed file, in the order they arrived.
    std::vector<LargeFileProgress> foundReports() const
    {
        std::vector<LargeFileProgress> out;
        std::copy_if(reports.begin(), reports.end(), std::back_inserter(out),
            [](const LargeFileProgress& report) { return report.foundFile != nullptr; });
        return out;
    }

    // The counts at which a report came without a file: the first counted file and then every
    // 500th.
    std::vector<qint64> countReports() const
    {
        std::vector<qint64> out;
        for (const LargeFileProgress& report : reports)
            if (!report.foundFile)
                out.push_back(report.scanned);
        return out;
    }

    // One root walked in turn, then side by side on three threads; reports holds the second
    // walk's.
    struct BothWays {
        std::vector<Listed> inTurn;
        std::vector<qint64> countsInTurn;
        std::vector<Listed> sideBySide;
        qint64 issuesSideBySide = 0;
    };
    // The first walk's counts are copied before the reports are cleared for the second. The caller
    // has to start with empty reports, or older counts end up in countsInTurn.
    BothWays walkedBothWays(const QString& root)
    {
        BothWays walked;
        walked.inTurn = listed(runSized({ root }));
        walked.countsInTurn = countReports();
        reports.clear();
        // Declared before the finder, so it is destroyed after it.
        QThreadPool pool;
        pool.setMaxThreadCount(3);
        LargeFilesFinder::Options options = sizedOptions();
        options.walkPool = &pool;
        options.helpers = 3;
        LargeFilesFinder finder(token, options);
        walked.sideBySide = listed(run(finder, { root }));
        walked.issuesSideBySide = finder.readIssues().count;
        return walked;
    }

    // Makes a file that really takes up the space. A refusal, for example from a full disk, is
    // kept in the fixture and not raised here, so a test can make all its files and then skip
    // itself once.
    QString reserved(const QString& path, qint64 bytes)
    {
        const MacHomeBuilder::Reserved made = mac.reservedFileOfSize(path, bytes);
        if (!made.made())
            refusal = made.refusal;
        return made.path;
    }

    // Stays empty as long as no reservation has failed; later failures replace earlier ones.
    QString refusal;
};

} // namespace

TEST_F(LargeFilesFinderTest, NoRootsGiveNothingAndNoReport)
{
    LargeFilesFinder finder(token);
    EXPECT_TRUE(run(finder, {}).isEmpty());
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(finder.readIssues(), ScanReadIssues {});
}

TEST_F(LargeFilesFinderTest, ListsTheLargeFilesOfAHomeByWhatTheyOccupyLargestFirst)
{
    const QString film = reserved(QStringLiteral("Movies/Wakacje 2024.mov"), 900 * MiB);
    // Exactly the threshold, so the edge itself has to count as large.
    const QString image = reserved(QStringLiteral("Downloads/Instalator.dmg"), threshold);
    const QString hidden = reserved(QStringLiteral(".maszyny/dysk.img"), 700 * MiB);
    // One byte short of the threshold, yet it occupies whole blocks: at least the threshold.
    const QString almost = reserved(QStringLiteral("Documents/prawie.bin"), threshold - 1);
    // This file and the next are well over the threshold, so only their place, inside a bundle or
    // in the Trash, can keep them out of the list.
    reserved(QStringLiteral("Applications/Odtwarzacz.app/Contents/Resources/intro.mov"), 600 * MiB);
    reserved(QStringLiteral(".Trash/stary film.mov"), 600 * MiB);
    if (!refusal.isEmpty())
        GTEST_SKIP() << refusal.toStdString();
    // Four gibibytes long, nothing occupied.
    const QString sparse = mac.file(QStringLiteral("Documents/rzadki.raw"));
    // Extending a file with truncate sets its length without writing data, so it takes up next to
    // nothing. The LL keeps the shift in 64 bits, as 4 << 30 does not fit in an int.
    ASSERT_EQ(::truncate(native(sparse).constData(), 4LL << 30), 0);
    mac.fileOfSize(QStringLiteral("Documents/notatki.txt"), 3000);
    mac.symlink(QStringLiteral("Desktop/film.mov"), film);

    LargeFilesFinder finder(token);
    const QList<LargeFilePtr> files = run(finder, { mac.home() });
    // Whole blocks (and, on some file systems, a block of the file's own bookkeeping).
    ASSERT_GE(occupied(almost), threshold);
    // The image and the nearly large file occupy about the same.
    std::vector<Listed> got = listed(files);
    // Has to stop the test on a mismatch, because the entries are read by index below.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], (Listed { film, occupied(film) }));
    EXPECT_EQ(got[1], (Listed { hidden, occupied(hidden) }));
    // Their occupied sizes may be equal or differ by a block, so either may come first. The check
    // takes them as a set and then asks only that sizes do not rise.
    EXPECT_EQ(QSet<QString>({ got[2].url, got[3].url }), QSet<QString>({ image, almost }));
    EXPECT_EQ(got[2].size, occupied(got[2].url));
    EXPECT_EQ(got[3].size, occupied(got[3].url));
    EXPECT_GE(got[2].size, got[3].size);
    for (const LargeFilePtr& file : files) {
        EXPECT_EQ(file->nativePath(), native(file->url()));
        EXPECT_EQ(file->modificationDate(), QFileInfo(file->url()).lastModified());
        EXPECT_FALSE(file->selected());
    }
    // Four different ids leave a set of four; a repeated one would shrink it.
    EXPECT_EQ(
        QSet<QUuid>({ files[0]->id(), files[1]->id(), files[2]->id(), files[3]->id() }).size(), 4);

    // Counted: the four listed, the sparse file and the notes; nothing in the bundle or
    // the Trash, no link. Each listing is announced with the file it adds.
    const std::vector<LargeFileProgress> found = foundReports();
    ASSERT_EQ(found.size(), 4u);
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].found, qint64(i + 1));
        EXPECT_EQ(found[i].currentPath, found[i].foundFile->url());
        // Six is the total of counted files. The walk's order is up to the file system, so the
        // exact count at each listing is not known.
        EXPECT_LE(found[i].scanned, 6);
    }
    // Only the first file gives a count report, since six files stay far below the next mark at
    // 500.
    EXPECT_EQ(countReports(), std::vector<qint64> { 1 });
    EXPECT_EQ(finder.readIssues(), ScanReadIssues {});
}

TEST_F(LargeFilesFinderTest, TheThresholdIsWhatAFileOccupiesAndIncludesItsEdge)
{
    struct Case {
        const char* name;
        FileWalk::EntryFacts facts;
        std::optional<qint64> size;
    };
    // Builds the facts of a readable regular file, with the occupied and the logical size set
    // apart.
    const auto regular = [](qint64 allocated, qint64 logical) {
        FileWalk::EntryFacts facts;
        facts.readable = facts.isRegular = true;
        facts.allocatedSize = allocated;
        facts.logicalSize = logical;
        return facts;
    };
    // The folder, the link and the unread entry keep a size that would be listed, so each can be
    // turned down only for its flags.
    FileWalk::EntryFacts folder = regular(threshold, threshold);
    folder.isRegular = false;
    folder.isDirectory = true;
    FileWalk::EntryFacts link = regular(threshold, threshold);
    link.isRegular = false;
    link.isSymlink = true;
    FileWalk::EntryFacts unread = regular(threshold, threshold);
    unread.readable = false;
    const Case cases[] = {
        { "at the threshold", regular(threshold, threshold), threshold },
        { "one byte below", regular(threshold - 1, threshold - 1), std::nullopt },
        { "long but sparse", regular(4096, 8 * threshold), std::nullopt },
        { "occupies more than its length", regular(threshold, threshold - 1), threshold },
        { "a folder", folder, std::nullopt },
        { "a link", link, std::nullopt },
        { "unreadable", unread, std::nullopt },
    };
    // An empty optional stands for "not listed", so refusals and sizes go through the same
    // comparison.
    for (const Case& c : cases)
        EXPECT_EQ(LargeFilesFinder::listedSize(c.facts), c.size) << c.name;

    // The same edges on a walk.
    const QString root = mac.folder(QStringLiteral("Edges"));
    const QString at = mac.file(QStringLiteral("Edges/at@524288000"));
    mac.file(QStringLiteral("Edges/below@524287999"));
    const QString above = mac.file(QStringLiteral("Edges/above@524288001"));
    // 524288001 and 524288000 are listed, the larger first, while 524287999 is one byte short.
    EXPECT_EQ(listed(runSized({ root })),
        (std::vector<Listed> { { above, threshold + 1 }, { at, threshold } }));
}

TEST_F(LargeFilesFinderTest, AFileReachedTwiceIsListedOnceAsFoundFirst)
{
    const QString original = mac.file(QStringLiteral("Archiwum/kopia@600000000.tar"));
    const QString linked = mac.inHome(QStringLiteral("Inne/druga nazwa@600000000.tar"));
    QDir().mkpath(QFileInfo(linked).path());
    // A hard link: two names for one file on disk, whose space would be counted twice if both were
    // listed.
    ASSERT_EQ(::link(native(original).constData(), native(linked).constData()), 0);
    const QString archive = mac.inHome(QStringLiteral("Archiwum"));

    // Two names of one file in one root: one of them.
    const auto once = listed(runSized({ mac.home() }));
    ASSERT_EQ(once.size(), 1u);
    EXPECT_TRUE(once[0].url == original || once[0].url == linked);
    // Overlapping roots: the first root's name.
    EXPECT_EQ(listed(runSized({ archive, mac.home() })),
        (std::vector<Listed> { { original, 600000000 } }));
}

TEST_F(LargeFilesFinderTest, LinksAreNeitherListedNorFollowed)
{
    // The leading slash places the folder outside the home. Inside it, the walk would list the
    // target directly and the test would prove nothing about links.
    const QString elsewhere = mac.folder(QStringLiteral("/Dane"));
    const QString target = mac.file(QStringLiteral("/Dane/obraz@700000000.iso"));
    mac.symlink(QStringLiteral("Desktop/obraz.iso"), target);
    mac.symlink(QStringLiteral("Desktop/Dane"), elsewhere);
    mac.file(QStringLiteral("Desktop/mały@1000.txt"));

    EXPECT_TRUE(runSized({ mac.home() }).isEmpty());
    // Neither link is counted; the small file is.
    EXPECT_EQ(countReports(), std::vector<qint64> { 1 });
    EXPECT_EQ(reports[0].currentPath, mac.inHome(QStringLiteral("Desktop/mały@1000.txt")));
    // The link to a folder is described as itself and never entered.
    EXPECT_FALSE(sizes.described.contains("obraz@700000000.iso"));
}

TEST_F(LargeFilesFinderTest, TrashFoldersAndPackagesAreNeitherListedNorCounted)
{
    mac.file(QStringLiteral(".Trash/film@700000000.mov"));
    mac.file(QStringLiteral(".Trash/stare/obraz@800000000.iso"));
    // On an external volume the Trash lies in .Trashes, with a subfolder named after the user's
    // id.
    const QString volume = mac.externalVolume(QStringLiteral("Zapas"), ::getuid());
    mac.file(QStringLiteral("/Volumes/Zapas/.Trashes/%1/kopia@900000000.tar").arg(::getuid()));
    mac.file(QStringLiteral("Applications/Edytor.app/Contents/Resources/wideo@700000000.mov"));
    mac.file(QStringLiteral("Projekt.xcodeproj/dane@700000000.bin"));
    const QString kept = mac.file(QStringLiteral("Filmy/zostaje@650000000.mov"));

    EXPECT_EQ(
        listed(runSized({ mac.home(), volume })), (std::vector<Listed> { { kept, 650000000 } }));
    // The kept file is the only one counted, whatever the order of the walk.
    const std::vector<LargeFileProgress> found = foundReports();
    ASSERT_EQ(found.size(), 1u);
    // A count of one at the only listing, with five large files in the skipped places, shows that
    // those were not counted before it. The two checks that follow show that the packages were not
    // even opened.
    EXPECT_EQ(found[0].scanned, 1);
    EXPECT_FALSE(sizes.described.contains("wideo@700000000.mov"));
    EXPECT_FALSE(sizes.described.contains("dane@700000000.bin"));
}

TEST_F(LargeFilesFinderTest, GuardedPlacesAreNeitherReadNorRecorded)
{
    // The guard knows the process's own home folder.
    const QString home = QDir::homePath();
    const QString library = home + QStringLiteral("/Library");
    const QString movies = home + QStringLiteral("/Movies");
    // Three entries in guarded places and one ordinary file beside them in Movies. The last must
    // still be listed, so guarding a subfolder may not cost the whole parent. The order matters,
    // as the code below picks entries by position.
    const QStringList made = { home + QStringLiteral("/Library/Calendars/kalendarz@700000000"),
        home + QStringLiteral("/Movies/TV/serial@800000000.mov"),
        home + QStringLiteral("/Movies/Biblioteka.tvlibrary"),
        home + QStringLiteral("/Movies/wlasny@600000000.mov") };
    for (const QString& path : made) {
        QDir().mkpath(QFileInfo(path).path());
        QFile(path).open(QIODevice::WriteOnly);
    }
    const auto cleanUp = qScopeGuard([&] {
        QFile::remove(made.last());
        QDir(library + QStringLiteral("/Calendars")).removeRecursively();
        QDir(movies + QStringLiteral("/TV")).removeRecursively();
        QFile::remove(made[2]);
    });

    // In turn, and side by side (where the root's own entries are looked at apart).
    QThreadPool pool;
    for (const int helpers : { 0, 2 }) {
        sizes.described.clear();
        LargeFilesFinder::Options options = sizedOptions();
        options.walkPool = &pool;
        options.helpers = helpers;
        LargeFilesFinder finder(token, options);
        EXPECT_EQ(listed(run(finder, { library, movies })),
            (std::vector<Listed> { { made.last(), 600000000 } }))
            << helpers;
        // Guarded places are passed over silently. They do not count as read issues, unlike the
        // folders in the next test that the user may not open.
        EXPECT_EQ(finder.readIssues(), ScanReadIssues {}) << helpers;
        for (const char* name : { "Calendars", "kalendarz@700000000", "TV", "serial@800000000.mov",
                 "Biblioteka.tvlibrary" })
            EXPECT_FALSE(sizes.described.contains(name)) << name << " " << helpers;
    }
}

TEST_F(LargeFilesFinderTest, UnreadablePlacesAreRecordedAndTheWalkGoesOn)
{
    // Permission bits do not hold root back, so the walk has to run as another user, and only root
    // can switch to one.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to drop to another user";
    const QString readable = mac.file(QStringLiteral("Downloads/obraz@600000000.iso"));
    const QString locked = mac.folder(QStringLiteral("Prywatne"));
    mac.file(QStringLiteral("Prywatne/sejf@700000000.img"));
    // Listed but not searchable: its entries cannot be described.
    const QString unsearchable = mac.folder(QStringLiteral("Lista"));
    const QString undescribed = mac.file(QStringLiteral("Lista/plik@800000000.bin"));
    const QString missing = mac.inHome(QStringLiteral("Nie ma"));
    // Others have to be able to reach the home, or the walk would stop at the home itself and
    // never get to the folders under test. Mode 0700 then shuts others out of one folder, while
    // 0744 lets them read the names in the other but not look at its entries.
    AsNobody::openPathForOthers(mac.home());
    for (const QString& folder : { mac.home(), mac.inHome(QStringLiteral("Downloads")) })
        ::chmod(native(folder).constData(), 0755);
    ::chmod(native(readable).constData(), 0644);
    ::chmod(native(locked).constData(), 0700);
    ::chmod(native(unsearchable).constData(), 0744);

    // The result comes back as one byte string, so the issue count, the listed paths, a dash and
    // the recorded paths are joined with bars.
    const auto output = AsNobody::run([&] {
        LargeFilesFinder finder(token, sizedOptions());
        const QList<LargeFilePtr> files
            = finder.find({ native(missing), native(mac.home()) }, [](const auto&) {});
        const ScanReadIssues issues = finder.readIssues();
        QByteArray out = QByteArray::number(issues.count);
        for (const LargeFilePtr& file : files)
            out += '|' + file->nativePath();
        out += "|-";
        for (const QString& path : issues.samplePaths)
            out += '|' + native(path);
        return out;
    });
    ASSERT_TRUE(output);
    const QList<QByteArray> parts = output->split('|');
    // One count, one listed file, the dash and three recorded paths make six parts.
    ASSERT_EQ(parts.size(), 6);
    EXPECT_EQ(parts[0], "3");
    EXPECT_EQ(parts[1], native(readable));
    // The missing root was given first, so its issue is first too. The other two follow in the
    // order of the directory, which is not fixed, and are compared as a set.
    EXPECT_EQ(parts[3], native(missing));
    // The closed folder is recorded under its own path, but in the folder that can be listed it is
    // the file that could not be described.
    EXPECT_EQ(QSet<QByteArray>({ parts[4], parts[5] }),
        QSet<QByteArray>({ native(locked), native(undescribed) }));
}

TEST_F(LargeFilesFinderTest, AMissingRootIsRecordedAndTheNextRootWalked)
{
    const QString missing = mac.inHome(QStringLiteral("Zewnętrzny"));
    const QString kept = mac.file(QStringLiteral("Filmy/duży@700000000.mov"));
    LargeFilesFinder finder(token, sizedOptions());
    EXPECT_EQ(listed(run(finder, { missing, mac.inHome(QStringLiteral("Filmy")) })),
        (std::vector<Listed> { { kept, 700000000 } }));
    // One issue in total, with the missing root as its only sample path.
    EXPECT_EQ(finder.readIssues(), (ScanReadIssues { 1, { missing } }));
}

TEST_F(LargeFilesFinderTest, CancellingKeepsWhatWasFoundSortedAndOnlyOpensTheRemainingRoots)
{
    const QString first = mac.folder(QStringLiteral("Pierwszy"));
    for (int i = 0; i < 6; ++i)
        mac.file(QStringLiteral("Pierwszy/plik%1@%2").arg(i).arg(threshold + i));
    const QString missing = mac.inHome(QStringLiteral("Brak"));
    const QString later = mac.folder(QStringLiteral("Później"));
    mac.file(QStringLiteral("Później/późny@900000000"));

    LargeFilesFinder finder(token, sizedOptions());
    const QList<LargeFilePtr> files
        = run(finder, { first, missing, later }, [this](const LargeFileProgress& progress) {
              // Cancels from inside the report of the third listing, while three more large files
              // are still waiting in the same folder.
              if (progress.found == 3)
                  token->cancel();
          });
    const std::vector<LargeFileProgress> found = foundReports();
    ASSERT_EQ(found.size(), 3u);
    // The very last report is the third listing, so nothing was reported after the cancellation.
    EXPECT_EQ(reports.back().foundFile, found.back().foundFile);
    std::vector<qint64> sizesFound;
    for (const LargeFileProgress& report : found)
        sizesFound.push_back(report.foundFile->size());
    // Sorting through reverse iterators puts the largest first. The expected sizes come from the
    // reports because which three files were met first is not known.
    std::sort(sizesFound.rbegin(), sizesFound.rend());
    ASSERT_EQ(files.size(), 3);
    for (qsizetype i = 0; i < files.size(); ++i)
        EXPECT_EQ(files[i]->size(), sizesFound[std::size_t(i)]);
    // The missing root comes after the cancelled one and is still recorded, so the remaining roots
    // are tried. The check below shows that the contents of the last one are not read.
    EXPECT_EQ(finder.readIssues(), (ScanReadIssues { 1, { missing } }));
    EXPECT_FALSE(sizes.described.contains("późny@900000000"));
}

TEST_F(LargeFilesFinderTest, PauseIsLookedAtEveryTwoHundredCountedFiles)
{
    struct Case {
        const char* name;
        bool cancelWhilePaused;
        std::vector<qint64> counts;
    };
    const Case cases[] = {
        { "resumed", false, { 1, 500, 1000 } },
        { "cancelled while paused", true, { 1 } },
    };
    const QString root = mac.folder(QStringLiteral("Wiele"));
    for (int i = 0; i < 1000; ++i)
        mac.file(QStringLiteral("Wiele/f%1").arg(i));
    for (const Case& c : cases) {
        // The second case cancels its token, and reports and described names pile up, so each case
        // starts afresh.
        token = std::make_shared<CancellationToken>();
        reports.clear();
        sizes.described.clear();
        std::vector<bool> pausedAtLook;
        std::vector<qsizetype> describedAtLook;
        LargeFilesFinder::Options options = sizedOptions();
        // Stands in for the real wait: it notes the state at each look and then resumes or cancels
        // at once, so the test never blocks. Returning true tells the walk to stop.
        options.waitWhilePaused = [&](const CancellationToken& t) {
            pausedAtLook.push_back(t.isPaused());
            describedAtLook.push_back(sizes.described.size());
            // The state is changed before the return value is read, so a cancellation made here
            // takes effect at this same look.
            if (t.isPaused())
                c.cancelWhilePaused ? token->cancel() : token->setPaused(false);
            return t.isCancelled();
        };
        LargeFilesFinder finder(token, options);
        run(finder, { root }, [this](const LargeFileProgress& progress) {
            // The pause is set at the first counted file but is noticed only at the next look, 200
            // files in.
            if (progress.scanned == 1)
                token->setPaused(true);
        });
        EXPECT_EQ(countReports(), c.counts) << c.name;
        // Looks come with 0, 200, 400, 600 and 800 files counted, five in all; after the
        // thousandth there is no further file to look before. The pause shows only in the second.
        // A cancellation there ends the walk, so just two looks remain and the count report at 500
        // never comes.
        const std::vector<bool> expected = c.cancelWhilePaused
            ? std::vector<bool> { false, true }
            : std::vector<bool> { false, true, false, false, false };
        EXPECT_EQ(pausedAtLook, expected) << c.name;
        // Before the first file, then with 200 files counted (the entry about to be counted
        // has just been described).
        ASSERT_GE(describedAtLook.size(), 2u) << c.name;
        EXPECT_EQ(describedAtLook[0], 1) << c.name;
        EXPECT_EQ(describedAtLook[1], 201) << c.name;
    }
}

TEST_F(LargeFilesFinderTest, ALargeFiveHundredthFileIsReportedTwice)
{
    const QString root = mac.folder(QStringLiteral("Pięćset"));
    for (int i = 0; i < 600; ++i)
        mac.file(QStringLiteral("Pięćset/f%1").arg(i));
    // Whichever file the walk counts 500th is the large one.
    LargeFilesFinder::Options options;
    int regular = 0;
    options.readFacts = [&regular](int folder, const char* name) {
        FileWalk::EntryFacts facts = FileWalk::factsAt(folder, name);
        // The counter moves only for regular files, since the right side of && is not evaluated
        // otherwise. The 500th is made large, and with 600 files the walk still goes on after it.
        if (facts.isRegular && ++regular == 500)
            facts.allocatedSize = threshold;
        return facts;
    };
    LargeFilesFinder finder(token, options);
    const QList<LargeFilePtr> files = run(finder, { root });
    ASSERT_EQ(files.size(), 1);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0], (LargeFileProgress { 1, 0, reports[0].currentPath, nullptr }));
    // The count report comes first and still says that nothing was found. The listing of the same
    // file follows with the count unchanged and one found.
    EXPECT_EQ(reports[1], (LargeFileProgress { 500, 0, files[0]->url(), nullptr }));
    EXPECT_EQ(reports[2], (LargeFileProgress { 500, 1, files[0]->url(), files[0] }));
}

TEST_F(LargeFilesFinderTest, WalkingSideBySideListsWhatWalkingInTurnLists)
{
    int n = 0;
    for (int folder = 0; folder < 12; ++folder)
        for (int file = 0; file < 120; ++file, ++n)
            mac.file(QStringLiteral("Drzewo/k%1/p%2/f%3@%4")
                         .arg(folder)
                         .arg(file % 4)
                         .arg(file)
                         .arg(n % 7 == 0 ? threshold + n : n));
    mac.file(QStringLiteral("Drzewo/luźny@%1").arg(threshold + 5000));
    const QString root = mac.inHome(QStringLiteral("Drzewo"));

    const BothWays walked = walkedBothWays(root);
    const std::vector<Listed>& inTurn = walked.inTurn;
    const std::vector<Listed>& sideBySide = walked.sideBySide;
    const std::vector<qint64>& countsInTurn = walked.countsInTurn;

    // Every seventh file, and the loose one.
    EXPECT_EQ(inTurn.size(), 207u);
    EXPECT_EQ(sideBySide, inTurn);
    // The fixture's reports now belong to the second walk, so this compares the count reports of
    // both.
    EXPECT_EQ(countReports(), countsInTurn);
    // There are 1441 files in total, which passes 1000 but does not reach 1500.
    EXPECT_EQ(countsInTurn, (std::vector<qint64> { 1, 500, 1000 }));
    // One count for all: each listing carries the next found number, counts never fall.
    const std::vector<LargeFileProgress> found = foundReports();
    ASSERT_EQ(found.size(), inTurn.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].found, qint64(i + 1));
        if (i > 0) {
            // Equal counts are allowed, because another thread may already have raised the shared
            // count when a listing is announced.
            EXPECT_GE(found[i].scanned, found[i - 1].scanned);
        }
    }
}

TEST_F(LargeFilesFinderTest, ACrowdedFolderWalkedSideBySideListsWhatWalkingInTurnLists)
{
    // Shapes of a home where one folder holds thousands of files, some large and of equal
    // sizes, so the order they were found in shows in the list.
    struct Shape {
        const char* name;
        QString crowded;
        int files;
    };
    const Shape shapes[] = {
        { "crowded root", QStringLiteral("Płasko"), 2600 },
        { "crowded mail store beside a home", QStringLiteral("Dom/Library/Mail/Wszystko"), 5000 },
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        for (int i = 0; i < shape.files; ++i)
            mac.file(QStringLiteral("%1/m%2@%3")
                         .arg(shape.crowded)
                         .arg(i)
                         .arg(i % 97 == 0 ? threshold + i % 3 : i));
        for (int i = 0; i < 300; ++i)
            mac.file(QStringLiteral("%1/skrzynka%2/n%3@%4")
                         .arg(shape.crowded)
                         .arg(i % 5)
                         .arg(i)
                         .arg(i % 50 == 0 ? threshold + 1 : i));
        // The first part of the path is the root to walk: "Dom" for the mail store, and "Płasko"
        // itself for the crowded root.
        const QString root = mac.inHome(shape.crowded.section('/', 0, 0));
        for (int i = 0; i < 200; ++i)
            mac.file(QStringLiteral("%1/Dokumenty/d%2/f%3@%4")
                         .arg(shape.crowded.section('/', 0, 0))
                         .arg(i % 7)
                         .arg(i)
                         .arg(i % 40 == 0 ? threshold : i));

        // Without this the reports of the previous shape would be taken for counts of the walk in
        // turn.
        reports.clear();
        const BothWays walked = walkedBothWays(root);
        // Adding 96 before the division rounds up: 2600 files give 27 large ones and 5000 give 52.
        // The subfolders add 300 / 50 = 6 and the documents 200 / 40 = 5, so 38 and 63 are
        // expected.
        EXPECT_EQ(walked.inTurn.size(), std::size_t((shape.files + 96) / 97 + 6 + 5));
        EXPECT_EQ(walked.sideBySide, walked.inTurn)
            << "the same files, equal sizes in the order found";
        EXPECT_EQ(countReports(), walked.countsInTurn);
        EXPECT_EQ(walked.issuesSideBySide, 0);
    }
}

TEST_F(LargeFilesFinderTest, EqualSizesKeepTheOrderTheyWereFoundIn)
{
    const QString root = mac.folder(QStringLiteral("Równe"));
    // Enough of them that a sort which is not stable would reorder them.
    for (int i = 0; i < 40; ++i)
        mac.file(QStringLiteral("Równe/r%1@600000000").arg(i));
    const QString larger = mac.file(QStringLiteral("Równe/większy@700000000"));
    const QList<LargeFilePtr> files = runSized({ root });
    ASSERT_EQ(files.size(), 41);
    EXPECT_EQ(files[0]->url(), larger);
    QStringList equalAsFound;
    // The reports show the order of discovery. The larger file is left out, as it sorts first
    // wherever it was found.
    for (const LargeFileProgress& report : foundReports())
        if (report.foundFile->url() != larger)
            equalAsFound << report.foundFile->url();
    QStringList equalAsListed;
    // Starts after the larger file at index 0, so both lists hold the same 40 names.
    for (qsizetype i = 1; i < files.size(); ++i)
        equalAsListed << files[i]->url();
    EXPECT_EQ(equalAsListed, equalAsFound);
}

TEST_F(LargeFilesFinderTest, AFolderSwappedForALinkMidWalkIsRecordedAndNotFollowedOutOfTheRoot)
{
    // What lies behind the link: never to be described or listed.
    mac.file(QStringLiteral("Poza/obcy@900000000.iso"));
    const QString outside = mac.inHome(QStringLiteral("Poza"));
    struct Case {
        const char* name;
        // The folder swapped as soon as it is described, below the root.
        QString swapped;
        // Whether the file beside the swapped folder is still listed.
        bool besideListed;
    };
    // Swapping Filmy loses the file beside Wnętrze as well, because both lie in it. Swapping only
    // Wnętrze leaves that file in reach.
    const Case cases[] = {
        { "a folder of the root", QStringLiteral("Filmy"), false },
        { "a folder deeper down", QStringLiteral("Filmy/Wnętrze"), true },
    };
    QThreadPool pool;
    int made = 0;
    for (const Case& c : cases) {
        for (const int helpers : { 0, 2 }) {
            // Each run wrecks its tree by the swap, so each gets a numbered one of its own.
            const QString root = mac.folder(QStringLiteral("Zbiory%1").arg(++made));
            mac.file(QStringLiteral("Zbiory%1/Filmy/Wnętrze/ukryty@700000000.mov").arg(made));
            const QString beside
                = mac.file(QStringLiteral("Zbiory%1/Filmy/zostaje@600000000.mov").arg(made));
            const QString other
                = mac.file(QStringLiteral("Zbiory%1/Inne/drugi@650000000.bin").arg(made));
            const QString swapped = root + u'/' + c.swapped;
            const QString movedAway = mac.inHome(QStringLiteral("Przeniesione%1").arg(made));
            // The last part of the path, "Filmy" or "Wnętrze", is the name the reader is handed
            // when the walk describes that folder.
            const QByteArray trigger = QFileInfo(swapped).fileName().toUtf8();
            sizes.described.clear();
            // With helpers the reader may run on several threads. Exchange lets exactly one of
            // them do the swap, and the test later checks that it happened.
            std::atomic<bool> done { false };
            LargeFilesFinder::Options options = sizedOptions();
            options.walkPool = &pool;
            options.helpers = helpers;
            // The capture keeps the earlier reader under its own name before the option is
            // overwritten, so the new one can call it and names are still noted.
            options.readFacts = [&, described = options.readFacts](int folder, const char* name) {
                // The facts are read before the swap, so the walk is told that the entry is a real
                // folder and goes on to open what has become a link.
                const FileWalk::EntryFacts facts = described(folder, name);
                if (name == trigger && !done.exchange(true)) {
                    EXPECT_EQ(
                        ::rename(native(swapped).constData(), native(movedAway).constData()), 0);
                    EXPECT_EQ(
                        ::symlink(native(outside).constData(), native(swapped).constData()), 0);
                }
                return facts;
            };
            LargeFilesFinder finder(token, options);
            const QList<LargeFilePtr> files = run(finder, { root });

            ASSERT_TRUE(done) << c.name << " " << helpers;
            // The file in Inne is the larger, so it comes first when both are listed.
            std::vector<Listed> expected { { other, 650000000 } };
            if (c.besideListed)
                expected.push_back({ beside, 600000000 });
            EXPECT_EQ(listed(files), expected) << c.name << " " << helpers;
            // Just one issue, under the path the folder had inside the root. Neither the link's
            // target nor the place the folder was moved to is named.
            EXPECT_EQ(finder.readIssues(), (ScanReadIssues { 1, { swapped } }))
                << c.name << " " << helpers;
            EXPECT_FALSE(sizes.described.contains("obcy@900000000.iso"))
                << c.name << " " << helpers;
            // The folder's own content, moved out of the root, must not be read either.
            EXPECT_FALSE(sizes.described.contains("ukryty@700000000.mov"))
                << c.name << " " << helpers;
        }
    }
}

TEST_F(LargeFilesFinderTest, ANameThatIsNotUtf8IsListedAndMovedToTheTrashByItsBytes)
{
    // The seams replace the paths and the Trash for the length of this test, so the removal below
    // goes to the fake Trash.
    Platform::ScopedSeam<Platform::Paths> pathsSeam { mac.paths() };
    auto trash = std::make_shared<FakeTrash>();
    Platform::ScopedSeam<Platform::Trash> trashSeam { trash };
    const QString folder = mac.folder(QStringLiteral("Dziwne"));
    // The bytes ff and fe cannot occur in UTF-8, so no text form of this name converts back to the
    // same bytes.
    const QByteArray odd = native(folder) + QByteArray("/film-\xff\xfe@700000000.mov");
    {
        // Made with the system call because QFile takes its name as text and could not produce
        // these bytes.
        const int fd = ::open(odd.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "film", 4), 4);
        ::close(fd);
    }
    // Declared before the guard that reads it, so it still exists when the guard runs at the end
    // of the test.
    std::optional<LargeRemovalStore::Outcome> outcome;
    // Removing the home by its text would miss a name that is not text.
    const auto cleanUp = qScopeGuard([&] {
        ::unlink(odd.constData());
        // After a removal that was not undone the file lies at its place in the Trash, so that
        // path is cleared as well as the original one.
        if (outcome && !outcome->moved.isEmpty())
            ::unlink(outcome->moved[0].trashed.constData());
    });

    const QList<LargeFilePtr> files = runSized({ folder });
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0]->nativePath(), odd);
    EXPECT_EQ(files[0]->size(), 700000000);
    // The text shown cannot give the bytes back.
    EXPECT_NE(native(files[0]->url()), odd);

    WynikiSkanow results;
    results.setDuzePliki(files);
    QTemporaryDir data;
    CleanupJournal journal(data.filePath(QStringLiteral("journal")));
    QThreadPool pool;
    LargeRemovalStore removal(results, { .logger = nullptr, .journal = &journal, .pool = &pool });
    removal.remove(files, [&outcome](const LargeRemovalStore::Outcome& o) { outcome = o; });
    // The outcome arrives later, with the work done on the pool. Waiting this way keeps the event
    // loop running, and the test gives up after 20 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 20000));

    // A single request with the exact bytes shows that the path was not rebuilt from the displayed
    // text on its way to the Trash.
    EXPECT_EQ(trash->nativeRequests(), QList<QByteArray> { odd });
    EXPECT_NE(::access(odd.constData(), F_OK), 0);
    ASSERT_EQ(outcome->moved.size(), 1);
    EXPECT_EQ(outcome->moved[0].original, odd);
    EXPECT_EQ(::access(outcome->moved[0].trashed.constData(), F_OK), 0);
    EXPECT_EQ(outcome->failed, 0);
    // Removing the file also takes it out of the stored results the store was given.
    EXPECT_TRUE(results.duzePliki().isEmpty());
    ASSERT_TRUE(outcome->entry);
    ASSERT_EQ(outcome->entry->moved.size(), 1);
    // The journal entry has to keep the raw bytes too, since the undo that follows has nothing
    // else to restore the name from.
    EXPECT_EQ(outcome->entry->moved[0].originalPath(), odd);
    // The journal puts it back under the same bytes.
    EXPECT_EQ(journal.undo(outcome->entry->id), 1);
    EXPECT_EQ(::access(odd.constData(), F_OK), 0);
}
