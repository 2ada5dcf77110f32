#include "Views3/Screens/WhatsNewView.h"

#include "DesignSystem3/Theme/OV3Palette.h"
#include "Views3/ShellPainting.h"

#include <QLabel>

WhatsNewView::WhatsNewView(const WhatsNewRelease& release, std::function<void()> onClose,
    std::function<void()> onMarkSeen, QWidget* parent)
    : ShellSheet3(QStringLiteral("Co nowego"), 560, std::move(onClose), parent)
    , onMarkSeen_(std::move(onMarkSeen))
{
    setFixedHeight(620);
    body()->addWidget(ShellPainting::plainLabel(
        release.headline, ShellPainting::font(17, QFont::DemiBold), OV3::Palette::ink()));
    for (const WhatsNewItem& item : release.items) {
        body()->addWidget(
            ShellPainting::plainLabel(item.title, ShellPainting::font(14, QFont::DemiBold), OV3::Palette::ink()));
        auto* text = ShellPainting::plainLabel(item.text, ShellPainting::font(13.5), OV3::Palette::ink2());
        text->setWordWrap(true);
        body()->addWidget(text);
    }
    body()->addStretch(1);
}

WhatsNewView::~WhatsNewView()
{
    if (onMarkSeen_)
        onMarkSeen_();
}
