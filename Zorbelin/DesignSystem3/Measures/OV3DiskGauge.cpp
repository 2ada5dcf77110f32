/*
 * Draws a ring whose arc covers the clamped fraction, with a value and caption inside and a symbol
 * below. The setters store their value and go through refresh, which renews the accessible name
 * and has the overflow helper update. Painting runs from paintEvent through that helper, which
 * holds the callback to paintGauge, because the stroke and glow reach past the widget's own
 * rectangle. The text layout comes from centreAt for both painting and centreInk, so the reported
 * boxes follow the drawn ones.
 */
#include "DesignSystem3/Measures/OV3DiskGauge.h"

#include "DesignSystem3/Painting/OV3Arcs.h"
#include "DesignSystem3/Painting/OV3Blur.h"
#include "DesignSystem3/Painting/OV3Fraction.h"
#include "DesignSystem3/Painting/OV3Overflow.h"
#include "DesignSystem3/Painting/OV3ScaledAlpha.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Painting/OV3Typography.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Foundation/OV3Format.h"
#include "Platform/Symbols.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace
{

constexpr qreal symbolSpacing = 14;
constexpr qreal symbolPoints = 18;
constexpr qreal centrePadding = 8;
constexpr qreal lineSpacing = 2;
constexpr qreal glowRadius = 10;

OV3Font captionFont()
{
    return OV3Fonts::system(12, QFont::DemiBold);
}

// The height of text wrapped to width, as drawText wraps it.
qreal wrappedHeight(const OV3Font& font, const QString& text, qreal width)
{
    // The 10000 leaves the height practically unbounded, so only the width decides the wrapping.
    // The text gets the same Polish breaks as in drawWrapped, or the measured and drawn lines
    // could differ.
    const QFontMetricsF metrics(font.font);
    return metrics
        .boundingRect(QRectF(0, 0, width, 10000), int(Qt::AlignHCenter | Qt::TextWordWrap),
            OV3Typography::withPolishBreaks(text))
        .height();
}

void drawWrapped(QPainter& painter, const QRectF& rect, const OV3Font& font, const QString& text)
{
    // Text that fits on one line is centred both ways; wider text wraps from the top of the
    // rectangle, whose height centreAt has already measured for it.
    if (OV3Text::size(font, text).width() <= rect.width()) {
        OV3Text::draw(painter, rect, Qt::AlignCenter, font, text);
        return;
    }
    painter.setFont(font.font);
    painter.drawText(rect, int(Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap),
        OV3Typography::withPolishBreaks(text));
}

// The font made smaller, down to half its size, until the text's widest word fits the width:
// a word cannot wrap, and a long status word must stay inside the ring.
OV3Font fittingWords(OV3Font font, const QString& text, qreal width)
{
    qreal widest = 0;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts))
        widest = std::max(widest, OV3Text::size(font, word).width());
    // Text without a word leaves widest at 0 and returns here, before the division.
    if (widest <= width || widest <= 0)
        return font;
    // A widest word of 200 in a width of 150 scales the font by 0.75; one of 400 would need 0.375
    // but stops at 0.5 and stays wider than the width.
    font.font.setPointSizeF(font.font.pointSizeF() * std::max(0.5, width / widest));
    return font;
}

QMargins overflowMargins()
{
    // The ring is stroked along the edge of its square, so half the line falls outside it, and the
    // glow spreads on from there.
    const int reach
        = int(std::ceil(OV3DiskGauge::lineWidth / 2 + OV3Blur::shadowReach(glowRadius)));
    return { reach, reach, reach, reach };
}

} // namespace

OV3DiskGauge::OV3DiskGauge(double fraction, const QColor& color, const QString& caption,
    std::optional<QString> label, const QString& symbol, QWidget* parent)
    : QWidget(parent)
    , fraction_(fraction)
    , color_(color)
    , caption_(caption)
    , label_(std::move(label))
    , symbol_(symbol)
    , overflow_(new OV3Overflow(this, overflowMargins(),
          [this](QPainter& p, const QRectF& body) { paintGauge(p, body); }))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Comes last because it reads the label and fraction and calls the overflow helper.
    refresh();
}

void OV3DiskGauge::setCaption(const QString& caption)
{
    caption_ = caption;
    refresh();
}

void OV3DiskGauge::setLabel(std::optional<QString> label)
{
    label_ = std::move(label);
    refresh();
}

void OV3DiskGauge::setSymbol(const QString& symbol)
{
    symbol_ = symbol;
    refresh();
}

void OV3DiskGauge::refresh()
{
    // The name carries the label or percentage but not the caption. None of the values set here
    // enters sizeHint, so no new layout is requested.
    setAccessibleName(QStringLiteral("Kondycja ") + centreText());
    overflow_->update();
}

double OV3DiskGauge::shownFraction() const
{
    return ov3ClampFraction(fraction_);
}

QString OV3DiskGauge::centreText() const
{
    // A label that is set replaces the percentage even when it is empty. The percentage uses the
    // clamped fraction, so it agrees with the arc.
    return label_ ? *label_ : OV3::Format::percent(shownFraction());
}

QSize OV3DiskGauge::sizeHint() const
{
    const qreal symbol = Platform::Symbols::size(symbolPoints).height();
    return { int(ringSide), qCeil(ringSide + symbolSpacing + symbol) };
}

QRectF OV3DiskGauge::ringBlock() const
{
    // The ring keeps its size and is centred in whatever width the layout gives; in a narrower
    // widget the left edge turns negative.
    return { (width() - ringSide) / 2, 0, ringSide, ringSide };
}

void OV3DiskGauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    overflow_->paintInOwner(painter);
}

void OV3DiskGauge::paintGauge(QPainter& painter, const QRectF& body)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // The body's corner may lie away from the painter's origin, so the ring moves with it, and
    // everything below is placed from this square.
    const QRectF square = ringBlock().translated(body.topLeft());
    const QPointF centre = square.center();

    QPainterPath circle;
    circle.addEllipse(square);
    QPen track(OV3::rgb(120, 120, 128, 0.16), lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    track.setMiterLimit(10);
    painter.strokePath(circle, track);

    const QPainterPath arc = OV3Arcs::clockwiseFromTwelve(square, shownFraction());
    if (!arc.isEmpty()) {
        QPainterPathStroker stroker;
        stroker.setWidth(lineWidth);
        stroker.setCapStyle(Qt::RoundCap);
        stroker.setJoinStyle(Qt::MiterJoin);
        stroker.setMiterLimit(10);
        // The outline is merged into one shape, so round caps that overlap near a full turn count
        // once, and the shadow and the gradient fill share the same edge.
        const QPainterPath stroked = stroker.createStroke(arc).simplified();
        OV3Blur::drawShadow(painter, stroked, OV3::scaledAlpha(color_, 0.45), glowRadius);
        // The gradient starts at 9 o'clock: a turn from 12 o'clock, then the quarter turn
        // back that brings the arc's start to the top.
        painter.fillPath(stroked,
            OV3Arcs::clockwiseConic(
                centre, -180, { { 0, OV3::scaledAlpha(color_, 0.65) }, { 1, color_ } }));
    }
    paintCentre(painter, square);

    const QSizeF symbol = Platform::Symbols::size(symbolPoints);
    // Placed below the ring by the same spacing that sizeHint adds to the height.
    const QRectF symbolBox(centre.x() - symbol.width() / 2, square.bottom() + symbolSpacing,
        symbol.width(), symbol.height());
    Platform::Symbols::draw(painter, symbol_, symbolBox, symbolPoints, QFont::DemiBold, color_);
}

// Finds the fonts and boxes by repeated narrowing: lay the text out at a width, measure its
// height, then compare that width with the chord the circle offers at the block's top and bottom.
OV3DiskGauge::Centre OV3DiskGauge::centreAt(const QRectF& square) const
{
    const QString value = centreText();
    // The text stays inside the ring's inner edge: a rectangle as wide as the ring would put
    // its corners on the stroke, so the width is the chord at the block's top and bottom.
    const qreal inner = square.width() / 2 - lineWidth / 2 - centrePadding;
    qreal width = 2 * inner;
    Centre centre;
    // A narrower width can shrink the fonts or add lines, which changes the height and so the
    // chord; hence the repeated passes. If none of the six fits, the last layout stands.
    for (int pass = 0; pass < 6; ++pass) {
        centre.valueFont = fittingWords(
            OV3Fonts::system(label_ ? 22 : 38, QFont::ExtraBold, true), value, width);
        const qreal valueHeight = std::max(
            OV3Text::lineHeight(centre.valueFont), wrappedHeight(centre.valueFont, value, width));
        centre.captionFont = fittingWords(captionFont(), caption_, width);
        // An empty caption takes neither height nor line spacing, which leaves the value centred
        // alone.
        const qreal captionHeight = caption_.isEmpty()
            ? 0
            : std::max(OV3Text::lineHeight(centre.captionFont),
                wrappedHeight(centre.captionFont, caption_, width));
        const qreal total = valueHeight + (caption_.isEmpty() ? 0 : lineSpacing + captionHeight);
        const qreal top = square.center().y() - total / 2;
        const qreal left = square.center().x() - width / 2;
        centre.value = QRectF(left, top, width, valueHeight);
        centre.caption = QRectF(left, top + valueHeight + lineSpacing, width, captionHeight);
        // Capped at the inner radius, so a block taller than the circle gives a chord of 0 and not
        // the root of a negative number.
        const qreal half = std::min(total / 2, inner);
        // With an inner radius of 50 and a block 60 high, half is 30 and the chord 80. The first
        // width of 100 is too wide, so the next pass uses 80 and stops if the height has not
        // grown.
        const qreal chord = 2 * std::sqrt(inner * inner - half * half);
        if (chord >= width - 0.5)
            break;
        // The floor keeps a tall block from driving the width to 0, where no word could be laid
        // out.
        width = std::max(chord, inner / 2);
    }
    return centre;
}

QList<QRectF> OV3DiskGauge::centreInk() const
{
    const Centre centre = centreAt(ringBlock());
    const auto inked = [](const QRectF& box, const OV3Font& font, const QString& text) {
        // A single line is reported at its own width, centred in the box; text wide enough to wrap
        // counts as the full box width. The height is that of the whole box.
        const qreal width = std::min(box.width(), OV3Text::size(font, text).width());
        return QRectF(box.center().x() - width / 2, box.top(), width, box.height());
    };
    QList<QRectF> ink { inked(centre.value, centre.valueFont, centreText()) };
    if (!caption_.isEmpty())
        ink << inked(centre.caption, centre.captionFont, caption_);
    return ink;
}

void OV3DiskGauge::paintCentre(QPainter& painter, const QRectF& square)
{
    // The fonts must come from this layout, as they may have been made smaller to fit the boxes.
    const Centre centre = centreAt(square);
    painter.setPen(OV3::Palette::ink());
    drawWrapped(painter, centre.value, centre.valueFont, centreText());
    if (!caption_.isEmpty()) {
        painter.setPen(OV3::Palette::ink2());
        drawWrapped(painter, centre.caption, centre.captionFont, caption_);
    }
}
