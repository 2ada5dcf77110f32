/*
 * Sets the card's vertical insets and appends each row to its content layout.
 */
#include "DesignSystem3/Surfaces/OV3ListCard.h"

#include <QVBoxLayout>

OV3ListCard::OV3ListCard(QWidget* parent)
    : OV3GlassCard(20, std::nullopt, parent)
{
    contentLayout()->setContentsMargins(0, 6, 0, 6);
}

void OV3ListCard::addRow(QWidget* row)
{
    contentLayout()->addWidget(row);
}
