/*
 * Restyles a combo box through a style sheet and adds a keyboard focus ring on top. The sheet's
 * margin keeps a strip free between the button and the widget's edge, and paintEvent strokes the
 * ring in that strip after the stock painting, so both depend on the same constant.
 */
#include "DesignSystem3/Controls/OV3MenuPicker.h"

#include "DesignSystem3/Focus/OV3FocusRing.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Theme/OV3Fonts.h"

#include <QPainter>

namespace
{

// The ring stands off the button inside the widget's own rectangle.
constexpr int kPickerRingRoom = 4;

} // namespace

OV3MenuPicker::OV3MenuPicker(QWidget* parent)
    : QComboBox(parent)
{
    setFont(OV3Fonts::system(13).font);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setFocusPolicy(Qt::StrongFocus);
    setStyleSheet(QStringLiteral(
        "QComboBox { color: rgba(255,255,255,0.92); background: rgba(255,255,255,0.08);"
        " border: 1px solid rgba(255,255,255,0.14); border-radius: 8px; padding: 4px 10px;"
        " margin: %1px; }"
        "QComboBox:hover { background: rgba(255,255,255,0.12); }"
        "QComboBox::drop-down { border: none; width: 18px; }"
        "QComboBox QAbstractItemView { color: rgba(255,255,255,0.92); background: #2a2d36;"
        " selection-background-color: rgba(10,132,255,0.85); border: 1px solid"
        " rgba(255,255,255,0.14); }")
                      .arg(kPickerRingRoom));
}

void OV3MenuPicker::paintEvent(QPaintEvent* event)
{
    QComboBox::paintEvent(event);
    QPainter painter(this);
    // With a room of 4 and a gap of 2 the stroke's middle runs 2 inside the edge. At a width of
    // 2.5 it covers 0.75 to 3.25, so it is neither clipped nor touching the button.
    const qreal inset = kPickerRingRoom - OV3FocusRing::kGap;
    OV3FocusRing::paint(painter, *this,
        OV3Shapes::continuousRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 8 + 2));
}
