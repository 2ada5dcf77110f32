#pragma once

#include "DesignSystem3/Measures/OV3StorageSegment.h"
#include "DesignSystem3/Theme/OV3Fonts.h"

#include <QStringList>
#include <QWidget>

// The key to a storage bar: one swatch with name and amount per segment, every segment an
// item whatever its share. Its width is what one row of its items needs; a legend whose width
// its layout ignores (a live reading's, say) is given less and wraps whole items onto further
// rows instead of cutting one.
class OV3Legend : public QWidget
{
    Q_OBJECT
public:
    explicit OV3Legend(OV3StorageSegments segments, QWidget* parent = nullptr);

    void setSegments(OV3StorageSegments segments);
    static OV3Font font();
    // The text of a segment's item.
    static QString itemText(const OV3StorageSegment& segment);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    // The rows of the items, as segment indexes, at a width.
    QList<QList<int>> rowsAt(int width) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool widthIgnored() const;
    // Measures the items once for every question and painting until the next segments.
    void measure();
    // Where each item (swatch and text) stands at a width, by segment.
    QList<QRectF> placesAt(int width) const;

    // What each item needs: wrapping decided for a width the layout ignores counts what its
    // text would need for any figures of its amount's shape, so it changes only when an
    // amount gains a digit or another unit, not with every reading.
    QList<qreal> rooms() const;

    OV3StorageSegments segments_;
    // Each item's text, its width and that of the shape of its figures.
    QStringList texts_;
    QList<qreal> textWidths_;
    QList<qreal> shapeWidths_;
    qreal lineHeight_ = 0;
    QChar widestDigit_;
    QChar widerPoint_;
};
