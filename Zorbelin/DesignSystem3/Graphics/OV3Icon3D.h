#pragma once

#include "DesignSystem3/Theme/OV3Styles.h"

#include <QImage>
#include <QWidget>

class OV3Overflow;

// The rounded 3-D tile with a bold white symbol that stands before rows, cards and pills.
// Its shadow reaches beyond the tile, which keeps the size it is given.
class OV3Icon3D : public QWidget
{
    Q_OBJECT
public:
    OV3Icon3D(
        OV3::IconStyle style, qreal size, const QString& systemImage, QWidget* parent = nullptr);

    void setStyle(OV3::IconStyle style);
    void setSystemImage(const QString& systemImage);
    // The whole tile, shadow included, drawn at this opacity (a task that cannot run).
    void setOpacity(qreal opacity);
    qreal opacity() const { return opacity_; }
    OV3::IconStyle style() const { return style_; }
    qreal side() const { return size_; }

    QSize sizeHint() const override;
    // Paints a whole tile, shadow included, into rect (a square), for views that show one
    // without a widget of its own.
    static void paint(
        QPainter& painter, const QRectF& rect, OV3::IconStyle style, const QString& systemImage);
    // How far the shadow of a tile of this side reaches beyond it.
    static QMargins overflow(qreal size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OV3::IconStyle style_;
    qreal size_;
    QString systemImage_;
    qreal opacity_ = 1.0;
    OV3Overflow* overflow_;
};
