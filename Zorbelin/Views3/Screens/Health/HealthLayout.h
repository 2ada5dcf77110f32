#pragma once

#include "DesignSystem3/Theme/OV3Fonts.h"

#include <QColor>
#include <QList>
#include <QSizeF>
#include <QString>

class OV3TextBlock;
class QHBoxLayout;
class QVBoxLayout;
class QWidget;

// What the two hardware-health screens build their cards from.
namespace HealthLayout
{

inline constexpr qreal cardRadius = 20;

// Rows and columns without margins.
QHBoxLayout* bareRow(QWidget* holder, int spacing);
QVBoxLayout* bareColumn(QWidget* holder, int spacing);
OV3TextBlock* text(const QString& value, const OV3Font& font, const QColor& color, QWidget* parent);

// The neutral grey of the health screens (120, 120, 128).
QColor neutralGrey(qreal opacity = 1.0);

// The waiting placeholders in the shape of a ring card and a parameters card, side by side
// and equally tall, under a shimmer.
struct SkeletonShape {
    int ringWidth = 280;
    // The gauge's symbol, and the bars under it.
    QString symbol;
    QList<QSizeF> ringBars;
    // The two bars beside the parameters card's 40-pt tile.
    QSizeF titleBar;
    QSizeF subtitleBar;
    int lines = 8;
    // Space between the placeholder lines, each of which has 4 pt above and below.
    int lineGap = 0;
    // Whether the parameters placeholder is as tall as the row, or only as its content.
    bool paramsFillRow = true;
    QSizeF lineLabel;
    QSizeF lineValue;
    QString accessibleName;
};
QWidget* skeletonCards(const SkeletonShape& shape);

} // namespace HealthLayout
