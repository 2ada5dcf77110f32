#pragma once

#include "Platform/Seam.h"
#include "Platform/Workspace.h"

#include <QString>

// What the user is told when the desktop opens or shows nothing for a file the program asked
// it to (no file manager, no program for the file type, no desktop session at all). The main
// window registers the real one, a toast, when its content comes on screen; until then the
// notice goes nowhere. Main thread only.
class OpenFailureNotice
{
public:
    virtual ~OpenFailureNotice() = default;
    virtual void tell(const QString& title, const QString& message) = 0;

    static OpenFailureNotice& shared() { return Platform::Seam<OpenFailureNotice>::get(); }
};

// Opening and showing the program's own files through the workspace, telling the user with
// the file's path when nothing took the request, so the file can still be found by hand.
namespace WorkspaceOpening
{

// Opens the file in the program the desktop gives its type.
bool openFile(Platform::Workspace& workspace, const QString& path);
// Shows the file in the file manager.
bool revealFile(Platform::Workspace& workspace, const QString& path);

} // namespace WorkspaceOpening
