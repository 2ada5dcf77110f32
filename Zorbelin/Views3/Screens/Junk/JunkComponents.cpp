/*
 * Builds two pieces for the junk screens: a button tied to a callback, and a card that tells the
 * user access is missing and holds a button to grant it. Neither piece is given a parent here, so
 * the caller has to place it in a layout or own it.
 */
#include "Views3/Screens/Junk/JunkComponents.h"

#include "DesignSystem3/Theme/OV3Font.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Views3/ShellPainting.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace JunkComponents
{

// Only primaryJunk passes true for the prominent look; the other three kinds pass false and come
// out alike.
QAbstractButton* button(
    const QString& title, std::optional<QString>, ButtonKind kind, std::function<void()> action)
{
    auto* b = ShellPainting::button(title, kind == ButtonKind::primaryJunk);
    // The button is the context object as well, so the callback lives until the button is
    // destroyed. An empty function would throw std::bad_function_call on the click.
    QObject::connect(b, &QPushButton::clicked, b, [action = std::move(action)] { action(); });
    return b;
}

QWidget* accessBanner(const QString& message, std::function<void()> onGrantAccess)
{
    auto* card = new GlassCard(16, 16);
    card->setObjectName(QStringLiteral("access-banner"));
    card->contentLayout()->setSpacing(6);
    card->contentLayout()->addWidget(
        ShellPainting::plainLabel(QStringLiteral("Część rzeczy czeka na Twoją zgodę"),
            ShellPainting::font(14, QFont::DemiBold), OV3::Palette::vWarn()));
    auto* text = ShellPainting::plainLabel(message, ShellPainting::font(13), OV3::Palette::ink2());
    text->setWordWrap(true);
    card->contentLayout()->addWidget(text);
    auto* grant = ShellPainting::button(QStringLiteral("Odblokuj pełny dostęp"), true);
    grant->setObjectName(QStringLiteral("grant-access"));
    QObject::connect(grant, &QPushButton::clicked, grant,
        [onGrantAccess = std::move(onGrantAccess)] { onGrantAccess(); });
    // Left alignment keeps the button at its own width; without it the layout would stretch it
    // across the card.
    card->contentLayout()->addWidget(grant, 0, Qt::AlignLeft);
    return card;
}

} // namespace JunkComponents
