#pragma once

#include "Models/OV3Screen.h"

#include <span>

class QWidget;
struct ScreenContext;

// Which view each screen of the main window is. A screen joins the application by its row
// here; until then its row builds the placeholder.
namespace ScreenCatalog
{

using Factory = QWidget* (*)(const ScreenContext& context, QWidget* parent);

struct Row {
    OV3Screen screen;
    Factory make;
};

// One row per screen, in the order of the enumeration.
std::span<const Row> rows();

// A new view of the screen, made by its row.
QWidget* make(OV3Screen screen, const ScreenContext& context, QWidget* parent);

} // namespace ScreenCatalog
