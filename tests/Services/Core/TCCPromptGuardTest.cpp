/*
 * Checks which paths count as protected media and personal data, in two forms that have to agree:
 * a question about one path as text, and an object built for a walk's root that is asked about raw
 * bytes. The first test is a table of paths and answers. The second creates real files, walks
 * several roots once with each form as the filter, and compares the sets of entries visited. It
 * ends by checking a few entries by name, since two empty sets would be equal too.
 */
#include "Services/Core/TCCPromptGuard.h"
#include "Services/FileWalk/TreeWalk.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <set>

#include <fcntl.h>
#include <unistd.h>

TEST(TCCPromptGuard, ProtectsTheMediaAndPersonalDataLocationsOnly)
{
    const QString home = TestEnvironment::home();
    struct Case {
        QString path;
        bool isProtected;
    };
    // An entry matches only up to a separator or the end of the path: "Movies/TV" is protected but
    // "Movies/TVshows" is not, and "com.apple.TV" does not cover "com.apple.TVcache". The home
    // prefix obeys the same rule, so a home with "2" appended is another folder. A package
    // extension must likewise end its component, which is why ".photoslibrary.zip" is not
    // protected.
    const Case cases[] = {
        // Entries of the list, the items below them, and what merely lies beside them.
        { home + "/Pictures", false },
        { home + "/Pictures/Wakacje 2024", false },
        { home + "/Pictures/Photos Library.photoslibrary", true },
        { home + "/Pictures/Photos Library.photoslibrary/database/Photos.sqlite", true },
        { home + "/Pictures/Photo Booth Library/Pictures/1.jpg", true },
        { home + "/Music", false },
        { home + "/Music/Music", true },
        { home + "/Music/iTunes/iTunes Library.itl", true },
        { home + "/Movies/TV", true },
        { home + "/Movies/TVshows", false },
        { home + "/Library/Calendars", true },
        { home + "/Library/Calendars/Home.calendar/Info.plist", true },
        { home + "/Library/Calendars Backup", false },
        { home + "/Library/Reminders", true },
        { home + "/Library/Application Support/AddressBook/Sources", true },
        { home + "/Library/Application Support/AddressBookBackup", false },
        { home + "/Library/Caches/com.apple.TV", true },
        { home + "/Library/Caches/com.apple.TVcache", false },
        { home + "/Library/Caches/com.apple.amp.mediasharingd/db", true },
        { home + "/Library/Caches/com.apple.Safari", false },
        { home + "/Library/Containers/com.apple.iCal/Data", true },
        { home + "/Library/Containers/com.apple.photolibraryd", true },
        { home + "/Library/Group Containers/group.com.apple.calendar", true },
        { home + "/Library/Group Containers/group.com.apple.music/Library", true },
        { home + "/Library/Caches", false },
        { home, false },
        // Letter case counts, and paths are not tidied first.
        { home + "/library/calendars", false },
        { home + "/Library/Caches/com.apple.music", false },
        { home + "//Library/Calendars", false },
        // Another account is only covered by the package extensions.
        { "/Users/inny/Library/Calendars", false },
        { "/Users/inny/Music/Music Library.musiclibrary", true },
        { home + "2/Library/Calendars", false },
        // Library packages wherever they are kept.
        { "/Volumes/Dysk zewnętrzny/Zdjęcia.photoslibrary", true },
        { "/Volumes/Dysk/Stare.photoslibrary/originals/0/1.heic", true },
        { "/Volumes/Dysk/TV.tvlibrary", true },
        { "/Volumes/Dysk/Muzyka.musiclibrary/Library.musicdb", true },
        { "/Volumes/Dysk/kopia.photoslibrary.zip", false },
        { "/Volumes/Dysk/kopia.photoslibraryx/a", false },
        { "/Volumes/Dysk/Zdjęcia.PhotosLibrary", false },
        { "/", false },
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TCCPromptGuard::isProtected(c.path), c.isProtected) << c.path.toStdString();
}

namespace
{

// Every entry a walk from `root` visits when it leaves out what `leaveOut` names.
std::set<QByteArray> walkedLeavingOut(
    const QByteArray& root, const std::function<bool(QByteArrayView)>& leaveOut)
{
    // A set, because two walks are compared by what they visited and not by order. Raw bytes keep
    // names apart that would look alike once decoded.
    std::set<QByteArray> visited;
    FileWalk::WalkOptions options;
    options.leaveOut = leaveOut;
    FileWalk::walk(
        root, FileWalk::RootLink::follow, options, [&](const FileWalk::WalkEntry& entry) {
            visited.insert(entry.rawPath());
            return FileWalk::WalkStep::next;
        });
    return visited;
}

} // namespace

TEST(TCCPromptGuard, AWalkLeavesOutOnTheBytesWhatThePathTextWouldLeaveOut)
{
    // Kept as bytes from here on, since one of the names below is not valid UTF-8 and would not
    // survive a trip through QString.
    const QByteArray home = QFile::encodeName(TestEnvironment::home());
    const QByteArray volume = QFile::encodeName(TestEnvironment::root()) + "/Volumes/Guarded";
    // Protected places are paired with neighbours that share the start of their name. The last
    // entry makes a package that is a plain file, not a folder.
    for (const QByteArray& file : { home + "/Library/Calendars/Home.calendar/Info.plist",
             home + "/Library/Calendars Backup/old.ics", home + "/Library/Caches/com.apple.TV/db",
             home + "/Library/Caches/com.apple.TVcache/db", home + "/Library/Caches/ok/\xff\xfe-x",
             home + "/Pictures/Photos Library.photoslibrary/database/Photos.sqlite",
             home + "/Pictures/Wakacje/1.jpg", home + "/Music/Music/Media/a.m4a",
             home + "/Music/Inne/b.mp3", volume + "/Stare.photoslibrary/originals/1.heic",
             volume + "/kopia.photoslibrary.zip/a", volume + "/Muzyka.musiclibrary" }) {
        // Only the parent is decoded for mkpath: "…/Caches/ok/\xff\xfe-x" is cut at its last slash
        // to "…/Caches/ok", which is valid text. The file itself is opened by its bytes.
        ASSERT_TRUE(QDir().mkpath(QFile::decodeName(file.left(file.lastIndexOf('/')))));
        // Without O_EXCL a file that already exists in the shared test home is simply opened.
        const int made = ::open(file.constData(), O_WRONLY | O_CREAT, 0644);
        EXPECT_GE(made, 0) << file.toStdString();
        ::close(made);
    }
    // The roots lie above, at and inside protected places, since the byte form is prepared for its
    // root and must also be right when the root itself is already protected.
    for (const QByteArray& root : { home, home + "/Library", home + "/Library/Calendars",
             home + "/Pictures/Photos Library.photoslibrary/database", volume,
             volume + "/Stare.photoslibrary" }) {
        SCOPED_TRACE(root.toStdString());
        const TCCPromptGuard::ProtectedBelow guarded(root);
        const std::set<QByteArray> onBytes
            = walkedLeavingOut(root, [&](QByteArrayView path) { return guarded.contains(path); });
        // Decoding replaces the invalid bytes of the one odd name, but the folders above it stay
        // as they are, and they decide the answer.
        const std::set<QByteArray> onText = walkedLeavingOut(root, [](QByteArrayView path) {
            return TCCPromptGuard::isProtected(QString::fromUtf8(path));
        });
        EXPECT_EQ(onBytes, onText);
    }
    // The walks are not empty by accident: what is beside the protected places is there.
    const TCCPromptGuard::ProtectedBelow guarded(home);
    const std::set<QByteArray> visited
        = walkedLeavingOut(home, [&](QByteArrayView path) { return guarded.contains(path); });
    EXPECT_EQ(visited.count(home + "/Library/Calendars Backup/old.ics"), 1u);
    EXPECT_EQ(visited.count(home + "/Library/Caches/ok/\xff\xfe-x"), 1u);
    // The protected folder itself is missing from the walk, not just what it contains.
    EXPECT_EQ(visited.count(home + "/Library/Calendars"), 0u);
    EXPECT_EQ(visited.count(home + "/Pictures/Photos Library.photoslibrary"), 0u);
}
