#pragma once

#include "Models/OV3Screen.h"

#include <QList>
#include <QString>

// One sidebar entry: the screen it opens and the help shown on hover.
struct OV3SidebarItem {
    OV3Screen screen = OV3Screen::welcome;
    QString help;

    // Two entries of one screen are the same entry, whatever their help texts.
    QString id() const { return OV3Screens::rawValue(screen); }
    QString label() const { return OV3Screens::titlebarTitle(screen); }
    QString systemImage() const { return OV3Screens::systemImage(screen); }

    // The analysis section for these facts of the machine.
    static QList<OV3SidebarItem> buildAnalysisSection(bool sandboxed, bool hasBattery);
};
