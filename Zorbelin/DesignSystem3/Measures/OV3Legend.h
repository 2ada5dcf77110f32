#pragma once

#include "DesignSystem3/Measures/OV3StorageSegment.h"
#include "DesignSystem3/Theme/OV3Fonts.h"

#include <QWidget>

// The key to a storage bar: one swatch with name and amount per segment, in one row that
// never wraps; every segment gets an item, whatever its share.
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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OV3StorageSegments segments_;
};
