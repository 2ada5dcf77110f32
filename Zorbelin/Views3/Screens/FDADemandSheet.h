#pragma once

#include "Views3/Screens/ShellSheet3.h"

class AppState;

// Asks for Full Disk Access. The full sheet comes with the disk-access guidance; this one
// says why and leads to the same request.
class FDADemandSheet : public ShellSheet3
{
    Q_OBJECT
public:
    FDADemandSheet(AppState& app, std::function<void()> onClose, QWidget* parent = nullptr);
};
