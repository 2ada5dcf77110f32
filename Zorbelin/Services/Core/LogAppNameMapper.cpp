/*
 * Turns a log folder's name into a display name in two passes: a case-sensitive lookup of the
 * whole name, then a search for known fragments, with the input itself as the fallback. Both
 * tables are local statics, built on first use and only read afterwards.
 */
#include "Services/Core/LogAppNameMapper.h"

#include <QHash>

#include <utility>
#include <vector>

namespace LogAppNameMapper
{
namespace
{

const QHash<QString, QString>& knownExact()
{
    static const QHash<QString, QString> table {
        { QStringLiteral("com.openai.codex"), QStringLiteral("Codex (logi)") },
        { QStringLiteral("Claude"), QStringLiteral("Claude") },
        { QStringLiteral("NGL"), QStringLiteral("Adobe NGL (licencjonowanie)") },
        { QStringLiteral("parallels"), QStringLiteral("Parallels") },
        { QStringLiteral("Parallels"), QStringLiteral("Parallels") },
    };
    return table;
}

// Ordered: a name holding several fragments takes the first one listed ("AdobeNGL" is Adobe).
const std::vector<std::pair<QString, QString>>& knownContains()
{
    // Fragments must be written in lower case, because they are compared with a lowered name.
    static const std::vector<std::pair<QString, QString>> table {
        { QStringLiteral("adobe"), QStringLiteral("Adobe Creative Cloud") },
        { QStringLiteral("creativecloud"), QStringLiteral("Adobe Creative Cloud") },
        { QStringLiteral("csxs"), QStringLiteral("Adobe Creative Cloud") },
        { QStringLiteral("ngl"), QStringLiteral("Adobe NGL (licencjonowanie)") },
        { QStringLiteral("parallels"), QStringLiteral("Parallels") },
        { QStringLiteral("codex"), QStringLiteral("Codex (logi)") },
        { QStringLiteral("claude"), QStringLiteral("Claude") },
    };
    return table;
}

} // namespace

QString friendlyName(const QString& folderName)
{
    if (const auto exact = knownExact().constFind(folderName); exact != knownExact().constEnd())
        return *exact;
    // Lowering the name once makes the fragment search ignore case: "ClaudeHelper" misses the
    // exact table, becomes "claudehelper" here and yields "Claude".
    const QString lowered = folderName.toLower();
    for (const auto& [fragment, name] : knownContains()) {
        if (lowered.contains(fragment))
            return name;
    }
    return folderName;
}

} // namespace LogAppNameMapper
