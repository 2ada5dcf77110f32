/*
 * Fills a glass card's column with an orb beside a title, a detail text and a primary button. The
 * callback is moved into the button, so the card keeps no copy of it.
 */
#include "Views3/Screens/Space/SpaceScopeCard.h"

#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Graphics/OV3Orb.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

SpaceScopeCard::SpaceScopeCard(OV3::OrbStyle style, const QString& symbol, const QString& title,
    const QString& detail, const QString& action, std::function<void()> perform, QWidget* parent)
    : OV3GlassCard(20, 22, parent)
{
    auto* column = contentLayout();
    auto* head = new QHBoxLayout;
    head->setSpacing(14);
    head->addWidget(new OV3Orb(style, 64, symbol, 0.44, false, {}, this));
    auto* heading
        = new OV3TextBlock(title, OV3Fonts::system(17, QFont::Bold), OV3::Palette::ink(), this);
    head->addWidget(heading, 1, Qt::AlignVCenter);
    column->addLayout(head);
    column->addSpacing(14);
    auto* text = new OV3TextBlock(detail, OV3Fonts::system(14), OV3::Palette::ink2(), this);
    text->setLineSpacing(3);
    column->addWidget(text);
    column->addSpacing(18);
    // Spare height goes in here, above the button: when two cards with texts of different lengths
    // share a row and its height, both buttons stay at the bottom.
    column->addStretch(1);
    button_ = new OV3Button(action, QStringLiteral("magnifyingglass"),
        OV3ButtonStyleKind::primary(OV3::Theme::space), false, std::move(perform), this);
    column->addWidget(button_, 0, Qt::AlignLeft);
}
