/*
 * Checks two separate lookups: from a file extension to its group, and between a group and its raw
 * string. The extension lookup ignores case, while the raw string must match exactly.
 */
#include "Models/FileType.h"

#include <gtest/gtest.h>

TEST(FileTypeTest, ExtensionsMapToTheirGroupIgnoringCase)
{
    // Unknown extensions and the empty one fall back to the plain file type. So does "folder":
    // being a folder is never read from an extension.
    const struct {
        const char* extension;
        FileType expected;
    } cases[] = {
        { "JPG", FileType::image },
        { "jpeg", FileType::image },
        { "HEIF", FileType::image },
        { "mkv", FileType::video },
        { "pdf", FileType::pdf },
        { "pages", FileType::document },
        { "numbers", FileType::spreadsheet },
        { "key", FileType::presentation },
        { "gz", FileType::archive },
        { "dmg", FileType::archive },
        { "aiff", FileType::audio },
        { "log", FileType::file },
        { "", FileType::file },
        { "folder", FileType::file },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileTypes::fromExtension(QString::fromLatin1(c.extension)), c.expected)
            << c.extension;
}

TEST(FileTypeTest, RawValuesRoundTripAndAreCaseSensitive)
{
    // The loop runs over allCases, so a type added there is covered without a change here.
    for (FileType type : FileTypes::allCases)
        EXPECT_EQ(FileTypes::fromRawValue(FileTypes::rawValue(type)), type);
    EXPECT_EQ(FileTypes::rawValue(FileType::presentation), QStringLiteral("presentation"));
    EXPECT_FALSE(FileTypes::fromRawValue(u"Folder").has_value());
    EXPECT_FALSE(FileTypes::fromRawValue(u"").has_value());
}
