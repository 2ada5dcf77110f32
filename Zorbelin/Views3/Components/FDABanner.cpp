/*
 * Builds a glass card that fills the banner, with a warning symbol, a fixed title over the given
 * message, and a button that runs the grant callback.
 */
#include "Views3/Components/FDABanner.h"

#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Graphics/SymbolGlyph.h"
#include "DesignSystem3/Surfaces/OV3GlassCard.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

FDABanner::FDABanner(const QString& message, std::function<void()> onGrantAccess, QWidget* parent)
    : QWidget(parent)
    , message_(message)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new OV3GlassCard(20, std::nullopt, this);
    outer->addWidget(card);

    auto* row = new QHBoxLayout;
    // The row joins the card's layout before it is filled, so its margins and spacing apply inside
    // the card, while the outer layout adds none of its own.
    card->contentLayout()->addLayout(row);
    row->setContentsMargins(18, 14, 18, 14);
    row->setSpacing(14);
    auto* warning = new SymbolGlyph(
        QStringLiteral("exclamationmark.triangle.fill"), 18, OV3::Palette::amber(), card);
    warning->setWeight(QFont::DemiBold);
    row->addWidget(warning, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(new OV3TextBlock(QStringLiteral("Część rzeczy czeka na Twoją zgodę"),
        OV3Fonts::system(14, QFont::Bold), OV3::Palette::ink(), card));
    texts->addWidget(
        new OV3TextBlock(message_, OV3Fonts::system(12.5), OV3::Palette::ink2(), card));
    row->addLayout(texts);
    // The spacer asks for 12 pixels and can grow, so it takes up spare width between the texts and
    // the button.
    row->addSpacerItem(new QSpacerItem(12, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));

    // The button takes over the callback, and the pointer is kept in a member so the button stays
    // reachable after construction.
    grant_ = new OV3Button(QStringLiteral("Odblokuj pełny dostęp"), QStringLiteral("lock.open"),
        OV3ButtonStyleKind::primary(OV3::Theme::smart), false, std::move(onGrantAccess), card);
    row->addWidget(grant_, 0, Qt::AlignVCenter);
}
