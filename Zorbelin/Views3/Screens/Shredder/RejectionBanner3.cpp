/*
 * Fixes the warning surface, symbol and title of a ShredBanner and leaves the reason as its detail
 * line, which setReason swaps in place while the title and dismiss callback stay.
 */
#include "Views3/Screens/Shredder/RejectionBanner3.h"

#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Palette.h"

RejectionBanner3::RejectionBanner3(
    const QString& reason, std::function<void()> onDismiss, QWidget* parent)
    : ShredBanner(Surface::warning, QStringLiteral("exclamationmark.triangle.fill"),
        OV3::Palette::vBad(), QStringLiteral("Nie dodano do niszczarki"), reason,
        std::move(onDismiss), parent)
{
    setObjectName(QStringLiteral("rejection-banner"));
}

void RejectionBanner3::setReason(const QString& reason)
{
    detailText()->setText(reason);
}
