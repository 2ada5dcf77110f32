#pragma once

#include <Qt>

// Whether a top-level window of these flags is one the user works in, as the system's
// "can become key, not a sheet, not a panel" means it: a plain window that the window
// manager places and that takes focus. A tray icon's own window (which bypasses the window
// manager to be embedded), dialogs, tool windows, pop-ups and tooltips never are.
bool isDocumentWindowKind(Qt::WindowFlags flags);
