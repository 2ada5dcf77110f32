#pragma once

#include "DesignSystem3/Surfaces/OV3GlassCard.h"

// The glass card of every list: rows stacked edge to edge, 6 pt clear above and below.
class OV3ListCard : public OV3GlassCard
{
    Q_OBJECT
public:
    explicit OV3ListCard(QWidget* parent = nullptr);

    // Rows go under one another in the order added.
    void addRow(QWidget* row);
};
