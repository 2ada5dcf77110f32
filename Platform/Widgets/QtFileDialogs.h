#pragma once

#include "Platform/FileDialogs.h"

namespace Platform
{

// Qt's own (non-native) file dialog, so the title, the message and the confirm button
// are shown as asked on every desktop. Each panel is modal over the program's window,
// which is raised first.
class QtFileDialogs : public FileDialogs
{
public:
    std::optional<QStringList> open(const OpenPanelRequest& request) override;
    std::optional<QString> save(const SavePanelRequest& request) override;
};

} // namespace Platform
