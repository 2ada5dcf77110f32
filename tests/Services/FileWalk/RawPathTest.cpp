/*
 * Puts a table of paths to insideTrash: a path counts when a whole component named .Trash or
 * .Trashes has a slash before it and something after it, so the trash folder itself and the
 * relative .Trash/x do not.
 */
#include "Services/FileWalk/RawPath.h"

#include <gtest/gtest.h>

TEST(RawPath, OnlyWhatLiesInsideATrashFolderIsInTheTrash)
{
    const struct {
        QByteArrayView path;
        bool inside;
    } cases[] = {
        { "/Users/ola/.Trash/film.mov", true },
        { "/Volumes/Dysk/.Trashes/501/obraz.dmg", true },
        { "/Users/ola/a/.Trash.old/b/.Trash/c", true },
        { ".Trash/x", false },
        { "/Users/ola/.Trash", false },
        { "/Volumes/Dysk/.Trashes", false },
        { "/Users/ola/.Trashcan/x", false },
        { "/Users/ola/.Trashe/x", false },
        { "/Users/ola/x.Trash/y", false },
        { "/Users/ola/Documents/film.mov", false },
    };
    for (const auto& [path, inside] : cases)
        EXPECT_EQ(FileWalk::RawPath::insideTrash(path), inside) << path.toByteArray().constData();
}
