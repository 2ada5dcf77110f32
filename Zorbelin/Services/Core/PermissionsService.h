#pragma once

// Whether the application may read protected user data (Full Disk Access) and whether it
// runs in an application sandbox. Nothing is cached: every call asks afresh, so screens
// may poll.
namespace PermissionsService
{

// Any thread. The privacy gate answers where it can; otherwise the file probe decides.
bool hasFullDiskAccess();
// The probe itself: whether the system privacy database or the user's Safari history can
// be opened for reading. Opens and closes at most two files, reads nothing. Any thread.
bool probeFullDiskAccess();
// Any thread.
bool isSandboxed();
// Main thread. Opens the Full Disk Access pane of System Settings and, outside a sandbox,
// presents the guide once the pane was opened.
void openPrivacySettings();

} // namespace PermissionsService
