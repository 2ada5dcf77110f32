#include "Services/Core/TCCPromptGuard.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

TEST(TCCPromptGuard, ProtectsTheMediaAndPersonalDataLocationsOnly)
{
    const QString home = TestEnvironment::home();
    struct Case {
        QString path;
        bool isProtected;
    };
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
