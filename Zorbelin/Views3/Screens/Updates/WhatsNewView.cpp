/*
 * Assembles the release-notes sheet from the inside out: a scrolling column of badge, headline and
 * tiles, a divider and a footer go into one body widget, which is then handed to the modal frame.
 * The callback given to the frame and the one given to the footer button both run onClose_, while
 * marking the notes as seen is tied to the sheet's destruction and not to either of them.
 */
#include "Views3/Screens/Updates/WhatsNewView.h"

#include "DesignSystem/OVComponents/OVBadge.h"
#include "DesignSystem/OVComponents/OVButton.h"
#include "DesignSystem/OVComponents/OVModal.h"
#include "DesignSystem/OVDesignTokens.h"
#include "DesignSystem3/Controls/OV3ScrollIndicator.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Views3/Components/SheetBody.h"
#include "Views3/Screens/Updates/WhatsNewTile.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

WhatsNewView::WhatsNewView(const WhatsNewRelease& release, std::function<void()> onClose,
    std::function<void()> onMarkSeen, QWidget* parent)
    : OV3SheetPanel(parent)
    , onClose_(std::move(onClose))
    , onMarkSeen_(std::move(onMarkSeen))
{
    setObjectName(QStringLiteral("whats-new"));
    setFixedSize(fixedSize);

    auto* body = new QWidget;
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    scroll_ = SheetBody::scrollArea(content(release));
    // Only the scroll area stretches, so a long list scrolls while the divider and the button stay
    // in view.
    stack->addWidget(scroll_, 1);
    stack->addWidget(SheetBody::divider());
    stack->addWidget(footer());

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The frame gets a lambda and not onClose_ itself, since the footer button needs the same
    // callback. It is called untested, so onClose must not be empty.
    frame_ = new OVModal(
        QStringLiteral("Co nowego"), QStringLiteral("sparkles"), fixedSize.width(),
        fixedSize.height(), [this] { onClose_(); }, new QWidget, body);
    outer->addWidget(frame_);
    // Over the content's right margin, so the column keeps its edges whether it scrolls or not.
    new OV3ScrollIndicator(scroll_, -(OV3ScrollIndicator::width + 6), body);
}

WhatsNewView::~WhatsNewView()
{
    // Hiding the sheet does not trigger this, deleting it does. An empty callback is allowed here,
    // unlike for onClose_.
    if (onMarkSeen_)
        onMarkSeen_();
}

QWidget* WhatsNewView::content(const WhatsNewRelease& release)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(16);

    auto* header = new QVBoxLayout;
    header->setSpacing(8);
    auto* badge
        = new OVBadge(QStringLiteral("tag.fill"), QStringLiteral("Wersja ") + release.version,
            OVDesignTokens::Color::accent(), OVBadge::Tone::soft);
    badge->setObjectName(QStringLiteral("version-badge"));
    badge->setAccessibleName(QStringLiteral("Wersja ") + release.version);
    header->addWidget(badge, 0, Qt::AlignLeft);
    auto* headline = new OV3TextBlock(
        release.headline, OV3Fonts::system(16, QFont::DemiBold), OV3::Palette::ink());
    headline->setObjectName(QStringLiteral("headline"));
    header->addWidget(headline);
    column->addLayout(header);

    // Tiles follow the order of release.items, and the stretch after them takes the spare height,
    // so a short list stays at the top.
    for (const WhatsNewItem& item : release.items)
        column->addWidget(new WhatsNewTile(item));
    column->addStretch(1);
    return content;
}

QWidget* WhatsNewView::footer()
{
    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(24, 14, 24, 14);
    row->addStretch(1);
    done_ = new OVButton(
        OVButtonStyle::primary, OVButtonSize::regular, [this] { onClose_(); },
        OVButtonLabel { QStringLiteral("checkmark"), QStringLiteral("Świetnie, do dzieła") });
    done_->setObjectName(QStringLiteral("whats-new-done"));
    row->addWidget(done_);
    return footer;
}
