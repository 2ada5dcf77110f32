#pragma once

#include "DesignSystem3/Surfaces/OV3GlassCard.h"

class QHBoxLayout;

// The floating action bar at the bottom of the cleaning screens: its views in one centred
// row on the strong glass, with a heavier shadow and no highlight.
class OV3FooterBar : public OV3GlassCard
{
    Q_OBJECT
public:
    explicit OV3FooterBar(QWidget* parent = nullptr);

    // Views go into the row in the order added.
    void addWidget(QWidget* widget);
    QHBoxLayout* rowLayout() const { return row_; }

private:
    QHBoxLayout* row_;
};
