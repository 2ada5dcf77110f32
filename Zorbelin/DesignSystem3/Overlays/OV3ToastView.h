#pragma once

#include "DesignSystem3/Motion/OV3Transition.h"
#include "DesignSystem3/Overlays/OV3ToastItem.h"
#include "DesignSystem3/Surfaces/OV3GlassCard.h"

#include <functional>

class OV3Button;
class OV3SymbolButton;
class OV3TextBlock;

// The toast card: the green check badge, the title and message, the action button when the
// item has one, and the close control, on the strong glass at most 520 pt wide.
class OV3ToastView : public OV3GlassCard
{
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 520;

    OV3ToastView(OV3ToastItem item, std::function<void()> onDismiss,
        std::function<void(bool)> onHover, QWidget* parent = nullptr);
    ~OV3ToastView() override;

    const OV3ToastItem& item() const { return item_; }
    OV3Button* actionButton() const { return action_; }
    OV3SymbolButton* closeButton() const { return close_; }
    OV3TextBlock* titleText() const { return title_; }
    OV3TextBlock* messageText() const { return message_; }
    // How far the check mark is drawn in: 0 hidden and small, 1 in full.
    qreal checkProgress() const { return check_.value(); }
    void setClock(const OV3Transition::Clock& clock);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class Badge;

    // Hovered or holding the keyboard focus: the card waits.
    void holdChanged();

    OV3ToastItem item_;
    std::function<void()> onDismiss_;
    std::function<void(bool)> onHover_;
    OV3Transition check_;
    bool checkStarted_ = false;
    bool hovered_ = false;
    bool focused_ = false;
    bool held_ = false;
    OV3TextBlock* title_;
    OV3TextBlock* message_;
    OV3Button* action_ = nullptr;
    OV3SymbolButton* close_;
};
