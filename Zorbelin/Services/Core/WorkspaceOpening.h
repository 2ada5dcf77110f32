#pragma once

#include "Platform/Seam.h"
#include "Platform/Workspace.h"

#include <QString>

// What the user is told when the desktop opens or shows nothing for a file the program asked
// it to (no file manager, no program for the file type, no desktop session at all, a file
// gone since it was listed), and that a file of the program's own was saved before it is
// handed to the desktop, whose opening may come late or never. The main window registers the
// real one, a toast, when its content comes on screen; until then the notice goes nowhere.
// Main thread only.
class OpenFailureNotice
{
public:
    virtual ~OpenFailureNotice() = default;
    virtual void tell(const QString& title, const QString& message) = 0;
    // Something done, not something that went wrong.
    virtual void confirm(const QString& title, const QString& message) = 0;

    static OpenFailureNotice& shared() { return Platform::Seam<OpenFailureNotice>::get(); }
};

// Opening and showing the program's own files through the workspace, telling the user with
// the file's path when nothing took the request, so the file can still be found by hand.
namespace WorkspaceOpening
{

// Opens the file in the program the desktop gives its type.
bool openFile(Platform::Workspace& workspace, const QString& path);
// Shows the file in the file manager; a file that is no longer there is told, not shown.
bool revealFile(Platform::Workspace& workspace, const QString& path);

} // namespace WorkspaceOpening
