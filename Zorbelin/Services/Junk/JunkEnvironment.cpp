/*
 * Binds the junk cleaner's environment to the application's real services. The path and volume
 * objects are taken once, when standard() runs, so a seam replaced later doesn't affect an
 * environment already built.
 */
#include "Services/Junk/JunkEnvironment.h"

#include "Services/Core/AppLogger.h"
#include "Services/Core/FileOperations.h"
#include "Services/Core/LogAppNameMapper.h"
#include "Services/Core/PermissionsService.h"
#include "Services/Core/TCCPromptGuard.h"

#include <unistd.h>

JunkEnvironment JunkEnvironment::standard()
{
    JunkEnvironment environment;
    environment.paths = Platform::Seam<Platform::Paths>::current();
    environment.volumes = Platform::Seam<Platform::Volumes>::current();
    environment.isProtected = TCCPromptGuard::isProtected;
    environment.isSandboxed = PermissionsService::isSandboxed;
    environment.friendlyName = LogAppNameMapper::friendlyName;
    environment.moveToTrash = &FileOperations::moveToTrash;
    // The shared logger is looked up at each message, not held by the environment.
    environment.logError = [](const QString& message) {
        AppLogger::shared().error(message, QStringLiteral("trash"));
    };
    environment.userId = ::getuid();
    return environment;
}
