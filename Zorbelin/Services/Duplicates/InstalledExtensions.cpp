/*
 * Compares the name first, case and all, so a folder of another name costs no system call.
 */
#include "Services/Duplicates/InstalledExtensions.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace InstalledExtensions
{

namespace
{

bool hasRegularFile(int folder, const char* name)
{
    struct stat facts {
    };
    // A symbolic link is not followed and so does not count; a failed lookup also answers false.
    return ::fstatat(folder, name, &facts, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(facts.st_mode);
}

} // namespace

bool holdsInstalledExtensions(int folder, QByteArrayView name)
{
    if (name == "Extensions")
        return hasRegularFile(folder, "Preferences");
    if (name == "extensions")
        return hasRegularFile(folder, "prefs.js");
    return false;
}

} // namespace InstalledExtensions
