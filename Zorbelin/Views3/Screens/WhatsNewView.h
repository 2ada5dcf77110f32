#pragma once

#include "Services/Updates/WhatsNewContent.h"
#include "Views3/Screens/ShellSheet3.h"

// The release-notes sheet in the modal frame "Co nowego", 560 by 620 points. However it goes
// away, it marks the notes as seen.
class WhatsNewView : public ShellSheet3
{
    Q_OBJECT
public:
    WhatsNewView(const WhatsNewRelease& release, std::function<void()> onClose,
        std::function<void()> onMarkSeen, QWidget* parent = nullptr);
    ~WhatsNewView() override;

private:
    std::function<void()> onMarkSeen_;
};
