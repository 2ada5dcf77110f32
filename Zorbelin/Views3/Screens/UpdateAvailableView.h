#pragma once

#include "Models/AppUpdateInfo.h"
#include "Views3/Screens/ShellSheet3.h"

class UpdateInstaller;

// The update sheet: the offered version, its notes and the download.
class UpdateAvailableView : public ShellSheet3
{
    Q_OBJECT
public:
    UpdateAvailableView(const AppUpdateInfo& update, std::function<void()> onDownload,
        UpdateInstaller& instalator, std::function<void()> onClose, QWidget* parent = nullptr);
};
