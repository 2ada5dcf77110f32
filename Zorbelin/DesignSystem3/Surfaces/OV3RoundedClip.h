#pragma once

#include <QtGlobal>

class QWidget;

// Clips a widget and its children to a rounded rectangle of continuous corners as large as
// the widget; call again after every resize. The edge is hard, so surfaces draw their
// antialiased hairline over it.
void ov3ClipToRoundedRect(QWidget* widget, qreal radius);
