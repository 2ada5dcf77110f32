/*
 * Checks that withHomeAsTilde shortens a path only where the home folder stands at its start as
 * whole folder names, with case taken into account.
 */
#include "Foundation/HomeTilde.h"

#include <gtest/gtest.h>

TEST(HomeTilde, OnlyAWholeLeadingHomeBecomesTilde)
{
    struct Case {
        const char* path;
        const char* home;
        const char* shown;
    };
    // "/Users/alan" begins with the letters of "/Users/al" but is another folder. A slash at the
    // end of the home changes nothing, and a home of "/" or an empty one leaves the path as it is.
    const Case cases[] = {
        { "/Users/al", "/Users/al", "~" },
        { "/Users/al/", "/Users/al", "~/" },
        { "/Users/al/Movies/film.mov", "/Users/al", "~/Movies/film.mov" },
        { "/Users/al/Movies", "/Users/al/", "~/Movies" },
        { "/Users/alan/film.mov", "/Users/al", "/Users/alan/film.mov" },
        { "/Volumes/b/Users/al/x", "/Users/al", "/Volumes/b/Users/al/x" },
        { "/Users/al/Users/al/x", "/Users/al", "~/Users/al/x" },
        { "/Users/Al/x", "/Users/al", "/Users/Al/x" },
        { "/etc/hosts", "/", "/etc/hosts" },
        { "/etc/hosts", "", "/etc/hosts" },
        { "", "/Users/al", "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(withHomeAsTilde(QString::fromUtf8(c.path), QString::fromUtf8(c.home)),
            QString::fromUtf8(c.shown))
            << c.path << " with home " << c.home;
    }
}
