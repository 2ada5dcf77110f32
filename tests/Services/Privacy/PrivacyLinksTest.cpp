/*
 * Puts symbolic links on the way to browser data, logs and downloads, and checks that the listing,
 * the table of targets, the measuring and the clean all stop at the link. LinkedHome makes the
 * folders and links and hands back the bytes the link names; listing() then asks PrivacyCleaner
 * for its items and targets and fails on a path whose real place lies behind that link. The first
 * test builds a new home for each case. The last one lists before it swaps folders for links, then
 * measures and cleans the paths it was given earlier, so that order matters.
 */
#include "Services/Privacy/PrivacyCleaner.h"
#include "Services/Privacy/PrivacyMeasure.h"

#include "PrivacyFixture.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

const QString downloadsLine = QStringLiteral("Pobrane - pliki starsze niż 30 dni|900");

QByteArray resolved(const QByteArray& path)
{
    // realpath() allocates the answer itself when its second argument is null, so it is freed
    // here. For a path that does not exist it gives null: the result is then empty, and
    // free(nullptr) does nothing.
    char* real = ::realpath(path.constData(), nullptr);
    const QByteArray result = real ? QByteArray(real) : QByteArray();
    std::free(real);
    return result;
}

// Where an item lies: its folder resolved, its own name kept, so a link is where it is.
QByteArray location(const QByteArray& path)
{
    // Just the part before the last slash is resolved. With Library/Caches/Firefox a link to
    // Documents/F, Firefox itself stays under Library/Caches, while Firefox/Profiles comes out as
    // Documents/F/Profiles.
    const qsizetype slash = path.lastIndexOf('/');
    return resolved(path.left(slash)) + path.mid(slash);
}

class PrivacyLinksTest : public PrivacyFixture
{
protected:
    // A home where the user keeps folders behind links, as people do who moved a folder
    // elsewhere and left a link in its place.
    struct LinkedHome {
        MacHomeBuilder& mac;

        QString inHome(const char* relative) const
        {
            return mac.inHome(QString::fromUtf8(relative));
        }

        // What the user keeps in Documents, which is never a trace.
        void documents() const
        {
            mac.fileOfSize(QStringLiteral("Documents/Photos/IMG_0001.jpg"), 9000);
            mac.fileOfSize(QStringLiteral("Documents/Projects/plan.txt"), 7000);
            mac.fileOfSize(QStringLiteral("Documents/DiagnosticReports/notes.ips"), 3000);
        }

        // A link at `at` (bytes, below the home unless absolute) to `target`; gives the target.
        QByteArray link(const QByteArray& at, const QString& target) const
        {
            // Kept as bytes, since a name that is not UTF-8 would be changed by a trip through
            // QString. Only the parent folder goes through decodeName() below, after
            // absolutePath() has cut off the last name.
            const QByteArray place = at.startsWith('/') ? at : raw(mac.home()) + '/' + at;
            QDir().mkpath(QFileInfo(QFile::decodeName(place)).absolutePath());
            // symlink() does not replace what is there, so the place must be free; an existing
            // file or folder makes the call fail.
            EXPECT_EQ(::symlink(raw(target).constData(), place.constData()), 0) << place.data();
            // The link holds exactly these bytes, so their count is also the size of the link
            // itself.
            return raw(target);
        }

        // Moves the folder at `at` to `elsewhere` and leaves a link to it in its place.
        QByteArray moveBehindLink(const QByteArray& at, const QString& elsewhere) const
        {
            const QByteArray place = at.startsWith('/') ? at : raw(mac.home()) + '/' + at;
            // rename() needs the parent of the new place to exist and the place itself to be free,
            // or at most an empty folder. It has to come before link(), which can make the link
            // only once the old name is gone.
            QDir().mkpath(QFileInfo(elsewhere).absolutePath());
            EXPECT_EQ(::rename(place.constData(), raw(elsewhere).constData()), 0) << place.data();
            return link(at, elsewhere);
        }

        // A file of the home named by its bytes, its folders made on the way.
        void rawFile(const QByteArray& relative, qint64 bytes) const
        {
            const QByteArray path = raw(mac.home()) + '/' + relative;
            QByteArray folder = raw(mac.home());
            const QList<QByteArray> parts = relative.split('/');
            // Stops before the last part, which is the file: for Library/Logs/x the folders
            // Library and Library/Logs are made. The outcome of mkdir() is not looked at, since a
            // folder may exist already; a real failure shows when the file is written.
            for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
                folder += '/' + parts[i];
                ::mkdir(folder.constData(), 0755);
            }
            EXPECT_TRUE(writeRaw(path, bytes)) << path.data();
        }
    };

    // Every listed item as "name|bytes", in the listing's order. None of the items' paths,
    // nor their details', may lead into `behind`, nor any path of a browser row.
    static QStringList listing(const QByteArray& behind)
    {
        // Must not be empty: the prefix compared below would then be a lone slash, and every
        // absolute path would count as leading behind the link.
        const QByteArray forbidden = resolved(behind);
        EXPECT_FALSE(forbidden.isEmpty()) << behind.data();
        const auto leadsBehind = [&forbidden](const QByteArray& path) {
            const QByteArray real = location(path);
            // The slash after the folder keeps a neighbour apart: Documents/Logs2 does not lie in
            // Documents/Logs.
            return real == forbidden || real.startsWith(forbidden + '/');
        };
        QStringList lines;
        for (const PrivacyItemPtr& item : PrivacyCleaner::listBlocking()) {
            lines << item->name() + u'|' + QString::number(item->sizeBytes());
            QList<QByteArray> paths = item->rawPaths();
            for (const PrivacyDetailPtr& detail : item->details())
                paths << detail->rawPath();
            for (const QByteArray& path : paths)
                EXPECT_FALSE(leadsBehind(path))
                    << item->name().toStdString() << ": " << path.data();
        }
        // The table is checked besides the items, since a row that measures nothing gives no item
        // and would slip by. Fixed rows are passed over: they name their paths whatever is on
        // disk, so with the whole Library moved they do lead behind the link.
        for (const PrivacyTarget& target : PrivacyCleaner::targets()) {
            if (target.category != PrivacyCategory::firefox
                && target.category != PrivacyCategory::chrome)
                continue;
            for (const QByteArray& path : target.paths)
                EXPECT_FALSE(leadsBehind(path)) << target.name.toStdString() << ": " << path.data();
        }
        return lines;
    }
};

} // namespace

TEST_F(PrivacyLinksTest, NothingBehindALinkOnTheWayIsListedMeasuredOrOffered)
{
    const QString firefox = QStringLiteral("Firefox - %1 (cookies, dane stron, pliki tymczasowe)");
    const QString chrome
        = QStringLiteral("Google Chrome (historia, cookies, pliki tymczasowe i dane stron)");
    // Each case is compared with the whole listing, so an item too many fails like a wrong size.
    // No expected lines means that the source behind the link gives no item at all.
    struct Case {
        const char* name;
        // Makes the home and its link; gives the folder the link leads to.
        std::function<QByteArray(const LinkedHome&)> make;
        // Listed besides the old downloads, which every home here holds.
        QStringList expected;
        // The logs folder is the link, which counts as itself (the length of its target).
        bool logsLinkListed = false;
    };
    const Case cases[] = {
        { "the Profiles folder of Firefox's caches is a link to Documents",
            [](const LinkedHome& home) {
                home.documents();
                return home.link("Library/Caches/Firefox/Profiles", home.inHome("Documents"));
            },
            {} },
        { "Firefox's cache folder is a link two levels above the profiles",
            [](const LinkedHome& home) {
                home.mac.firefoxProfile(QStringLiteral("abc.default"), {}, true, 5000);
                return home.moveBehindLink(
                    "Library/Caches/Firefox", home.inHome("Documents/Firefox caches"));
            },
            {} },
        { "a Firefox profile that is a link, its name not UTF-8",
            [](const LinkedHome& home) {
                home.documents();
                // Documents/Projects is made to look like a profile: taken for one, it would add
                // 6000 + 2000 bytes. The real profile beside it, with 300, shows that its
                // neighbours are still found.
                home.mac.fileOfSize(QStringLiteral("Documents/Projects/cookies.sqlite"), 6000);
                home.mac.fileOfSize(QStringLiteral("Documents/Projects/storage/default/x"), 2000);
                home.mac.firefoxProfile(QStringLiteral("real.default"),
                    { QStringLiteral("formhistory.sqlite") }, false, 300);
                return home.link("Library/Application Support/Firefox/Profiles/\xe9t\xe9.default",
                    home.inHome("Documents/Projects"));
            },
            { firefox.arg(QStringLiteral("real.default")) + QStringLiteral("|300") } },
        { "a Firefox cache profile that is a link",
            [](const LinkedHome& home) {
                home.documents();
                return home.link(
                    "Library/Caches/Firefox/Profiles/abc.default", home.inHome("Documents/Photos"));
            },
            {} },
        { "a profile whose name is not UTF-8 behind Firefox's linked Profiles folder",
            [](const LinkedHome& home) {
                home.rawFile(
                    "Library/Application Support/Firefox/Profiles/caf\xe9/cookies.sqlite", 800);
                return home.moveBehindLink("Library/Application Support/Firefox/Profiles",
                    home.inHome("Documents/Profiles"));
            },
            {} },
        { "the logs folder is a link: only the link itself counts",
            [](const LinkedHome& home) {
                home.documents();
                return home.link("Library/Logs", home.inHome("Documents"));
            },
            {}, true },
        { "the system's logs folder is a link",
            [](const LinkedHome& home) {
                home.mac.crashReport(QStringLiteral("kernel.panic"), true, 4000);
                return home.moveBehindLink(raw(home.mac.system(QStringLiteral("/Library/Logs"))),
                    home.mac.system(QStringLiteral("/Users/Shared/Logs")));
            },
            {} },
        { "Google's folder is a link above Chrome's data",
            [](const LinkedHome& home) {
                home.mac.chromiumProfile(chromeData, QStringLiteral("Default"),
                    { QStringLiteral("History"), QStringLiteral("Cache") }, 4000);
                return home.moveBehindLink(
                    "Library/Application Support/Google", home.inHome("Documents/Google"));
            },
            {} },
        { "a Chrome profile that is a link, its name not UTF-8",
            [](const LinkedHome& home) {
                home.documents();
                home.mac.fileOfSize(QStringLiteral("Documents/Projects/History"), 4000);
                // The plain browser name in the expected line matters too: had the link counted as
                // a second profile, the row would be called Google Chrome - Profile 1, with
                // another text in brackets.
                home.mac.chromiumProfile(
                    chromeData, QStringLiteral("Profile 1"), { QStringLiteral("History") }, 100);
                return home.link(
                    raw(chromeData) + "/Profile \xb3", home.inHome("Documents/Projects"));
            },
            { chrome + QStringLiteral("|100") } },
        { "the whole Library is a link",
            [](const LinkedHome& home) {
                // Safari, Slack and a crash report all hold bytes under Library, and none may
                // remain. Downloads lies beside Library and is therefore still listed.
                home.mac.safariData(1000);
                home.mac.messengerData(QStringLiteral("Slack"), 700);
                home.mac.crashReport(QStringLiteral("Finder.ips"), false, 3000);
                return home.moveBehindLink("Library", home.inHome("Documents/Library"));
            },
            {} },
        { "Safari's container data is a link four levels down",
            [](const LinkedHome& home) {
                home.mac.fileOfSize(
                    QStringLiteral("Library/Containers/com.apple.Safari/Data/Library/Caches/c.db"),
                    2500);
                return home.moveBehindLink("Library/Containers/com.apple.Safari/Data",
                    home.inHome("Documents/Safari data"));
            },
            {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A home for each case, so that no link or file is left over from the last one. The seam
        // is declared after it and so is destroyed first, while the home still exists.
        MacHomeBuilder fresh;
        const Platform::ScopedSeam<Platform::Paths> seam(fresh.paths());
        const LinkedHome home { fresh };
        fresh.download(QStringLiteral("old.dmg"), 900, 45);
        const QByteArray behind = c.make(home);
        QStringList expected = QStringList { downloadsLine } + c.expected;
        // The line depends on where the temporary home lies, so it is worked out here: a link to a
        // path of 60 bytes counts 60. It comes after the downloads as long as that path is shorter
        // than 900 bytes.
        if (c.logsLinkListed)
            expected << QStringLiteral("Dzienniki diagnostyczne|") + QString::number(behind.size());
        EXPECT_EQ(listing(behind), expected);
    }
}

TEST_F(PrivacyLinksTest, ADownloadsFolderThatIsALinkGivesNoOldDownloads)
{
    const LinkedHome home { mac };
    // Slack shows that the listing works at all; its 1400 is twice the 700 asked for. If the link
    // were followed, the two old files would add a line of 900 + 400 = 1300 bytes.
    mac.messengerData(QStringLiteral("Slack"), 700);
    mac.download(QStringLiteral("old.dmg"), 900, 45);
    mac.download(QStringLiteral("faktura.pdf"), 400, 60);
    const QByteArray behind = home.moveBehindLink("Downloads", home.inHome("Documents/Pobrane"));
    EXPECT_EQ(listing(behind),
        QStringList { QStringLiteral("Slack (pliki tymczasowe - bez historii rozmów)|1400") });
}

// The screen lists, the user looks, and meanwhile a folder on the way becomes a link to the
// same contents elsewhere: what the clean measures and moves is then nothing of it.
TEST_F(PrivacyLinksTest, AFolderSwappedForALinkAfterTheListingIsNeitherMeasuredNorMoved)
{
    const LinkedHome home { mac };
    mac.crashReport(QStringLiteral("Finder-2024-01-01.ips"), false, 3000);
    mac.firefoxProfile(
        QStringLiteral("x1.default"), { QStringLiteral("cookies.sqlite") }, true, 500);
    mac.chromiumProfile(chromeData, QStringLiteral("Default"), { QStringLiteral("History") }, 200);
    // The name is not UTF-8, so it is put together as bytes. The literal is split before the d
    // because d is a hex digit and would be read as part of the escape before it.
    const QByteArray odd = raw(mac.folder(QStringLiteral("Library/Logs/DiagnosticReports")))
        + "/raport-\xb3\xf3"
          "d\xbc.ips";
    ASSERT_TRUE(writeRaw(odd, 50));
    // The crash reports count for their own source: the logs folder holds one of its own.
    mac.fileOfSize(QStringLiteral("Library/Logs/install.log"), 100);
    const QList<PrivacyItemPtr> before = PrivacyCleaner::listBlocking();
    QList<QByteArray> offered;
    for (const PrivacyItemPtr& item : before)
        offered << item->rawPaths();
    // Crash reports, logs, Firefox and Chrome. With fewer items a source would not have been
    // offered, and the checks after the swap would pass without testing it.
    ASSERT_EQ(before.size(), 4);
    ASSERT_FALSE(offered.isEmpty());

    // Moving Library/Logs takes the crash reports along. Firefox needs two moves, as its caches
    // and its profile data lie in different trees.
    const QByteArray logs = home.moveBehindLink("Library/Logs", home.inHome("Documents/Logs"));
    const QByteArray firefox
        = home.moveBehindLink("Library/Caches/Firefox", home.inHome("Documents/Firefox"));
    const QByteArray google = home.moveBehindLink(
        "Library/Application Support/Google", home.inHome("Documents/Google"));
    const QByteArray profiles = home.moveBehindLink(
        "Library/Application Support/Firefox", home.inHome("Documents/Firefox support"));

    for (const QByteArray& path : offered) {
        SCOPED_TRACE(path.toStdString());
        // The logs folder itself is now a link, which counts as itself; whatever lies
        // below one of the links is not there.
        const bool isLinkItself = path == raw(mac.inHome(QStringLiteral("Library/Logs")));
        EXPECT_EQ(PrivacyMeasure::exists(path), isLinkItself);
        EXPECT_EQ(PrivacyMeasure::sizeOf(path),
            (PrivacyMeasure::SizeResult { isLinkItself ? qint64(logs.size()) : 0, false }));
    }
    // The logs link is left out, as it still exists as itself; the empty result below is expected
    // of paths that are gone.
    QList<QByteArray> inner;
    for (const QByteArray& path : offered)
        if (path != raw(mac.inHome(QStringLiteral("Library/Logs"))))
            inner << path;
    EXPECT_EQ(PrivacyCleaner::cleanBlocking(inner), PrivacyCleaner::CleanResult {});
    for (const QByteArray& moved : { logs, firefox, google, profiles })
        EXPECT_TRUE(QFileInfo(QFile::decodeName(moved)).isDir()) << moved.data();
    EXPECT_TRUE(QFileInfo::exists(
        mac.inHome(QStringLiteral("Documents/Logs/DiagnosticReports/Finder-2024-01-01.ips"))));
    EXPECT_TRUE(
        QFileInfo::exists(mac.inHome(QStringLiteral("Documents/Google/Chrome/Default/History"))));
    // lstat() on raw bytes, because a QString cannot carry this name. The path starts at the real
    // folder behind the link, where the file must still lie.
    struct stat st;
    EXPECT_EQ(::lstat((resolved(logs)
                          + "/DiagnosticReports/raport-\xb3\xf3"
                            "d\xbc.ips")
                          .constData(),
                  &st),
        0);
    EXPECT_EQ(listing(logs),
        QStringList { QStringLiteral("Dzienniki diagnostyczne|") + QString::number(logs.size()) });
}
