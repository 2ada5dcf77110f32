#include "Services/Core/LogFiles.h"

#include <gtest/gtest.h>

TEST(LogFilesEscape, WritesEveryLineBreakAndTheBackslashAsAnEscape)
{
    struct Case {
        QString text;
        QString written;
    };
    const Case cases[] = {
        { QStringLiteral("zwykły plik.txt"), QStringLiteral("zwykły plik.txt") },
        { QStringLiteral("a\nb\rc"), QStringLiteral("a\\nb\\rc") },
        { QStringLiteral("a\vb\fc"), QStringLiteral("a\\vb\\fc") },
        { QStringLiteral("a\u0085b\u2028c\u2029d"), QStringLiteral("a\\u0085b\\u2028c\\u2029d") },
        // Escaped the same way, a name holding a backslash and "n" stays told apart from one
        // holding a line feed.
        { QStringLiteral("a\\nb"), QStringLiteral("a\\\\nb") },
        { QStringLiteral("C:\\\\"), QStringLiteral("C:\\\\\\\\") },
    };
    for (const Case& c : cases)
        EXPECT_EQ(LogFiles::escapeLineBreaks(c.text), c.written) << c.text.toStdString();
}
