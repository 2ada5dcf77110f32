/*
 * Sizes and paints a small capsule label whose colour pair is chosen by its kind. paint() and
 * sizeFor() work from their arguments alone, and the widget's own paintEvent() and sizeHint() go
 * through them, so both routes give the same badge.
 */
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
    // The five kinds share three colour pairs; a value outside the enumerators falls through to
    // the ok pair.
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
    // A copy, so the spacing and capitalization set below do not reach the shared token.
    OV3Font font = OV3::Font2::badge();
    font.font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    font.font.setCapitalization(QFont::MixedCase);
    return font;
}

QSizeF OV3Badge::sizeFor(const QString& text)
{
    const QSizeF label = OV3Text::size(font(), text);
    // A label 30.4 by 14.4 gives 47 by 20; being whole already, the size loses nothing in
    // sizeHint()'s toSize().
    return { qreal(qCeil(label.width() + 2 * horizontalPadding)),
        qreal(qRound(label.height() + 2 * verticalPadding)) };
}

QSize OV3Badge::sizeHint() const
{
    return sizeFor(text_).toSize();
}

void OV3Badge::paint(QPainter& painter, const QRectF& rect, const QString& text, OV3BadgeKind kind)
{
    // The painter may be the caller's, so its pen and render hints are put back afterwards.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const auto colors = ov3BadgeColors(kind);
    painter.fillPath(OV3Shapes::capsule(rect), colors.background);
    painter.setPen(colors.ink);
    OV3Text::draw(painter, rect, Qt::AlignCenter, font(), text);
    painter.restore();
}

void OV3Badge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), text_, kind_);
}
