#pragma once

#include "Models/OV3Screen.h"

#include <QList>
#include <QString>

// One sidebar entry: the screen it opens, with that screen's label, symbol and hover help.
struct OV3SidebarItem {
    OV3Screen screen = OV3Screen::welcome;

    QString id() const { return OV3Screens::rawValue(screen); }
    QString label() const { return OV3Screens::titlebarTitle(screen); }
    QString systemImage() const { return OV3Screens::systemImage(screen); }
    QString help() const { return OV3Screens::sidebarHelp(screen); }

    // The analysis section for these facts of the machine.
    static QList<OV3SidebarItem> buildAnalysisSection(bool sandboxed, bool hasBattery);
};
