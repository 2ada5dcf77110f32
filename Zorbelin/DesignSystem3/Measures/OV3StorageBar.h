#pragma once

#include "DesignSystem3/Measures/OV3StorageSegment.h"

#include <QWidget>

// A horizontal bar divided into coloured segments from the leading edge, with thin
// separators between them, a rounded clip and a faint border; it has no track of its own.
class OV3StorageBar : public QWidget
{
    Q_OBJECT
public:
    OV3StorageBar(OV3StorageSegments segments, qreal height, QWidget* parent = nullptr);

    void setSegments(OV3StorageSegments segments);
    const OV3StorageSegments& segments() const { return segments_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Where each segment ends, in device pixels: the precision the bar is seen at.
    QList<qint64> edges(const OV3StorageSegments& segments) const;

    OV3StorageSegments segments_;
    qreal height_;
};
