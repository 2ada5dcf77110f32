#include "DesignSystem3/Measures/OV3Legend.h"

#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>

namespace
{
constexpr qreal itemSpacing = 18;
constexpr qreal swatchSpacing = 7;
constexpr qreal swatch = 10;
constexpr qreal rowSpacing = 6;
} // namespace

OV3Legend::OV3Legend(OV3StorageSegments segments, QWidget* parent)
    : QWidget(parent)
    , segments_(std::move(segments))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void OV3Legend::setSegments(OV3StorageSegments segments)
{
    // The legend shows no share: new shares with the same names, sizes and colours are not
    // drawn again.
    const bool drawnAlike
        = std::ranges::equal(segments, segments_, [](const auto& a, const auto& b) {
              return a.color == b.color && a.label == b.label && a.amount == b.amount;
          });
    if (drawnAlike) {
        segments_ = std::move(segments);
        return;
    }
    const QSize before = sizeHint();
    const QList<qreal> roomsBefore = rooms();
    segments_ = std::move(segments);
    // A legend whose width its layout ignores asks for a layout pass only when its rows may
    // change: when its height or the shape of an amount does.
    const QSize after = sizeHint();
    if (after.height() != before.height()
        || (widthIgnored() ? rooms() != roomsBefore : after != before))
        updateGeometry();
    update();
}

bool OV3Legend::widthIgnored() const
{
    return sizePolicy().horizontalPolicy() == QSizePolicy::Ignored;
}

QList<qreal> OV3Legend::rooms() const
{
    QChar widest = u'0';
    if (widthIgnored()) {
        qreal most = 0;
        for (char16_t digit = u'0'; digit <= u'9'; ++digit)
            if (const qreal width = OV3Text::size(font(), QString(QChar(digit))).width();
                width > most) {
                most = width;
                widest = QChar(digit);
            }
    }
    QList<qreal> result;
    for (const auto& segment : segments_) {
        QString text = itemText(segment);
        if (widthIgnored())
            for (QChar& c : text)
                if (c.isDigit())
                    c = widest;
        result << swatch + swatchSpacing + OV3Text::size(font(), text).width();
    }
    return result;
}

QList<QList<int>> OV3Legend::rowsAt(int width) const
{
    const QList<qreal> room = rooms();
    QList<QList<int>> rows;
    qreal x = 0;
    for (int i = 0; i < room.size(); ++i) {
        if (rows.isEmpty() || x + itemSpacing + room[i] > width) {
            rows.append(QList<int> {});
            x = -itemSpacing;
        }
        rows.last() << i;
        x += itemSpacing + room[i];
    }
    return rows;
}

bool OV3Legend::hasHeightForWidth() const
{
    return true;
}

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

QSize OV3Legend::sizeHint() const
{
    qreal width = 0;
    qreal height = 0;
    for (const auto& segment : segments_) {
        const QSizeF text = OV3Text::size(font(), itemText(segment));
        width += swatch + swatchSpacing + text.width();
        height = std::max({ height, swatch, text.height() });
    }
    if (segments_.size() > 1)
        width += itemSpacing * qreal(segments_.size() - 1);
    return { qCeil(width), qCeil(height) };
}

void OV3Legend::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<QList<int>> rows = rowsAt(width());
    const qreal rowHeight = sizeHint().height();
    const qreal total = rowHeight * qreal(rows.size()) + rowSpacing * qreal(rows.size() - 1);
    qreal top = std::max<qreal>(0, (height() - total) / 2);
    for (const QList<int>& row : rows) {
        const qreal centreY = top + rowHeight / 2;
        qreal x = 0;
        for (const int index : row) {
            const OV3StorageSegment& segment = segments_.at(index);
            painter.fillPath(
                OV3Shapes::continuousRect(QRectF(x, centreY - swatch / 2, swatch, swatch), 3),
                segment.color);
            x += swatch + swatchSpacing;
            const QString text = itemText(segment);
            const QSizeF size = OV3Text::size(font(), text);
            painter.setPen(OV3::Palette::ink2());
            OV3Text::draw(painter,
                QRectF(x, centreY - size.height() / 2, size.width() + 1, size.height()),
                Qt::AlignLeft | Qt::AlignVCenter, font(), text);
            x += size.width() + itemSpacing;
        }
        top += rowHeight + rowSpacing;
    }
}
