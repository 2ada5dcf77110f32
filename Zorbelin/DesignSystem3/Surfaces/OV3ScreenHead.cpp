/*
 * Builds a screen's header once, in the constructor: an optional logo beside a column of optional
 * eyebrow, title and optional subtitle. Parts that are not asked for are not created, so their
 * pointers stay null.
 */
#include "DesignSystem3/Surfaces/OV3ScreenHead.h"

#include "DesignSystem3/Graphics/OV3BrandLogo.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

OV3ScreenHead::OV3ScreenHead(std::optional<QString> eyebrow, const QString& title,
    std::optional<QString> subtitle, bool showsBrandLogo, QWidget* parent)
    : QWidget(parent)
    , title_(new OV3TextBlock(title, OV3::Font2::screenTitle(), OV3::Palette::ink()))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 18, 0, 6);
    row->setSpacing(14);
    if (showsBrandLogo) {
        logo_ = new OV3BrandLogo(46, 0.225);
        row->addWidget(logo_, 0, Qt::AlignVCenter);
    }

    auto* texts = new QVBoxLayout;
    // Each gap is added together with its optional text, so a header without that text keeps no
    // empty space.
    texts->setSpacing(0);
    if (eyebrow) {
        // Upper case without regard to the locale, as every screen shows it.
        eyebrow_
            = new OV3TextBlock(eyebrow->toUpper(), OV3::Font2::eyebrow(), OV3::Palette::ink2());
        eyebrow_->setTracking(1.8);
        texts->addWidget(eyebrow_);
        texts->addSpacing(10);
    }
    title_->setTracking(-0.5);
    // The accessible name is the title exactly as passed in.
    title_->setAccessibleName(title);
    texts->addWidget(title_);
    if (subtitle) {
        subtitle_ = new OV3TextBlock(*subtitle, OV3Fonts::system(15), OV3::Palette::ink2());
        texts->addSpacing(6);
        texts->addWidget(subtitle_);
    }
    row->addLayout(texts, 1);
}
