#pragma once

#include "DesignSystem3/Surfaces/OV3SheetPanel.h"
#include "Services/Updates/WhatsNewContent.h"

#include <functional>

class OVButton;
class OVModal;
class QScrollArea;

// The release-notes sheet: the frame "Co nowego", 560 by 620 points, the version badge and
// headline, one tile per item in a scrolling column, and the confirming button below it.
// However it goes away, it marks the notes as seen.
class WhatsNewView : public OV3SheetPanel
{
    Q_OBJECT
public:
    static constexpr QSize fixedSize { 560, 620 };

    WhatsNewView(const WhatsNewRelease& release, std::function<void()> onClose,
        std::function<void()> onMarkSeen, QWidget* parent = nullptr);
    ~WhatsNewView() override;

    OVModal* frame() const { return frame_; }
    QScrollArea* scrollArea() const { return scroll_; }
    OVButton* doneButton() const { return done_; }

private:
    QWidget* content(const WhatsNewRelease& release);
    QWidget* footer();

    std::function<void()> onClose_;
    std::function<void()> onMarkSeen_;
    OVModal* frame_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    OVButton* done_ = nullptr;
};
