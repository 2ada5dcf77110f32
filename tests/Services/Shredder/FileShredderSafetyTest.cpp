/*
 * Checks which paths may be shredded by asking FileShredder::isSafeToShred about tables of
 * locations. Each table row pairs a path pattern with the refusal text it must give, or an empty
 * text when the path is allowed. expectAll walks a table and check answers one row, with a made-up
 * home, user folders and mounted volumes put in place for that single question. Only the temporary
 * tree built in SetUp is real, so Mac locations can be judged on a machine that has none of them.
 * The last test looks at the path resolution by itself.
 */
#include "Services/Shredder/FileShredder.h"
#include "Services/Shredder/ShredPath.h"
#include "ShredFixture.h"
#include "support/FakePaths.h"
#include "support/FakeVolumes.h"

#include <QDir>

using Platform::ScopedSeam;

namespace FileShredder
{

// The test framework finds this by argument-dependent lookup when a comparison fails, so it has to
// stay in the namespace of Verdict. A verdict without a reason prints an empty text after its
// first word.
void PrintTo(const Verdict& verdict, std::ostream* out)
{
    *out << (verdict.ok ? "allowed" : "refused: ")
         << verdict.reason.value_or(QString()).toStdString();
}

} // namespace FileShredder

namespace
{

// These texts are compared in full with the reason of the verdict, so a change of wording in the
// shredder has to be made here too.
const char* const systemFolder = "Nie można zniszczyć katalogu systemowego";
const char* const systemTree = "Nie można zniszczyć pliku systemowego (ochrona systemu)";
const char* const homeFolder = "Nie można zniszczyć całego folderu domowego";
const char* const wholeVolume = "Nie można zniszczyć całego wolumenu";

struct Case {
    // "{t}" stands for the test's temporary folder, "{h}" for the Mac home /Users/konto.
    const char* path;
    // Empty when the location is allowed.
    const char* reason;
};

// The temporary folder holds a real home reached through a link, as a Linux home often is
// (/home -> /data/home): {t}/home -> {t}/data/home, the home {t}/home/al. Its desktop folder,
// named in Polish, holds a link into /System, and there is a link cycle.
class FileShredderSafetyTest : public ShredFixture
{
protected:
    void SetUp() override
    {
        // Folders come before the links placed in them, because link() does not create parents.
        // Making the Pulpit folder also creates data/home, the target of the next link.
        folder("data/home/al/Pulpit");
        folder("data/home/al/Dokumenty");
        file("data/home/al/Dokumenty/raport.pdf", 10);
        link(at("data/home"), "home");
        // The target is outside the temporary folder and need not exist: a symbolic link can be
        // made to any path.
        link("/System/Library/CoreServices", "data/home/al/Pulpit/system");
        // Half of the cycle, made while its target does not exist yet. The loop folder has to
        // follow before the other half can be placed in it; then loopa leads to loop/b and loop/b
        // leads back to loopa.
        link(at("loop/b"), "loopa");
        folder("loop");
        link(at("loopa"), "loop/b");
    }

    // With the temporary folder /tmp/x, "{t}/home/al" becomes "/tmp/x/home/al". A pattern without
    // a placeholder comes back as written.
    QByteArray expand(const char* pattern) const
    {
        QByteArray path(pattern);
        path.replace("{t}", root());
        path.replace("{h}", "/Users/konto");
        return path;
    }

    FileShredder::Verdict check(const char* path, const QString& home)
    {
        // New fakes for every question, so nothing is carried over from one row to the next.
        auto paths = std::make_shared<FakePaths>();
        paths->homeFolder = home;
        const QString linuxHome = dir.path() + QStringLiteral("/home/al");
        // These folders always belong to the linked home, whatever home is passed in. They are
        // given by the form that goes through the link, so the cases naming {t}/data/home/al need
        // both forms to be recognised.
        paths->userFolderList = {
            { Platform::UserFolderKind::desktop, linuxHome + QStringLiteral("/Pulpit") },
            { Platform::UserFolderKind::documents, linuxHome + QStringLiteral("/Dokumenty") },
        };
        // Neither volume is really mounted; being in this list is what makes a path a volume for
        // the check.
        auto volumes = std::make_shared<FakeVolumes>();
        volumes->volumes = std::vector<Platform::MountedVolume> {
            volumeAt(QStringLiteral("/Volumes/Zapas")),
            volumeAt(dir.path() + QStringLiteral("/media/pendrive")),
        };
        // Both seams live until the function ends, so the verdict is worked out while the fakes
        // are in place.
        const ScopedSeam<Platform::Paths> pathSeam(paths);
        const ScopedSeam<Platform::Volumes> volumeSeam(volumes);
        return FileShredder::isSafeToShred(expand(path));
    }

    void expectAll(const std::vector<Case>& cases, const QString& home)
    {
        for (const Case& c : cases) {
            const FileShredder::Verdict verdict = check(c.path, home);
            // An empty text means allowed, so it becomes no reason at all and not an empty string.
            // The Polish letters are stored as UTF-8 and are decoded as such.
            const std::optional<QString> reason
                = *c.reason ? std::optional<QString>(QString::fromUtf8(c.reason)) : std::nullopt;
            // The verdict must be allowed exactly when there is no reason: "" expects { true,
            // nullopt }, while systemFolder expects { false, that text }. The path is printed on
            // failure, since all rows share this line.
            EXPECT_EQ(verdict, (FileShredder::Verdict { !reason, reason })) << c.path;
        }
    }
};

// The order of the rows shows three kinds of rule. A system folder itself is refused with one text
// and what lies in a protected tree with another, while /Applications and /Users are refused only
// as whole folders. Letter case does not matter (/SYSTEM, {h}/documents), and neither do a
// trailing slash or a detour through "..".
TEST_F(FileShredderSafetyTest, MacLocationsAreJudgedByTheirTables)
{
    expectAll(
        {
            { "/", systemFolder },
            { "/System", systemFolder },
            { "/SYSTEM", systemFolder },
            { "/Applications", systemFolder },
            { "/Users", systemFolder },
            { "/Volumes", systemFolder },
            { "/private", systemFolder },
            { "/opt", systemFolder },
            { "/System/Library/x", systemTree },
            { "/system/library/x", systemTree },
            { "/usr/local/bin/tool", systemTree },
            { "/opt/homebrew/x", systemTree },
            { "/Library/Caches/x", systemTree },
            { "/private/var/x", systemTree },
            { "/etc/hosts", systemTree },
            { "/Applications/Foo.app", "" },
            { "/Users/Shared/x", "" },
            { "{t}/data/home/al/Dokumenty/raport.pdf", "" },
            { "{h}", homeFolder },
            { "{h}/", homeFolder },
            { "{h}/Documents", "Nie można zniszczyć całego folderu Dokumenty" },
            { "{h}/documents", "Nie można zniszczyć całego folderu Dokumenty" },
            { "{h}/Desktop/../Documents", "Nie można zniszczyć całego folderu Dokumenty" },
            { "{h}/Library", "Nie można zniszczyć całego folderu Biblioteki" },
            { "{h}/Applications", "Nie można zniszczyć całego folderu Programy" },
            { "{h}/Movies", "Nie można zniszczyć całego folderu Filmy" },
            { "{h}/Public", "Nie można zniszczyć całego folderu Publiczny" },
            { "{h}/Documents/report.pdf", "" },
            { "{h}/Library/Caches/x", "" },
            { "/Volumes/Zapas", wholeVolume },
            { "/Volumes/Zapas/film.mov", "" },
        },
        QStringLiteral("/Users/konto"));
}

// Folders such as /media and /srv are refused themselves but their contents are not, whereas
// anything below /boot, /dev or /proc is refused. The home stays the Mac one, so none of these
// answers comes from the home rules.
TEST_F(FileShredderSafetyTest, LinuxSystemLocationsAreRefusedToo)
{
    expectAll(
        {
            { "/home", systemFolder },
            { "/media", systemFolder },
            { "/mnt", systemFolder },
            { "/root", systemFolder },
            { "/srv", systemFolder },
            { "/tmp", systemFolder },
            { "/boot/vmlinuz", systemTree },
            { "/dev/null", systemTree },
            { "/lib/x", systemTree },
            { "/lib64/x", systemTree },
            { "/proc/1", systemTree },
            { "/run/user", systemTree },
            { "/snap/core", systemTree },
            { "/sys/kernel", systemTree },
            { "/media/usb/file", "" },
            { "/srv/www/index.html", "" },
        },
        QStringLiteral("/Users/konto"));
}

// The home is configured as {t}/home/al, yet {t}/data/home/al names the same folder and has to be
// refused as well. So do the folders above it, up to {t}, because shredding them would take the
// home along. The standard folders are known both by their English names, even where no such
// folder exists, and by the Polish names from the user folder list.
TEST_F(FileShredderSafetyTest, AHomeReachedThroughALinkIsRefusedInBothForms)
{
    expectAll(
        {
            { "{t}/home/al", homeFolder },
            { "{t}/data/home/al", homeFolder },
            { "{t}/data/home", homeFolder },
            { "{t}/home", homeFolder },
            { "{t}", homeFolder },
            { "{t}/home/al/Documents", "Nie można zniszczyć całego folderu Dokumenty" },
            { "{t}/data/home/al/Documents", "Nie można zniszczyć całego folderu Dokumenty" },
            { "{t}/home/al/Dokumenty", "Nie można zniszczyć całego folderu Dokumenty" },
            { "{t}/data/home/al/Pulpit", "Nie można zniszczyć całego folderu Biurko" },
            { "{t}/home/al/Pulpit/notatka.txt", "" },
            // Removing it would remove only the link, but the check follows it.
            { "{t}/home/al/Pulpit/system", systemTree },
            { "{t}/home/al/Pulpit/system/Info.plist", systemTree },
            { "{t}/media/pendrive", wholeVolume },
            // A cycle stops resolving; what is left stays as written.
            { "{t}/loopa/x", "" },
        },
        dir.path() + QStringLiteral("/home/al"));
}

// The names Documents and Music are protected inside the home even when they are links. What they
// lead to is not: {t}/sync and the files in it stay allowed. {t}/media is refused because a listed
// volume lies below it, though a file on that volume is allowed.
TEST_F(FileShredderSafetyTest, AStandardFolderThatIsALinkIsRefusedByItsNameAndAVolumeByWhatHoldsIt)
{
    // Synced folders: the home's Documents and Music are links to folders elsewhere.
    folder("sync/docs");
    folder("sync/music");
    // SetUp made only the Polish Dokumenty, so the name Documents is still free for this link.
    link(at("sync/docs"), "data/home/al/Documents");
    link(at("sync/music"), "data/home/al/Music");
    folder("media/pendrive");
    expectAll(
        {
            { "{t}/home/al/Documents", "Nie można zniszczyć całego folderu Dokumenty" },
            { "{t}/data/home/al/Documents", "Nie można zniszczyć całego folderu Dokumenty" },
            { "{t}/home/al/Music/", "Nie można zniszczyć całego folderu Muzyka" },
            { "{t}/home/al/Documents/raport.pdf", "" },
            { "{t}/sync/docs/raport.pdf", "" },
            { "{t}/media", wholeVolume },
            { "{t}/media/pendrive/film.mov", "" },
            { "{t}/sync", "" },
        },
        dir.path() + QStringLiteral("/home/al"));
}

TEST(ShredPathTest, ResolutionFollowsLinksToMissingTargetsAndStandardises)
{
    // The "." is dropped, "b" is cancelled by "..", and the trailing slashes go, which leaves
    // /a/c.
    EXPECT_EQ(ShredPath::standardized("/a/./b/../c//"), "/a/c");
    // The parent of the root is the root itself.
    EXPECT_EQ(ShredPath::standardized("/.."), "/");
    EXPECT_EQ(ShredPath::resolved("/System/./Library/../Library/x/"), "/System/Library/x");
    // The /private prefix is dropped here, but the next case, whose path names nothing real, must
    // keep it.
    EXPECT_EQ(ShredPath::resolved("/private/etc/hosts"), "/etc/hosts");
    EXPECT_EQ(ShredPath::resolved("/private/nothing-here-at-all"), "/private/nothing-here-at-all");
}

} // namespace
