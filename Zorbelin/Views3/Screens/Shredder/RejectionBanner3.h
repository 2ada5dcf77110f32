#pragma once

#include "Views3/Screens/Shredder/ShredBanner.h"

// Why a dropped or picked location was not queued.
class RejectionBanner3 : public ShredBanner
{
    Q_OBJECT
public:
    RejectionBanner3(
        const QString& reason, std::function<void()> onDismiss, QWidget* parent = nullptr);
};
