/*
 * Draws one swatch and text per segment and wraps whole items onto further rows when the width
 * runs short. measure() fills caches of texts and widths that run parallel to segments_, and every
 * size, row and painting is worked out from them, so it must follow each change of segments_ that
 * alters a text. rowsAt() decides which items share a row, placesAt() turns the rows into
 * rectangles, and both painting and partial updates use those rectangles. The horizontal size
 * policy selects the widths that decide wrapping: real texts, or the steadier figure shapes when
 * it is Ignored.
 */
#include "DesignSystem3/Measures/OV3Legend.h"

#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QPaintEvent>
#include <QPainter>
#include <QtMath>

#include <algorithm>

namespace
{
constexpr qreal itemSpacing = 18;
constexpr qreal swatchSpacing = 7;
constexpr qreal swatch = 10;
constexpr qreal rowSpacing = 6;
// A size is written with up to two fraction digits and drops those that are zeros.
constexpr int fractionDigits = 2;

// Accepts the plain space, the no-break space and the narrow no-break space.
bool isGroupSeparator(QChar c)
{
    return c == u' ' || c == QChar(0x00a0) || c == QChar(0x202f);
}

// The text with every figure of one shape whatever its digits: each digit the widest, and
// every figure with the fraction a size may have after the wider decimal point, so "4 GB" and
// "4,1 GB" take the room of "4,10 GB".
QString figureShape(const QString& text, QChar widest, QChar point)
{
    // With 0 as the widest digit and a comma as the point, "4,1 GB" and "4 GB" both become "0,00
    // GB", and "1 234 GB" becomes "0 000,00 GB".
    QString shape;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!text.at(i).isDigit()) {
            shape += text.at(i++);
            continue;
        }
        // The whole part, with its group separators.
        while (i < text.size()
            && (text.at(i).isDigit()
                || (isGroupSeparator(text.at(i)) && i + 1 < text.size()
                    && text.at(i + 1).isDigit()))) {
            shape += text.at(i).isDigit() ? widest : text.at(i);
            ++i;
        }
        // The fraction in the text is skipped because a full one is appended below in any case; a
        // point without a digit after it stays as ordinary text.
        if (i + 1 < text.size() && (text.at(i) == u',' || text.at(i) == u'.')
            && text.at(i + 1).isDigit()) {
            ++i;
            while (i < text.size() && text.at(i).isDigit())
                ++i;
        }
        shape += point;
        shape += QString(fractionDigits, widest);
    }
    return shape;
}

} // namespace

OV3Legend::OV3Legend(OV3StorageSegments segments, QWidget* parent)
    : QWidget(parent)
    , segments_(std::move(segments))
{
    // Fixed is only the default: a horizontal policy of Ignored, set from outside, switches
    // wrapping to the figure shapes.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    measure();
}

void OV3Legend::setSegments(OV3StorageSegments segments)
{
    // The legend shows no share: new shares with the same names, sizes and colours are not
    // drawn again.
    const auto drawnAlike = [](const OV3StorageSegment& a, const OV3StorageSegment& b) {
        return a.color == b.color && a.label == b.label && a.amount == b.amount;
    };
    // The new shares are still stored, though nothing is measured or painted.
    if (std::ranges::equal(segments, segments_, drawnAlike)) {
        segments_ = std::move(segments);
        return;
    }
    // The old size, rooms and places must be taken before segments_ is replaced and measure()
    // overwrites the caches they are computed from.
    const QSize before = sizeHint();
    const QList<qreal> roomsBefore = rooms();
    const QList<QRectF> placesBefore = placesAt(width());
    const OV3StorageSegments segmentsBefore = segments_;
    segments_ = std::move(segments);
    measure();
    // A legend whose width its layout ignores asks for a layout pass only when its rows may
    // change: when its height or the shape of an amount does.
    const QSize after = sizeHint();
    if (after.height() != before.height()
        || (widthIgnored() ? rooms() != roomsBefore : after != before))
        updateGeometry();
    // Only the items that changed or moved are drawn again.
    const QList<QRectF> places = placesAt(width());
    // With another number of items, old and new places no longer pair up by index, so the whole
    // legend is repainted.
    if (places.size() != placesBefore.size()) {
        update();
        return;
    }
    // Both the old and the new rectangle of an item are included, so that a text that moved or
    // shrank leaves no remains behind.
    QRectF changed;
    for (qsizetype i = 0; i < places.size(); ++i)
        if (places[i] != placesBefore[i] || !drawnAlike(segments_[i], segmentsBefore[i]))
            changed |= places[i] | placesBefore[i];
    // Glyphs may reach a little beyond their advance.
    const qreal overhang = std::ceil(lineHeight_ / 4);
    update(changed.adjusted(-overhang, 0, overhang, 0).toAlignedRect());
}

bool OV3Legend::widthIgnored() const
{
    return sizePolicy().horizontalPolicy() == QSizePolicy::Ignored;
}

void OV3Legend::measure()
{
    lineHeight_ = OV3Text::lineHeight(font());
    // The font does not depend on the segments, so the widest digit and point are measured only
    // the first time; a null widestDigit_ means not yet done.
    if (widestDigit_.isNull()) {
        qreal most = -1;
        for (char16_t digit = u'0'; digit <= u'9'; ++digit)
            if (const qreal width = OV3Text::size(font(), QString(QChar(digit))).width();
                width > most) {
                most = width;
                widestDigit_ = QChar(digit);
            }
        widerPoint_ = OV3Text::size(font(), QStringLiteral(",")).width()
                >= OV3Text::size(font(), QStringLiteral(".")).width()
            ? u','
            : u'.';
    }
    texts_.clear();
    textWidths_.clear();
    shapeWidths_.clear();
    for (const OV3StorageSegment& segment : segments_) {
        texts_ << itemText(segment);
        textWidths_ << OV3Text::size(font(), texts_.last()).width();
        shapeWidths_
            << OV3Text::size(font(), figureShape(texts_.last(), widestDigit_, widerPoint_)).width();
    }
}

QList<qreal> OV3Legend::rooms() const
{
    QList<qreal> rooms;
    for (const qreal text : widthIgnored() ? shapeWidths_ : textWidths_)
        rooms << swatch + swatchSpacing + text;
    return rooms;
}

// Fills rows greedily: x is the right end of the last item in the row. With rooms of 80, 90 and 70
// at width 200, the second item ends at 80 + 18 + 90 = 188 and fits, while the third would end at
// 276 and starts a new row.
QList<QList<int>> OV3Legend::rowsAt(int width) const
{
    const QList<qreal> room = rooms();
    QList<QList<int>> rows;
    qreal x = 0;
    for (int i = 0; i < room.size(); ++i) {
        // The first item of a row is accepted whatever its room, so an item wider than the legend
        // gets a row to itself.
        if (rows.isEmpty() || x + itemSpacing + room[i] > width) {
            rows.append(QList<int> {});
            // Starting at minus the spacing cancels the gap added below, which belongs only
            // between items.
            x = -itemSpacing;
        }
        rows.last() << i;
        x += itemSpacing + room[i];
    }
    return rows;
}

QList<QRectF> OV3Legend::placesAt(int width) const
{
    const QList<QList<int>> rows = rowsAt(width);
    const qreal rowHeight = sizeHint().height();
    const qreal total = rowHeight * qreal(rows.size()) + rowSpacing * qreal(rows.size() - 1);
    // The rows are centred vertically; when they are taller than the widget they start at the top
    // instead of above it.
    qreal top = std::max<qreal>(0, (height() - total) / 2);
    QList<QRectF> places(segments_.size());
    for (const QList<int>& row : rows) {
        qreal x = 0;
        for (const int index : row) {
            // Wrapping may have counted the wider shape, but items are set by their real text
            // width, so the gaps between them stay at 18.
            const qreal itemWidth = swatch + swatchSpacing + textWidths_[index];
            places[index] = QRectF(x, top, itemWidth + 1, rowHeight);
            x += itemWidth + itemSpacing;
        }
        top += rowHeight + rowSpacing;
    }
    return places;
}

bool OV3Legend::hasHeightForWidth() const
{
    return true;
}

// For example, three rows of height 16 need 3 × 16 + 2 × 6 = 60. An empty legend counts as one
// row, but its hint has no height, so the result is 0.
int OV3Legend::heightForWidth(int width) const
{
    const qsizetype rows = std::max<qsizetype>(1, rowsAt(width).size());
    return int(rows) * sizeHint().height() + int(qCeil(rowSpacing * qreal(rows - 1)));
}

OV3Font OV3Legend::font()
{
    return OV3Fonts::system(12.5, QFont::DemiBold);
}

QString OV3Legend::itemText(const OV3StorageSegment& segment)
{
    return segment.label + QLatin1Char(' ') + segment.amount;
}

// The width of all items in a single row and the height of one row, which placesAt() and
// heightForWidth() use as their row height.
QSize OV3Legend::sizeHint() const
{
    qreal width = 0;
    qreal height = 0;
    for (const qreal text : textWidths_) {
        width += swatch + swatchSpacing + text;
        height = std::max({ height, swatch, lineHeight_ });
    }
    if (textWidths_.size() > 1)
        width += itemSpacing * qreal(textWidths_.size() - 1);
    return { qCeil(width), qCeil(height) };
}

void OV3Legend::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<QRectF> places = placesAt(width());
    for (qsizetype index = 0; index < places.size(); ++index) {
        const QRectF& place = places[index];
        // Items outside the exposed area are skipped; the 4 extra units at each side allow for
        // glyphs reaching past their place.
        if (!event->rect().intersects(place.toAlignedRect().adjusted(-4, 0, 4, 0)))
            continue;
        const OV3StorageSegment& segment = segments_.at(index);
        const qreal centreY = place.center().y();
        painter.fillPath(OV3Shapes::continuousRect(
                             QRectF(place.left(), centreY - swatch / 2, swatch, swatch), 3),
            segment.color);
        const qreal x = place.left() + swatch + swatchSpacing;
        painter.setPen(OV3::Palette::ink2());
        OV3Text::draw(painter,
            QRectF(x, centreY - lineHeight_ / 2, textWidths_[index] + 1, lineHeight_),
            Qt::AlignLeft | Qt::AlignVCenter, font(), texts_.at(index));
    }
}
