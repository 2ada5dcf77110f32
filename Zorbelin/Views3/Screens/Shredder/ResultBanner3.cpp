/*
 * Fills a glass ShredBanner with the texts ShredTexts makes from a run's count and bytes;
 * setResult rewrites both lines in place.
 */
#include "Views3/Screens/Shredder/ResultBanner3.h"

#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Views3/Screens/Shredder/ShredTexts.h"

ResultBanner3::ResultBanner3(
    qint64 count, qint64 bytes, std::function<void()> onDismiss, QWidget* parent)
    : ShredBanner(Surface::glass, QStringLiteral("checkmark.circle.fill"), OV3::Palette::vOK(),
        ShredTexts::resultTitle(count, bytes), ShredTexts::resultDetail(count, {}),
        std::move(onDismiss), parent)
{
    setObjectName(QStringLiteral("result-banner"));
}

// The constructor passes no vanished names, so a run that has some must report them through here.
void ResultBanner3::setResult(qint64 count, qint64 bytes, const QStringList& vanished)
{
    titleText()->setText(ShredTexts::resultTitle(count, bytes));
    detailText()->setText(ShredTexts::resultDetail(count, vanished));
}
