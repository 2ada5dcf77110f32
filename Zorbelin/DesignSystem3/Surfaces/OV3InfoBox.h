#pragma once

#include "DesignSystem3/Surfaces/OV3GlassCard.h"

#include <functional>
#include <optional>

class OV3Button;
class OV3TextBlock;

// The tone of a notice: a plain hint, a warning or an error.
enum class OV3InfoTone { info, warn, bad };

// A notice box for hints, warnings and errors: the tone's symbol, a bold title over a
// wrapping message, and an action button when there is both a label and something to do,
// on glass tinted by the tone.
class OV3InfoBox : public OV3GlassCard
{
    Q_OBJECT
public:
    OV3InfoBox(const QString& title, const QString& message, OV3InfoTone tone,
        std::optional<QString> actionTitle = std::nullopt, std::function<void()> action = {},
        QWidget* parent = nullptr);

    struct ToneLook {
        QString symbol;
        QColor symbolColor;
        QColor tint;
    };
    static ToneLook look(OV3InfoTone tone);

    OV3TextBlock* titleText() const { return title_; }
    OV3TextBlock* messageText() const { return message_; }
    OV3Button* actionButton() const { return button_; }

private:
    OV3TextBlock* title_;
    OV3TextBlock* message_;
    OV3Button* button_ = nullptr;
};
