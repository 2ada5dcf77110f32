#pragma once

#include <QtGlobal>

class QRegion;
class QSize;

class QWidget;

// Clips a widget and its children to a rounded rectangle of continuous corners as large as
// the widget; call again after every resize. The edge is hard, so surfaces draw their
// antialiased hairline over it.
void ov3ClipToRoundedRect(QWidget* widget, qreal radius);

// The pixels of a rectangle of the size that a line along its rounded outline, no further
// than `width` pixels inside the edge, may touch: a band round the edge that widens to a
// square at each corner. A layer that draws only such a line and is clipped to the band
// is not asked to draw when something inside it changes.
QRegion ov3OutlineBand(const QSize& size, qreal radius, int width);
