/*
 * Paints a grid of coloured swatches with texts, one cell per segment, in a widget whose height
 * follows from its width. The width decides the column count, and a segment's index then decides
 * its row and column. Measuring and painting share the same column and row helpers, so the height
 * given to the layout fits the rows that are drawn. A new segment count, or a resize that leaves
 * the height wrong, asks the layout to measure again.
 */
#include "Views3/Screens/Space/SpaceUsageLegend.h"

#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

SpaceUsageLegend::SpaceUsageLegend(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("space-usage-legend"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void SpaceUsageLegend::setSegments(OV3StorageSegments segments)
{
    // Compared before the move overwrites the old list. Only the count affects the height, so new
    // labels, amounts or colours need just a repaint.
    const bool countChanged = segments.size() != segments_.size();
    segments_ = std::move(segments);
    if (countChanged)
        updateGeometry();
    update();
}

OV3Font SpaceUsageLegend::font()
{
    return OV3Fonts::system(13, QFont::DemiBold, true);
}

QString SpaceUsageLegend::itemText(const OV3StorageSegment& segment)
{
    return segment.label + QStringLiteral(" · ") + segment.amount;
}

// Columns n need n * 190 + (n - 1) * 14 points; one more spacing on both sides makes that n * 204.
// A width of 400 gives 414 / 204, so 2 columns, while 393 gives 1. The lower bound of 1 also keeps
// callers from dividing by zero.
int SpaceUsageLegend::columnsFor(qreal width)
{
    return std::max(1, int(std::floor((width + columnSpacing) / (minimumColumn + columnSpacing))));
}

qreal SpaceUsageLegend::rowHeight() const
{
    return std::max(swatch, OV3Text::lineHeight(font()));
}

// At a width of 400 there are 2 columns of (400 - 14) / 2 = 193 points, so index 3 lands in row 1,
// column 1, with its left edge at 207.
QRectF SpaceUsageLegend::itemRect(int index, qreal width) const
{
    const int columns = columnsFor(width);
    const qreal column = std::max<qreal>(0, (width - columnSpacing * (columns - 1)) / columns);
    const int row = index / columns;
    const int at = index % columns;
    return { at * (column + columnSpacing), row * (rowHeight() + rowSpacing), column, rowHeight() };
}

int SpaceUsageLegend::heightForWidth(int width) const
{
    if (segments_.isEmpty())
        return 0;
    // Rounds up, so a partly filled last row counts: 5 segments in 2 columns give (5 + 2 - 1) / 2
    // = 3 rows, with 2 gaps between them.
    const int rows = int((segments_.size() + columnsFor(width) - 1) / columnsFor(width));
    return int(std::ceil(rows * rowHeight() + (rows - 1) * rowSpacing));
}

QSize SpaceUsageLegend::sizeHint() const
{
    return { int(minimumColumn), heightForWidth(width() > 0 ? width() : int(minimumColumn)) };
}

void SpaceUsageLegend::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Layouts that ignore height-for-width (the scroll view's) learn the new height here.
    if (heightForWidth(width()) != height())
        updateGeometry();
}

QSize SpaceUsageLegend::minimumSizeHint() const
{
    return { int(minimumColumn), 0 };
}

void SpaceUsageLegend::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const OV3Font base = font();
    for (qsizetype i = 0; i < segments_.size(); ++i) {
        const QRectF item = itemRect(int(i), width());
        const qreal mid = item.center().y();
        painter.setPen(Qt::NoPen);
        painter.setBrush(segments_[i].color);
        painter.drawEllipse(QRectF(item.left(), mid - swatch / 2, swatch, swatch));
        const QRectF text(item.left() + swatch + swatchSpacing, item.top(),
            std::max<qreal>(0, item.width() - swatch - swatchSpacing), item.height());
        const QString line = itemText(segments_[i]);
        // Short of room the text gives up a tenth of its size before it is cut.
        OV3Font fitted { OV3Text::shrunkToFit(base.font, line, text.width(), 0.9),
            base.tabularDigits };
        // Measured again with the fitted font, because shrinking stops at nine tenths and the line
        // may still be too wide.
        const QString shown = OV3Text::size(fitted, line).width() <= text.width()
            ? line
            : QFontMetricsF(fitted.font).elidedText(line, Qt::ElideRight, text.width());
        painter.setPen(OV3::Palette::ink2());
        OV3Text::draw(painter, text, Qt::AlignLeft | Qt::AlignVCenter, fitted, shown);
    }
}
