/*
 * Fills a shell sheet of fixed height with the headline, then a title and a text for each item,
 * and ends with a stretch that keeps short notes at the top.
 */
#include "Views3/Screens/WhatsNewView.h"

#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QVBoxLayout>

WhatsNewView::WhatsNewView(const WhatsNewRelease& release, std::function<void()> onClose,
    std::function<void()> onMarkSeen, QWidget* parent)
    : ShellSheet3(QStringLiteral("Co nowego"), 560, std::move(onClose), parent)
    , onMarkSeen_(std::move(onMarkSeen))
{
    setFixedHeight(620);
    body()->addWidget(new OV3TextBlock(
        release.headline, OV3Fonts::system(17, QFont::DemiBold), OV3::Palette::ink()));
    for (const WhatsNewItem& item : release.items) {
        body()->addWidget(new OV3TextBlock(
            item.title, OV3Fonts::system(14, QFont::DemiBold), OV3::Palette::ink()));
        body()->addWidget(
            new OV3TextBlock(item.text, OV3Fonts::system(13.5), OV3::Palette::ink2()));
    }
    body()->addStretch(1);
}

WhatsNewView::~WhatsNewView()
{
    // Runs when the sheet is deleted, not when it is merely hidden, and skips an empty callback.
    if (onMarkSeen_)
        onMarkSeen_();
}
