#include "DesignSystem3/Surfaces/OV3FooterBar.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

OV3FooterBar::OV3FooterBar(QWidget* parent)
    : OV3GlassCard(20, std::nullopt, parent)
    , row_(new QHBoxLayout)
{
    setLook(OV3GlassLook::footer());
    contentLayout()->setContentsMargins(20, 14, 20, 14);
    row_->setSpacing(16);
    row_->addStretch(1);
    row_->addStretch(1);
    contentLayout()->addLayout(row_);
}

void OV3FooterBar::addWidget(QWidget* widget)
{
    // Between the two stretches, which keep the row centred in the full-width bar.
    row_->insertWidget(row_->count() - 1, widget, 0, Qt::AlignVCenter);
}
