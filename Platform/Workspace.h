#pragma once

#include "Platform/Seam.h"

#include <QUrl>

namespace Platform
{

// The desktop's workspace: what the system opens, reveals and runs on the user's behalf.
class Workspace
{
public:
    virtual ~Workspace() = default;

    // Opens an address in the application that handles it; false when nothing took it.
    virtual bool openUrl(const QUrl& url) = 0;
};

// QDesktopServices for web and mail addresses and for files. System Settings addresses are
// refused: nothing on Linux opens them, and a desktop handler could pick up the scheme.
class LinuxWorkspace : public Workspace
{
public:
    bool openUrl(const QUrl& url) override;
};

inline Workspace& workspace()
{
    return Seam<Workspace>::get();
}

} // namespace Platform
