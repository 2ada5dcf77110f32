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
};

// The sidebar's sections, top to bottom; a screen in none is reached from other screens only.
enum class OV3SidebarSection { none, home, tools, analysis, settings };

// What the machine must offer for a screen's entry to be listed.
enum class OV3SidebarNeed {
    nothing,
    // The sandbox hides what the screen reads.
    noSandbox,
    battery,
};

// Where a screen's entry sits in the sidebar: its section, its rank within it (lowest first)
// and what the machine must offer for it to be listed at all.
struct OV3SidebarPlace {
    OV3SidebarSection section = OV3SidebarSection::none;
    int rank = 0;
    OV3SidebarNeed need = OV3SidebarNeed::nothing;

    constexpr bool listedOn(bool sandboxed, bool hasBattery) const
    {
        switch (need) {
        case OV3SidebarNeed::nothing:
            return true;
        case OV3SidebarNeed::noSandbox:
            return !sandboxed;
        case OV3SidebarNeed::battery:
            return hasBattery;
        }
        return true;
    }
};
