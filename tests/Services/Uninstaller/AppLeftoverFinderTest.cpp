/*
 * Checks the search for what an application leaves below ~/Library by building real files, folders
 * and links in a fake home and running the search on them. The fixture redirects the platform
 * paths to that home, and an application is described by its name and identifier alone. Tests then
 * compare the found paths, their order, kinds, risks and sizes, the sizes against the space the
 * same files occupy on disk. Where timing matters, the options supply a clock, a cancellation
 * token or a read of file facts, which puts a time-out, a cancel or a swapped folder at an exact
 * point of the walk.
 */
#include "Services/Uninstaller/AppLeftoverFinder.h"

#include "support/MacHomeBuilder.h"
#include "support/TestFiles.h"

#include "Foundation/CancellationToken.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{

using TestFiles::occupied;

// The path takes its bytes from the name before the name is moved into the app; after the move the
// parameter can no longer be relied on. No bundle is created at that path, so the tests work from
// the identity alone.
InstalledApp application(std::optional<QString> identifier, QString name)
{
    InstalledApp app;
    app.path = "/Applications/" + name.toUtf8() + ".app";
    app.name = std::move(name);
    app.bundleID = std::move(identifier);
    return app;
}

class AppLeftoverFinderTest : public ::testing::Test
{
protected:
    MacHomeBuilder mac;
    // Declared after mac because its value comes from mac, and therefore undone first: the
    // redirected paths never outlive the builder they came from.
    Platform::ScopedSeam<Platform::Paths> paths { mac.paths() };

    // Paths below ~/Library of what was found, in order.
    QStringList found(const InstalledApp& app, const AppLeftoverFinder::Options& options = {})
    {
        QStringList paths;
        // The closing slash belongs to the prefix: mid() then leaves "Caches/Notes" and not
        // "/Caches/Notes".
        const QString library = mac.inHome("Library") + u'/';
        for (const AppLeftoverPtr& item : AppLeftoverFinder::findLeftovers(app, options))
            paths << QFile::decodeName(item->path).mid(library.size());
        return paths;
    }
};

} // namespace

// Eighteen files are made up front and seventeen places expected: com.example.notesX.plist must
// stay out, since an identifier that merely begins the same is no match. Within Application
// Support and Caches the identifier comes before the name, and the vendor paths such as
// Example/notes come last of all.
TEST_F(AppLeftoverFinderTest, FindsThePlacesInTheirOrderWithKindsRisksAndSizes)
{
    // Made in another order than they are found.
    for (const char* path : { "Logs/Example/notes/x.log", "Application Scripts/com.example.notes/s",
             "Preferences/ByHost/com.example.notes.4F2A.plist",
             "Preferences/ByHost/com.example.notesX.plist", "WebKit/com.example.notes/db",
             "Cookies/com.example.notes.binarycookies", "LaunchAgents/com.example.notes.plist",
             "HTTPStorages/com.example.notes/h",
             "Saved Application State/com.example.notes.savedState/w", "Logs/Notes/n.log",
             "Containers/com.example.notes/Data/d", "Preferences/com.example.notes.plist",
             "Caches/Notes/c", "Caches/com.example.notes/c", "Application Support/Notes/a",
             "Application Support/com.example.notes/a", "Application Support/Example/notes/v",
             "Caches/Example/notes/v" })
        mac.fileOfSize(QStringLiteral("Library/") + path, 5000);
    const QString support = mac.inHome("Library/Application Support/com.example.notes");
    // A second file one level deeper makes the size check cover the whole tree, not just the top
    // of the folder.
    mac.fileOfSize(QStringLiteral("Library/Application Support/com.example.notes/deeper/b"), 70000);
    // A link inside a measured folder adds nothing, whatever it points at.
    const QString big = mac.fileOfSize(QStringLiteral("Downloads/big.bin"), 2'000'000);
    mac.symlink(QStringLiteral("Library/Application Support/com.example.notes/big"), big);

    const QList<AppLeftoverPtr> items = AppLeftoverFinder::findLeftovers(
        application(QStringLiteral("com.example.notes"), QStringLiteral("Notes")));
    const QString library = mac.inHome("Library") + u'/';
    QStringList paths;
    for (const AppLeftoverPtr& item : items)
        paths << QFile::decodeName(item->path).mid(library.size());
    const QStringList expected { "Application Support/com.example.notes",
        "Application Support/Notes", "Caches/com.example.notes", "Caches/Notes",
        "Preferences/com.example.notes.plist", "Containers/com.example.notes",
        "Logs/com.example.notes", "Logs/Notes",
        "Saved Application State/com.example.notes.savedState", "HTTPStorages/com.example.notes",
        "LaunchAgents/com.example.notes.plist", "Cookies/com.example.notes.binarycookies",
        "WebKit/com.example.notes", "Application Scripts/com.example.notes",
        "Preferences/ByHost/com.example.notes.4F2A.plist", "Application Support/Example/notes",
        "Caches/Example/notes", "Logs/Example/notes" };
    // Logs/com.example.notes was never made: it is not there.
    QStringList present = expected;
    // Taking out the seventh of eighteen entries moves the later ones up by one: Logs/Notes sits
    // at index 6 and the saved state at 7, which the index checks below count on.
    present.removeAll("Logs/com.example.notes");
    EXPECT_EQ(paths, present);

    // Stops the test on a mismatch, because the lines below index into the list.
    ASSERT_EQ(items.size(), present.size());
    EXPECT_EQ(items[0]->kind, LeftoverKind::applicationSupport);
    EXPECT_EQ(items[0]->risk, LeftoverRisk::caution);
    EXPECT_FALSE(items[0]->selected);
    // Only the two files count: neither the folders that hold them nor the link named big adds to
    // the sum.
    EXPECT_EQ(items[0]->size, occupied(support + "/a") + occupied(support + "/deeper/b"));
    EXPECT_EQ(items[2]->kind, LeftoverKind::caches);
    EXPECT_TRUE(items[2]->selected);
    EXPECT_EQ(items[7]->kind, LeftoverKind::savedState);
    // Index 8 is HTTPStorages, which is filed under caches although it lies outside the Caches
    // folder.
    EXPECT_EQ(items[8]->kind, LeftoverKind::caches);
    EXPECT_EQ(items[9]->kind, LeftoverKind::launchAgents);
    EXPECT_EQ(items[9]->risk, LeftoverRisk::caution);
    EXPECT_EQ(items[13]->kind, LeftoverKind::preferences);
    // Index 16 is the vendor path Logs/Example/notes: a place found that way takes the kind of the
    // folder it lies in.
    EXPECT_EQ(items[16]->kind, LeftoverKind::logs);
    // A file is measured as itself.
    EXPECT_EQ(items[4]->size, occupied(library + "Preferences/com.example.notes.plist"));
}

// One search: the identity to look for and the places, relative to ~/Library, that it must yield.
// An empty list means that nothing may be found although matching folders may exist.
struct TokenCase {
    std::optional<QString> identifier;
    QString name;
    QStringList expected;
};

class LeftoverTokens : public AppLeftoverFinderTest, public ::testing::WithParamInterface<TokenCase>
{
};

TEST_P(LeftoverTokens, OnlyUsableTokensNamePlaces)
{
    // Every case runs against the same ten paths, so an expected list also says which of the
    // others must stay unfound. com.Apple.notes and com.apple.notes are meant as separate folders,
    // which takes a file system that tells case apart.
    for (const char* folder : { "Caches/Go", "Caches/Gox", "Caches/com.x.app", "Caches/Notes",
             "Caches/com.Apple.notes", "Caches/com.apple.notes", "Caches/Example/notes",
             "Caches/com..example.notes", "Caches/com.example", "Caches/Trim me" })
        mac.folder(QStringLiteral("Library/") + folder);
    const TokenCase& c = GetParam();
    EXPECT_EQ(found(application(c.identifier, c.name)), c.expected);
}

// The name "xy" is below the three-character minimum, so in those cases whatever is found comes
// from the identifier. For "com..example.notes" the text names one folder as it stands, while its
// parts without the empty one, com, example and notes, give the vendor path Example/notes. With
// com.apple.notes the name is dropped as well: Caches/Notes exists, yet nothing is found.
INSTANTIATE_TEST_SUITE_P(Tokens, LeftoverTokens,
    ::testing::Values(
        // Two characters are too few.
        TokenCase { std::nullopt, "Go", {} }, TokenCase { std::nullopt, "Gox", { "Caches/Gox" } },
        // Blanks around a name are trimmed away.
        TokenCase { std::nullopt, "  Trim me\n", { "Caches/Trim me" } },
        // Apple's identifiers are left alone, in that case only.
        TokenCase { QStringLiteral("com.apple.notes"), "Notes", {} },
        TokenCase { QStringLiteral("com.Apple.notes"), "Notes",
            { "Caches/com.Apple.notes", "Caches/Notes" } },
        // No vendor of one letter; too few parts for a vendor path.
        TokenCase { QStringLiteral("com.x.app"), "xy", { "Caches/com.x.app" } },
        TokenCase { QStringLiteral("com.example"), "xy", { "Caches/com.example" } },
        // An empty part is dropped before the vendor is picked.
        TokenCase { QStringLiteral("com..example.notes"), "xy",
            { "Caches/com..example.notes", "Caches/Example/notes" } },
        // A name with a slash, an identifier with a NUL: neither is a token.
        TokenCase { QStringLiteral("com.exa") + QChar(0) + QStringLiteral("mple.notes"),
            "Caches/Notes", {} },
        // The same token twice names each place once.
        TokenCase { QStringLiteral("Notes"), "Notes", { "Caches/Notes" } }));

TEST(LeftoverPaths, SafeComponentsAndVendorPaths)
{
    struct Component {
        QString text;
        bool safe;
    };
    // Only the exact names "." and ".." are refused for their dots; three dots are an ordinary
    // file name. Blanks and letters outside ASCII are allowed, while a slash would add a path
    // level and a NUL would cut the name short in a system call.
    for (const Component& c : std::initializer_list<Component> { { "", false }, { ".", false },
             { "..", false }, { "a/b", false }, { QStringLiteral("a") + QChar(0), false },
             { "...", true }, { "Notes Pro", true }, { "Żółw", true } })
        EXPECT_EQ(AppLeftoverFinder::isSafePathComponent(c.text), c.safe) << c.text.toStdString();

    struct Vendor {
        std::optional<QString> identifier;
        std::optional<QString> path;
    };
    // The first part is dropped, the second becomes the vendor with a capital letter, and the rest
    // is joined by blanks: com.example.notes.sync gives "Example" and "notes sync". Vendor and
    // product both need more than one character, so com.x.notes and com.example.n give nothing.
    // Upper case may lengthen the text: ß becomes SS, hence SStudio.
    for (const Vendor& v : std::initializer_list<Vendor> { { std::nullopt, std::nullopt },
             { "com.example.notes.sync", "Example/notes sync" }, { "com.example", std::nullopt },
             { "com.x.notes", std::nullopt }, { "com.example.n", std::nullopt },
             { "com..example..notes", "Example/notes" }, { "org.ßtudio.app", "SStudio/app" },
             { "com.example.a/b", std::nullopt } })
        EXPECT_EQ(AppLeftoverFinder::vendorProductPath(v.identifier), v.path)
            << v.identifier.value_or("none").toStdString();
}

TEST_F(AppLeftoverFinderTest, AppleOwnApplicationsHaveNoLeftovers)
{
    // This folder would match by identifier, and the identifier does not begin with com.apple, so
    // an empty result can come only from the flag.
    mac.folder(QStringLiteral("Library/Caches/com.example.maps"));
    InstalledApp app = application(QStringLiteral("com.example.maps"), QStringLiteral("Maps"));
    app.isAppleSystem = true;
    EXPECT_TRUE(found(app).isEmpty());
}

TEST_F(AppLeftoverFinderTest, LinksAndProtectedPlacesAreNeitherFollowedNorMeasured)
{
    // A link whose target is missing is not there at all.
    mac.symlink(QStringLiteral("Library/Caches/com.example.tool"), mac.inHome("nowhere"));
    // A link that does lead somewhere is the item, measured as the link.
    const QString target = mac.fileOfSize(QStringLiteral("Documents/report.pdf"), 900'000);
    const QString link = mac.symlink(QStringLiteral("Library/Logs/com.example.tool"), target);
    // A photo library inside a measured folder adds nothing.
    mac.fileOfSize(
        QStringLiteral("Library/Application Support/com.example.tool/Photos.photoslibrary/db"),
        800'000);
    // The one ordinary file in this folder, so the folder's size must equal that of this file
    // alone.
    const QString kept
        = mac.fileOfSize(QStringLiteral("Library/Application Support/com.example.tool/kept"), 9000);
    // The Caches folder is reached through a link: nothing below it is opened.
    const QString elsewhere = mac.folder(QStringLiteral("Elsewhere/Caches/Tool"));
    mac.fileOfSize(QStringLiteral("Elsewhere/Caches/Tool/x"), 4000);
    QDir(mac.inHome("Library")).rmdir("Caches");
    QFile::remove(mac.inHome("Library/Caches"));
    mac.symlink(QStringLiteral("Library/Caches"), mac.inHome("Elsewhere/Caches"));

    const QList<AppLeftoverPtr> items = AppLeftoverFinder::findLeftovers(
        application(QStringLiteral("com.example.tool"), QStringLiteral("Tool")));
    // Application Support comes first and Logs second, the order the indexes below rely on. The
    // link with the missing target adds no third item.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->size, occupied(kept));
    // The path is that of the link itself: the item stands for the link, not for the report it
    // leads to.
    EXPECT_EQ(items[1]->path, QFile::encodeName(link));
    EXPECT_EQ(items[1]->size, occupied(link));
}

TEST_F(AppLeftoverFinderTest, AMeasureStopsAtTheBudgetEvery512Entries)
{
    const QString folder = mac.folder(QStringLiteral("Library/Caches/com.example.many"));
    // With 1,100 entries the walk is sure to reach the look at 1,024, and 77 entries must stay
    // uncounted. With fewer than 1,024 it would finish before the spent budget is noticed.
    for (int i = 0; i < 1100; ++i)
        mac.file(QStringLiteral("Library/Caches/com.example.many/f%1").arg(i), "x");
    // All files hold one byte and so occupy the same space, which makes the sum independent of the
    // order in which the folder is read.
    const qint64 one = occupied(folder + "/f0");

    // Time moves 1.5 s at each look, the first setting the 2 s budget: the look at entry 512
    // is still within it, the one at 1,024 is past it, so 1,023 entries are counted.
    auto now = std::make_shared<std::chrono::steady_clock::time_point>();
    AppLeftoverFinder::Options options;
    // The time lives behind a shared pointer, so each copy of this function moves the same clock.
    // It returns the time before stepping on: the looks read 0, 1.5 and 3 s.
    options.clock = [now] {
        const auto read = *now;
        *now += std::chrono::milliseconds(1500);
        return read;
    };
    const QList<AppLeftoverPtr> items = AppLeftoverFinder::findLeftovers(
        application(QStringLiteral("com.example.many"), QStringLiteral("xy")), options);
    ASSERT_EQ(items.size(), 1);
    // A measure cut short still yields its item, with the part counted so far as the size.
    EXPECT_EQ(items[0]->size, 1023 * one);
}

TEST_F(AppLeftoverFinderTest, ACancelledSearchKeepsWhatItFound)
{
    mac.folder(QStringLiteral("Library/Application Support/com.example.stop"));
    // A full search would find this folder too; its absence from the result shows that the search
    // stopped.
    mac.folder(QStringLiteral("Library/Caches/com.example.stop"));
    auto token = std::make_shared<CancellationToken>();
    AppLeftoverFinder::Options options;
    options.token = token;
    // Cancelled while the first place is measured.
    options.readFacts = [token](int folder, const char* name) {
        // The token is cancelled first and the real facts are still returned, so the stop comes
        // from the token and not from a failed read.
        token->cancel();
        return FileWalk::factsAt(folder, name);
    };
    mac.file(QStringLiteral("Library/Application Support/com.example.stop/a"), "a");
    EXPECT_EQ(found(application(QStringLiteral("com.example.stop"), QStringLiteral("xy")), options),
        QStringList { "Application Support/com.example.stop" });
}

TEST_F(AppLeftoverFinderTest, AFolderSwappedForALinkIsNotFollowed)
{
    const QString outside = mac.folder(QStringLiteral("Secret"));
    mac.fileOfSize(QStringLiteral("Secret/private.key"), 50'000);
    const QString data
        = mac.folder(QStringLiteral("Library/Application Support/com.example.swap/Data"));
    mac.fileOfSize(QStringLiteral("Library/Application Support/com.example.swap/Data/d"), 3000);
    const QString own
        = mac.fileOfSize(QStringLiteral("Library/Application Support/com.example.swap/own"), 3000);
    // The moment Data is described it becomes a link to a folder outside.
    AppLeftoverFinder::Options options;
    // Lets the swap happen once: later reads of an entry called Data pass straight through.
    bool swapped = false;
    options.readFacts = [&](int folder, const char* name) {
        if (!swapped && QByteArray(name) == "Data") {
            swapped = true;
            // The folder has to go first, as QFile::link does not replace what is already there.
            QDir(data).removeRecursively();
            QFile::link(outside, data);
        }
        // Read after the swap, so the facts describe what bears the name now.
        return FileWalk::factsAt(folder, name);
    };
    const QList<AppLeftoverPtr> items = AppLeftoverFinder::findLeftovers(
        application(QStringLiteral("com.example.swap"), QStringLiteral("xy")), options);
    ASSERT_TRUE(swapped);
    ASSERT_EQ(items.size(), 1);
    // Just the sibling counts. Data/d went with the folder, and following the link would have
    // added the 50,000 bytes of private.key.
    EXPECT_EQ(items[0]->size, occupied(own));
}
