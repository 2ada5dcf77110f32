#pragma once

#include "DesignSystem3/Measures/OV3StorageSegment.h"
#include "DesignSystem3/Theme/OV3Fonts.h"

#include <QWidget>

// The key under the usage bar: a grid of as many columns of at least 190 points as the width
// holds, one round swatch with "name · size" per segment, in segment order.
class SpaceUsageLegend : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal minimumColumn = 190;
    static constexpr qreal columnSpacing = 14;
    static constexpr qreal rowSpacing = 8;
    static constexpr qreal swatch = 10;
    static constexpr qreal swatchSpacing = 7;

    explicit SpaceUsageLegend(QWidget* parent = nullptr);

    void setSegments(OV3StorageSegments segments);
    const OV3StorageSegments& segments() const { return segments_; }
    static OV3Font font();
    static QString itemText(const OV3StorageSegment& segment);
    static int columnsFor(qreal width);
    // Where the item of a segment lies at a width.
    QRectF itemRect(int index, qreal width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    qreal rowHeight() const;

    OV3StorageSegments segments_;
};
