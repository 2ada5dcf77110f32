#pragma once

#include "DesignSystem3/Surfaces/OV3GlassCard.h"
#include "DesignSystem3/Theme/OV3Styles.h"

#include <functional>

class OV3Button;

// One of the two choices shown before the first scan: an orb, a title, what the choice
// means, and the button that starts it.
class SpaceScopeCard : public OV3GlassCard
{
    Q_OBJECT
public:
    SpaceScopeCard(OV3::OrbStyle style, const QString& symbol, const QString& title,
        const QString& detail, const QString& action, std::function<void()> perform,
        QWidget* parent = nullptr);

    OV3Button* button() const { return button_; }

private:
    OV3Button* button_;
};
