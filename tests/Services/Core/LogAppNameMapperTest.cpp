#include "Services/Core/LogAppNameMapper.h"

#include <gtest/gtest.h>

TEST(LogAppNameMapper, MapsFolderNamesToApplications)
{
    struct Case {
        const char* folder;
        const char* expected;
    };
    const Case cases[] = {
        // The exact table wins over fragments and is case-sensitive.
        { "NGL", "Adobe NGL (licencjonowanie)" },
        { "Claude", "Claude" },
        { "com.openai.codex", "Codex (logi)" },
        { "parallels", "Parallels" },
        // Fragments are tried in order on the lower-cased name.
        { "AdobeNGL", "Adobe Creative Cloud" },
        { "CreativeCloud", "Adobe Creative Cloud" },
        { "CSXS", "Adobe Creative Cloud" },
        { "ngl-helper", "Adobe NGL (licencjonowanie)" },
        { "com.openai.codex.helper", "Codex (logi)" },
        { "Parallels Desktop", "Parallels" },
        { "claude-cli", "Claude" },
        { "CLAUDE", "Claude" },
        // Unknown names come back untouched, letter case kept.
        { "DiagnosticReports", "DiagnosticReports" },
        { "Żółw Logs", "Żółw Logs" },
        { "", "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LogAppNameMapper::friendlyName(QString::fromUtf8(c.folder)),
            QString::fromUtf8(c.expected))
            << c.folder;
    }
}
