/*
 * Moves a file out of the way under the first free numbered name, without replacing an earlier
 * copy.
 */
#include "Services/Core/UnreadableFile.h"

#include "Platform/FileSystem.h"

#include <QFile>

namespace UnreadableFile
{

bool keepAside(const QString& path)
{
    if (!Platform::FileSystem::exists(path))
        return true;
    const QString base = path + QStringLiteral(".corrupt");
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const QString aside = attempt == 1 ? base : base + u'.' + QString::number(attempt);
        if (Platform::FileSystem::moveWithoutReplacing(path, aside)) {
            QFile::setPermissions(aside, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            return true;
        }
        if (!Platform::FileSystem::exists(aside))
            return false; // the move failed for another reason; a later save tries again
    }
    // Reached once .corrupt and .corrupt.2 to .corrupt.999 are all taken; the file then stays
    // where it was.
    return false;
}

} // namespace UnreadableFile
