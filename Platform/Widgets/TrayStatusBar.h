#pragma once

#include "Platform/StatusItem.h"

namespace Platform
{

// Status items in the desktop's system tray (QSystemTrayIcon). A tray icon shows no text,
// so an item's title is never drawn. Where no tray host runs (Xvfb, some desktops) an item
// has no button. A plain click is a trigger; the host opens the menu on a context click.
class TrayStatusBar : public StatusBar
{
public:
    std::unique_ptr<StatusItem> makeItem(const QString& autosaveName) override;
};

} // namespace Platform
