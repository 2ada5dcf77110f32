#pragma once

#include "DesignSystem3/Theme/OV3Fonts.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QWidget>

#include <optional>

class OV3Overflow;

// The large ring gauge of the health screens: a glowing gradient arc from 12 o'clock on a
// grey ring, the percentage (or a short word) and a caption inside, a symbol under it. It
// speaks as one element: "Kondycja" and the centre text.
class OV3DiskGauge : public QWidget
{
    Q_OBJECT
public:
    OV3DiskGauge(double fraction, const QColor& color, const QString& caption,
        std::optional<QString> label, const QString& symbol, QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    void setLabel(std::optional<QString> label);
    void setSymbol(const QString& symbol);

    // The share drawn, clamped to 0…1 (not a number counts as 0).
    double shownFraction() const;
    // The label when there is one, else the percentage of the shown share.
    QString centreText() const;
    // The ring block's square, centred at the top of the gauge.
    QRectF ringBlock() const;
    // Where the centre's texts are drawn, as wide as their ink, in the gauge's coordinates.
    QList<QRectF> centreInk() const;
    static constexpr qreal ringSide = 168;
    static constexpr qreal lineWidth = 14;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Centre {
        QRectF value;
        QRectF caption;
        OV3Font valueFont;
        OV3Font captionFont;
    };
    Centre centreAt(const QRectF& square) const;
    void paintGauge(QPainter& painter, const QRectF& body);
    void paintCentre(QPainter& painter, const QRectF& square);
    void refresh();

    double fraction_;
    QColor color_;
    QString caption_;
    std::optional<QString> label_;
    QString symbol_;
    OV3Overflow* overflow_;
};
