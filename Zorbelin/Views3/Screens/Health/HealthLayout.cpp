/*
 * Supplies the building blocks shared by the health cards: layouts without margins, a text helper,
 * a grey, and the skeleton shown while data loads. skeletonCards puts a ring card and a parameters
 * card side by side from the sizes in a SkeletonShape and wraps both in one shimmer. Nothing is
 * stored here; the widgets belong to the parents and layouts they are given to.
 */
#include "Views3/Screens/Health/HealthLayout.h"

#include "DesignSystem3/Measures/OV3DiskGauge.h"
#include "DesignSystem3/Surfaces/OV3GlassCard.h"
#include "DesignSystem3/Surfaces/OV3ShimmerSkeleton.h"
#include "DesignSystem3/Surfaces/OV3SkeletonBlock.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace HealthLayout
{

// The layout installs itself on the holder, so the holder must not have a layout yet; Qt refuses a
// second one.
QHBoxLayout* bareRow(QWidget* holder, int spacing)
{
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    return row;
}

QVBoxLayout* bareColumn(QWidget* holder, int spacing)
{
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

OV3TextBlock* text(const QString& value, const OV3Font& font, const QColor& color, QWidget* parent)
{
    return new OV3TextBlock(value, font, color, parent);
}

QColor neutralGrey(qreal opacity)
{
    return OV3::rgb(120, 120, 128, opacity);
}

// The gauge is a real one at fraction 0 with fixed captions, so it takes the same room as the
// later ring. The other parts are plain blocks sized by the shape.
QWidget* skeletonCards(const SkeletonShape& shape)
{
    auto* cards = new QWidget();
    auto* row = bareRow(cards, 16);

    auto* ringContent = new QWidget();
    auto* ringColumn = bareColumn(ringContent, 12);
    ringColumn->addWidget(new OV3DiskGauge(0, neutralGrey(0.25), QStringLiteral("sprawdzam…"),
                              QStringLiteral("…"), shape.symbol, ringContent),
        0, Qt::AlignHCenter);
    for (const QSizeF& bar : shape.ringBars)
        ringColumn->addWidget(
            new OV3SkeletonBlock(bar.width(), bar.height(), 8, ringContent), 0, Qt::AlignHCenter);
    ringColumn->addStretch(1);
    OV3GlassCard* ring = ov3Glass(ringContent, cardRadius, 16);
    ring->setFixedWidth(shape.ringWidth);
    row->addWidget(ring);

    auto* paramsContent = new QWidget();
    auto* paramsColumn = bareColumn(paramsContent, 0);
    auto* header = new QWidget(paramsContent);
    auto* headerRow = bareRow(header, 10);
    headerRow->addWidget(new OV3SkeletonBlock(40, 40, 12, header));
    auto* bars = new QWidget(header);
    auto* barsColumn = bareColumn(bars, 6);
    barsColumn->addWidget(
        new OV3SkeletonBlock(shape.titleBar.width(), shape.titleBar.height(), 8, bars));
    barsColumn->addWidget(
        new OV3SkeletonBlock(shape.subtitleBar.width(), shape.subtitleBar.height(), 8, bars));
    headerRow->addWidget(bars, 0, Qt::AlignVCenter);
    headerRow->addStretch(1);
    paramsColumn->addWidget(header);
    for (int i = 0; i < shape.lines; ++i) {
        // The first line stands 12 below the header, the others lineGap apart. With blocks 12 high
        // and margins of 4, a line takes 20, so eight lines without a gap need 12 + 8 × 20 = 172.
        paramsColumn->addSpacing(i == 0 ? 12 : shape.lineGap);
        auto* line = new QWidget(paramsContent);
        auto* lineRow = bareRow(line, 12);
        lineRow->setContentsMargins(0, 4, 0, 4);
        lineRow->addWidget(
            new OV3SkeletonBlock(shape.lineLabel.width(), shape.lineLabel.height(), 8, line));
        lineRow->addStretch(1);
        lineRow->addWidget(
            new OV3SkeletonBlock(shape.lineValue.width(), shape.lineValue.height(), 8, line));
        paramsColumn->addWidget(line);
    }
    paramsColumn->addStretch(1);
    // An empty alignment lets the card fill the row's height; AlignTop holds it to the height of
    // its content.
    row->addWidget(ov3Glass(paramsContent, cardRadius, 18), 1,
        shape.paramsFillRow ? Qt::Alignment() : Qt::AlignTop);

    auto* shimmer = new OV3ShimmerSkeleton(cards);
    // The blocks carry no text, so the name on the shimmer tells a screen reader what is being
    // waited for.
    shimmer->setAccessibleName(shape.accessibleName);
    return shimmer;
}

} // namespace HealthLayout
