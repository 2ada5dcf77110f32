/*
 * Pins down which places and files a scan covers, by calling ZakresSkanu with path text, leading
 * bytes and sizes and without creating any file on disk. The questions follow the course of a
 * scan: where it starts, which paths and folders it leaves out, how deep it goes below a root, and
 * whether a file's content makes it worth scanning. After the roots, the tests are tables run in a
 * loop with EXPECT, so a wrong row is reported by its path or name and the rows after it still
 * run. The tests share no state and can run in any order.
 */
#include "Services/Protection/ZakresSkanu.h"

#include <gtest/gtest.h>

namespace
{

TEST(ZakresSkanuTest, TheRootsAreTheSystemFoldersThenTheHomesWithOrWithoutItsSlash)
{
    // The two spellings of the home folder are compared as whole lists, so the entries checked
    // below hold for both. A slash kept from the argument would give "/Users/a//Downloads" and
    // fail here.
    const QStringList roots = ZakresSkanu::katalogiDoSkanu(QStringLiteral("/Users/a/"));
    EXPECT_EQ(roots, ZakresSkanu::katalogiDoSkanu(QStringLiteral("/Users/a")));
    // ASSERT rather than EXPECT, because the lines below index up to 18 and a shorter list would
    // be read out of range.
    ASSERT_EQ(roots.size(), 19);
    EXPECT_EQ(roots[0], QStringLiteral("/Applications"));
    EXPECT_EQ(roots[3], QStringLiteral("/Library/Application Support"));
    EXPECT_EQ(roots[8], QStringLiteral("/private/tmp"));
    // Index 10 is the last system folder and index 11 the first one under the home, so a root
    // added to or dropped from the system part shifts the home entries and shows up here.
    EXPECT_EQ(roots[10], QStringLiteral("/opt"));
    EXPECT_EQ(roots[11], QStringLiteral("/Users/a/Applications"));
    EXPECT_EQ(roots[12], QStringLiteral("/Users/a/Downloads"));
    EXPECT_EQ(roots[18], QStringLiteral("/Users/a/Library/Preferences"));
}

TEST(ZakresSkanuTest, PlacesArePassedOverByTheirTablesAndTheBundleInterior)
{
    struct Case {
        const char* path;
        bool passedOver;
    };
    // Several rows come in pairs that differ in one thing. "/opt/X.app/Contents/Resources/x" is
    // scanned while the same interior under /Applications is not, which shows the exemption at
    // work. "/usr/libexec" matches without a trailing slash but "/usr/lib2/x" does not match at
    // all, and "Cachesy" is not "Caches", so names have to match whole and not as a prefix.
    const Case cases[] = {
        // The exemptions win over both tables.
        { "/usr/local/lib/node_modules/x.js", false },
        { "/opt/homebrew/Caches/x", false },
        { "/opt/X.app/Contents/Resources/x", false },
        // The system volume, with the slash added before comparing.
        { "/usr/libexec", true },
        { "/usr/libexec/x", true },
        { "/System/Library/x", true },
        { "/Library/Apple/System", true },
        { "/usr/lib2/x", false },
        // Waste of time, whatever the case.
        { "/Users/a/Library/caches/x", true },
        { "/Users/a/Library/CACHES", true },
        { "/Users/a/projekt/node_modules", true },
        { "/Users/a/Library/Group Containers/x/y", true },
        { "/Users/a/.Trash/x", true },
        { "/Users/a/Library/Cachesy/x", false },
        // Inside a bundle, only the parts that carry code.
        { "/Applications/X.app/Contents/Resources/x", true },
        { "/Applications/X.app/Contents/MacOS/X", false },
        { "/Applications/X.app/Contents/Info.plist", false },
        { "/Applications/X.app", false },
        { "/Applications/X.app/Contents/Library/LoginItems/Y.app/Contents/MacOS/Y", false },
        { "/Applications/X.app/Contents/Frameworks/F.framework/F", false },
        { "/Applications/X.app/Contents/_CodeSignature/CodeResources", true },
        { "/Applications/X.appx/Contents/Resources/x", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZakresSkanu::pomijamy(QString::fromUtf8(c.path)), c.passedOver) << c.path;
}

TEST(ZakresSkanuTest, FoldersOfABundleAreEnteredWhereCodeLies)
{
    struct Case {
        const char* path;
        bool passedOver;
    };
    // A folder has to pass if code can lie further down, even when it holds none itself.
    // Contents/Library is entered because LoginItems and LaunchServices are below it, while
    // Spotlight next to them is not. Resources is refused directly in X.app, yet entered below
    // PlugIns/P.appex.
    const Case cases[] = {
        { "/Applications/X.app", false },
        { "/Applications/X.app/Contents", false },
        { "/Applications/X.app/Contents/", false },
        { "/Applications/X.app/Contents/MacOS", false },
        { "/Applications/X.app/Contents/Library", false },
        { "/Applications/X.app/Contents/Library/LoginItems", false },
        { "/Applications/X.app/Contents/Library/LaunchServices", false },
        { "/Applications/X.app/Contents/Frameworks", false },
        { "/Applications/X.app/Contents/PlugIns/P.appex/Contents/Resources", false },
        { "/Applications/X.app/Contents/Resources", true },
        { "/Applications/X.app/Contents/Library/Spotlight", true },
        { "/Applications/X.app/Contents/SharedSupport", true },
        // The tables still come first.
        { "/Users/a/Library/Caches/X.app/Contents", true },
        { "/System/Applications/X.app/Contents/MacOS", true },
        { "/Users/a/Downloads", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZakresSkanu::pomijamyKatalog(QString::fromUtf8(c.path)), c.passedOver) << c.path;
    // Judged as a file, the folder MacOS itself would be passed over and never entered.
    EXPECT_TRUE(ZakresSkanu::pomijamy(QStringLiteral("/Applications/X.app/Contents/MacOS")));
}

TEST(ZakresSkanuTest, DepthIsLimitedBelowAFewRootsByTheirOwnText)
{
    struct Case {
        const char* root;
        qint64 limit;
    };
    // The limit belongs to the exact root, with or without its final slash: "/private/tmp" gives
    // 2, but "/private/tmp/x" gives 0 and does not inherit it. Zero means no limit, as the seven
    // levels below /Applications in the next table show.
    const Case limits[] = {
        { "/private/tmp", 2 },
        { "/private/tmp/", 2 },
        { "/tmp", 2 },
        { "/var/tmp", 2 },
        { "/opt", 3 },
        { "/usr/local/bin", 2 },
        { "/Users/a/Library/Application Support", 4 },
        { "/Library/Application Support/", 4 },
        { "/Applications", 0 },
        { "/private/tmp/x", 0 },
    };
    for (const Case& c : limits)
        EXPECT_EQ(ZakresSkanu::limitGlebokosci(QString::fromUtf8(c.root)), c.limit) << c.root;

    struct Deep {
        const char* path;
        const char* root;
        bool tooDeep;
    };
    // Depth is the number of path parts below the root, and a path exactly at the limit is still
    // taken. Under /private/tmp the limit is 2, so "a/b" stays and "a/b/c" is too deep; under /opt
    // it is 3, so the fourth level is the first one refused.
    const Deep deep[] = {
        { "/private/tmp/a", "/private/tmp/", false },
        { "/private/tmp/a/b", "/private/tmp/", false },
        { "/private/tmp/a/b/c", "/private/tmp/", true },
        { "/opt/a/b/c", "/opt", false },
        { "/opt/a/b/c/d", "/opt", true },
        { "/Applications/a/b/c/d/e/f/g", "/Applications", false },
        // Not below the root it is tested against.
        { "/private/tmpx/a/b/c", "/private/tmp", false },
    };
    for (const Deep& c : deep)
        EXPECT_EQ(
            ZakresSkanu::zaGleboko(QString::fromUtf8(c.path), QString::fromUtf8(c.root)), c.tooDeep)
            << c.path;
}

TEST(ZakresSkanuTest, AFileIsWorthScanningByItsFirstBytesSizeAndPlace)
{
    // The lengths are given because these bytes contain NULs, and a QByteArray built from a bare
    // literal ends at the first one. The MP4 header would come out empty, and "ab\0cd" further
    // down would become the plain text "ab", turning its row from refused to accepted.
    const QByteArray macho("\xCF\xFA\xED\xFE\x07\x00\x00\x01", 8);
    const QByteArray fat("\xCA\xFE\xBA\xBE\x00\x00\x00\x02", 8);
    const QByteArray png("\x89PNG\r\n\x1A\n", 8);
    // The literal is split because a hex escape takes in every hex digit that follows it, and the
    // "f" of "ftyp" is one.
    const QByteArray mp4("\x00\x00\x00\x18"
                         "ftyp",
        8);
    const QByteArray text("<?xml ve");
    struct Case {
        const char* name;
        const char* path;
        QByteArray bytes;
        qint64 size;
        bool worth;
    };
    // The size is passed apart from the bytes, so large files can be tested from a short header.
    // The upper limit is 200 MiB inclusive: 200 * 1,048,576 = 209,715,200 passes and one byte more
    // does not. Text has a lower limit, since 2 MiB is accepted for a Mach-O but refused for a
    // plist. A single "#" is too short to be a script, so there the name or the place decides.
    const Case cases[] = {
        { "a Mach-O anywhere", "/Users/a/Downloads/x", macho, 4096, true },
        { "a fat Mach-O", "/Users/a/Downloads/x", fat, 4096, true },
        { "an empty file", "/Users/a/Downloads/x", macho, 0, false },
        { "just over the limit", "/Users/a/Downloads/x", macho, 209'715'201, false },
        { "exactly the limit", "/Users/a/Downloads/x", macho, 209'715'200, true },
        { "a 2 MiB Mach-O", "/Users/a/Downloads/x", macho, 2 * 1'048'576, true },
        { "a script of two bytes", "/Users/a/Downloads/x", "#!", 2, true },
        { "one hash sign elsewhere", "/Users/a/Downloads/x", "#", 1, false },
        { "one hash sign as a plist", "/Users/a/Downloads/x.plist", "#", 1, true },
        { "one hash sign as a profile", "/Users/a/Downloads/x.mobileconfig", "#", 1, true },
        { "one hash sign in a settings place", "/Library/Managed Preferences/x", "#", 1, true },
        { "a PNG named as a plist", "/Users/a/x.plist", png, 500, false },
        { "a video in LaunchAgents", "/Users/a/Library/LaunchAgents/x", mp4, 500, false },
        { "a text plist", "/Users/a/Library/LaunchAgents/x.plist", text, 600, true },
        { "a text in LaunchAgents", "/Users/a/Library/LaunchAgents/x.txt", text, 600, true },
        { "a 2 MiB plist text", "/Users/a/Library/Preferences/x.plist", text, 2 * 1'048'576,
            false },
        { "a text in Downloads", "/Users/a/Downloads/x.txt", text, 600, false },
        { "no bytes as a plist", "/Users/a/x.plist", {}, 10, true },
        { "no bytes elsewhere", "/Users/a/x", {}, 10, false },
        { "a NUL in a plist's bytes", "/Users/a/x.plist", QByteArray("ab\0cd", 5), 10, false },
        { "high bytes and DEL count as text", "/Users/a/x.plist", "\xC5\x82\x7F\t\r\n", 10, true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZakresSkanu::wartoSkanowac(QString::fromUtf8(c.path), c.bytes, c.size), c.worth)
            << c.name;
}

TEST(ZakresSkanuTest, TheContentOnlyRuleLeavesTextOut)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        qint64 size;
        bool worth;
    };
    // This overload gets no path, so nothing can vouch for text: "<?xml" is refused here although
    // the overload above accepts such a start in a plist. The size still counts, and a Mach-O
    // header with size 0 is refused.
    const Case cases[] = {
        { "a Mach-O", QByteArray("\xCE\xFA\xED\xFE", 4), 10, true },
        { "a fat Mach-O, swapped", QByteArray("\xBE\xBA\xFE\xCA", 4), 10, true },
        { "a script", "#!/bin/sh", 10, true },
        { "a plain text", "<?xml", 10, false },
        { "no bytes", {}, 10, false },
        { "a PDF", "%PDF-1.7", 10, false },
        { "a Mach-O of size 0", QByteArray("\xCF\xFA\xED\xFE", 4), 0, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZakresSkanu::wartoSkanowac(QByteArrayView(c.bytes), c.size), c.worth) << c.name;
}

} // namespace
