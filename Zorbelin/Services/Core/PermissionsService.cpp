#include "Services/Core/PermissionsService.h"

#include "Platform/Paths.h"
#include "Platform/PrivacyGate.h"
#include "Platform/Workspace.h"
#include "Services/Core/FullDiskAccessGuide.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace PermissionsService
{
namespace
{

// Opening is the whole test: the gate refuses the open itself, so no byte is read.
bool opensForReading(const QString& path)
{
    if (!QFileInfo::exists(path))
        return false;
    // Without a wait: a FIFO put where the probe looks would otherwise hold it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace

bool hasFullDiskAccess()
{
    if (const auto answer = Platform::privacyGate().fullDiskAccess())
        return *answer;
    return probeFullDiskAccess();
}

bool probeFullDiskAccess()
{
    const auto paths = Platform::Seam<Platform::Paths>::current();
    return opensForReading(
               paths->system(QStringLiteral("/Library/Application Support/com.apple.TCC/TCC.db")))
        || opensForReading(paths->inHome(QStringLiteral("Library/Safari/History.db")));
}

bool isSandboxed()
{
    if (std::getenv("APP_SANDBOX_CONTAINER_ID") != nullptr)
        return true;
    return Platform::paths().home().contains(QStringLiteral("/Library/Containers/"));
}

void openPrivacySettings()
{
    // Touching a protected file is what makes the system list the application in the pane.
    probeFullDiskAccess();
    const QUrl pane(
        QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles"));
    if (!pane.isValid())
        return;
    if (Platform::workspace().openUrl(pane) && !isSandboxed())
        FullDiskAccessGuide::shared().present();
}

} // namespace PermissionsService
