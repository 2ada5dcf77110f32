#include "DesignSystem3/Controls/OV3Badge.h"

#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QPainter>
#include <QtMath>

namespace
{
constexpr qreal verticalPadding = 3;
constexpr qreal horizontalPadding = 8;
} // namespace

OV3BadgeColors ov3BadgeColors(OV3BadgeKind kind)
{
    using namespace OV3::Badge;
    switch (kind) {
    case OV3BadgeKind::warn:
    case OV3BadgeKind::impactMedium:
        return { warnBg(), warnInk() };
    case OV3BadgeKind::impactHigh:
        return { highBg(), highInk() };
    case OV3BadgeKind::ok:
    case OV3BadgeKind::impactLow:
        return { okBg(), okInk() };
    }
    return { okBg(), okInk() };
}

OV3Badge::OV3Badge(const QString& text, OV3BadgeKind kind, QWidget* parent)
    : QWidget(parent)
    , text_(text)
    , kind_(kind)
{
    setAccessibleName(text.toLower());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

OV3Font OV3Badge::font()
{
    OV3Font font = OV3::Font2::badge();
    font.font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    font.font.setCapitalization(QFont::MixedCase);
    return font;
}

QSize OV3Badge::sizeHint() const
{
    const QSizeF label = OV3Text::size(font(), text_);
    return { qCeil(label.width() + 2 * horizontalPadding),
        qRound(label.height() + 2 * verticalPadding) };
}

void OV3Badge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto colors = ov3BadgeColors(kind_);
    painter.fillPath(OV3Shapes::capsule(QRectF(rect())), colors.background);
    painter.setPen(colors.ink);
    OV3Text::draw(painter, QRectF(rect()), Qt::AlignCenter, font(), text_);
}
