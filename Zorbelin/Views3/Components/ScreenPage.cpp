#include "Views3/Components/ScreenPage.h"

#include "DesignSystem3/Controls/OV3ScrollIndicator.h"

#include <QScrollArea>
#include <QVBoxLayout>

ScreenPage::ScreenPage(QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Neither the viewport nor the content fills itself: the window's background shows
    // through, and a scroll repaints what it uncovers instead of moving stale pixels.
    scroll_->viewport()->setAutoFillBackground(false);
    // No stop of its own in the Tab chain: it draws no focus ring, and it still scrolls the
    // control Tab reaches into view.
    scroll_->setFocusPolicy(Qt::NoFocus);
    content_ = new QWidget;
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(0, 0, 0, 0);
    scroll_->setWidget(content_);
    // The scroll area turns filling on for what it holds.
    content_->setAutoFillBackground(false);
    outer->addWidget(scroll_, 1);
    // Over the content's right margin rather than beside it: a bar of the area's own would
    // narrow the content but not the footer below, and move the column's edges whenever the
    // content grows past the window.
    indicator_ = new OV3ScrollIndicator(scroll_, -(OV3ScrollIndicator::width + 6), this);
}

QWidget* ScreenPage::placeBanner(QWidget* banner, QBoxLayout* into, int spaceAbove)
{
    Q_ASSERT(!bannerSlot_);
    banner_ = banner;
    bannerSlot_ = new QWidget;
    bannerSlot_->setObjectName(QStringLiteral("access-banner-slot"));
    auto* slot = new QVBoxLayout(bannerSlot_);
    slot->setContentsMargins(0, spaceAbove, 0, 0);
    slot->addWidget(banner);
    into->addWidget(bannerSlot_);
    return bannerSlot_;
}

void ScreenPage::setBannerShown(bool shown)
{
    if (bannerSlot_)
        bannerSlot_->setVisible(shown);
}

void ScreenPage::setFooter(QWidget* footer)
{
    delete footer_;
    footer_ = footer;
    layout()->addWidget(footer);
}
