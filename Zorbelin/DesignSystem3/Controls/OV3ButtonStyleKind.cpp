/*
 * Turns a button kind and a hover amount into the measures, colours and brushes that the button is
 * painted with. OV3ButtonLook::of fills in what does not depend on the body's rectangle and stores
 * kind and hover in the look. background and border read those two later, once the rectangle is
 * known, because their gradients are tied to its corners. A look that did not come from of
 * therefore answers as a resting ghost.
 */
#include "DesignSystem3/Controls/OV3ButtonStyleKind.h"

#include "DesignSystem3/Painting/OV3ColorMix.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QLinearGradient>

using Case = OV3ButtonStyleKind::Case;

namespace
{

QColor white(qreal opacity)
{
    return OV3::rgb(255, 255, 255, opacity);
}

QLinearGradient diagonal(const QRectF& r, const QColor& from, const QColor& to)
{
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    return g;
}

QLinearGradient vertical(const QRectF& r, const QGradientStops& stops)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setStops(stops);
    return g;
}

} // namespace

OV3ButtonLook OV3ButtonLook::of(const OV3ButtonStyleKind& kind, qreal hover)
{
    using namespace OV3;
    // A kind sets just what differs from the header's defaults; symbol size 13, radius 12 and zero
    // lift stand unless a case changes them.
    OV3ButtonLook look;
    look.kind_ = kind;
    look.hover_ = hover;
    look.font = Font2::button();
    switch (kind.kind) {
    case Case::primary:
        look.ink = white(1);
        look.verticalPadding = 12;
        look.horizontalPadding = 26;
        look.shadowColor = a2(kind.theme);
        // Replaces the alpha of the theme's colour, so the shadow has the same strength in every
        // theme.
        look.shadowColor.setAlphaF(0.4f);
        look.shadowRadius = 13;
        look.shadowOffset = { 0, 5 };
        look.brightness = 0.08 * hover;
        // Negative is upwards: at hover 0.5 the button is raised by half a point and brightened by
        // 0.04.
        look.lift = -1 * hover;
        break;
    case Case::ghost:
    case Case::ghostSmall:
        look.ink = Palette::ink();
        look.verticalPadding = 11;
        look.horizontalPadding = 20;
        look.shadowColor = Qt::transparent;
        // The small ghost shares ink and the lack of a shadow with the large one, then overwrites
        // the font and measures set above.
        if (kind.kind == Case::ghostSmall) {
            look.font = Font2::buttonSmall();
            look.symbolSize = 11;
            look.verticalPadding = 7;
            look.horizontalPadding = 14;
            look.cornerRadius = 10;
        }
        break;
    case Case::yellow:
        look.ink = Palette::onYellow();
        look.verticalPadding = 13;
        look.horizontalPadding = 30;
        look.shadowColor = rgb(255, 212, 59, 0.35);
        look.shadowRadius = 13;
        look.shadowOffset = { 0, 5 };
        look.lift = -1 * hover;
        break;
    case Case::danger:
        look.ink = white(1);
        look.verticalPadding = 11;
        look.horizontalPadding = 22;
        look.shadowColor = rgb(224, 49, 49, 0.4);
        look.shadowRadius = 12;
        look.shadowOffset = { 0, 5 };
        break;
    case Case::dark:
        look.ink = rgb(17, 17, 20);
        look.verticalPadding = 14;
        look.horizontalPadding = 26;
        look.cornerRadius = 13;
        // At rest the opacity is 0, so the dark kind shows its glow only as hover rises, up to
        // 0.39.
        look.shadowColor = white(0.39 * hover);
        look.shadowRadius = 13;
        look.shadowOffset = { 0, 6 };
        break;
    }
    return look;
}

QBrush OV3ButtonLook::background(const QRectF& body) const
{
    using namespace OV3;
    switch (kind_.kind) {
    case Case::primary:
        return diagonal(body, Palette::blue(), Palette::blueDeep());
    case Case::ghost:
    case Case::ghostSmall:
        // The one fill that changes with hover; the other kinds answer hover, if at all, through
        // shadow, brightness or lift.
        return OV3::mix(white(0.088), white(0.136), hover_);
    case Case::yellow:
        return vertical(body, { { 0, Palette::yellowLight() }, { 1, Palette::yellow() } });
    case Case::danger:
        return diagonal(body, Palette::redLight(), Palette::red());
    case Case::dark:
        return rgb(233, 233, 239);
    }
    return Qt::NoBrush;
}

std::optional<QBrush> OV3ButtonLook::border(const QRectF& body) const
{
    switch (kind_.kind) {
    case Case::primary:
        // A highlight on the upper edge that fades out at 35% of the height: on a body 40 high it
        // is gone 14 below the top.
        return vertical(body, { { 0, white(0.35) }, { 0.35, white(0) }, { 1, white(0) } });
    case Case::ghost:
    case Case::ghostSmall:
        return QBrush(white(0.156));
    default:
        // No value tells the caller to skip the stroke altogether.
        return std::nullopt;
    }
}
