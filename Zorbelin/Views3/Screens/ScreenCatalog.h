#pragma once

#include "DesignSystem3/Theme/OV3Theme.h"
#include "Models/OV3Screen.h"
#include "Models/OV3SidebarItem.h"

#include <QList>

#include <span>

class QWidget;
struct ScreenContext;

// Every screen of the main window as one row: the view that shows it, the module theme it is
// tinted with, and where the sidebar lists it. A screen joins the application by its row
// here; neither the main window nor the sidebar keeps a list of its own.
namespace ScreenCatalog
{

using Factory = QWidget* (*)(const ScreenContext& context, QWidget* parent);

struct Row {
    OV3Screen screen;
    Factory make;
    // The window's background and the screen's own accents; several screens share one.
    OV3::Theme theme;
    OV3SidebarPlace sidebar;
};

// One row per screen, in the order of the enumeration.
std::span<const Row> rows();

// A new view of the screen, made by its row.
QWidget* make(OV3Screen screen, const ScreenContext& context, QWidget* parent);

OV3::Theme theme(OV3Screen screen);

// The section's entries by rank, as listed on a machine with these facts.
QList<OV3SidebarItem> sidebarSection(OV3SidebarSection section, bool sandboxed, bool hasBattery);
// The section as listed on this machine: built on first use and kept for the rest of the
// process, as its facts do not change.
const QList<OV3SidebarItem>& sidebarSection(OV3SidebarSection section);

} // namespace ScreenCatalog
