#pragma once

#include <QString>

// The sheets of the main window, one at a time. fdaWarning is a request, never shown: the
// state turns it into opening the Full Disk Access list of System Settings.
enum class ActiveSheet {
    fdaWarning,
    whatsNew,
    fdaDemand,
    update,
};

// The case name, the sheet's identity.
QString sheetId(ActiveSheet sheet);
