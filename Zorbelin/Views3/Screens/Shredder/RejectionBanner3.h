#pragma once

#include "Views3/Screens/Shredder/ShredBanner.h"

// Why a dropped or picked location was not queued.
class RejectionBanner3 : public ShredBanner
{
    Q_OBJECT
public:
    RejectionBanner3(
        const QString& reason, std::function<void()> onDismiss, QWidget* parent = nullptr);

    // A later refusal says its reason in the banner already shown.
    void setReason(const QString& reason);
};
