/*
 * Lays out and paints one row of the folder list and words it for assistive technology. Positions
 * are worked out from the trailing edge inwards: chevron, reveal button, share bar and sizes take
 * their places first, and the title and subtitle get what remains after the icon. layout()
 * measures with the same fonts that paint() draws with, so the two must go on sharing the font
 * functions. A row without a node is handled as a file of size 0.
 */
#include "Views3/Screens/Space/SpaceFolderRow.h"

#include "DesignSystem3/Graphics/OV3Icon3D.h"
#include "DesignSystem3/Painting/OV3DisplayName.h"
#include "DesignSystem3/Painting/OV3Fraction.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "DesignSystem3/Theme/OV3Styles.h"
#include "Foundation/ByteCountText.h"
#include "Foundation/OV3Format.h"
#include "Models/FileNode.h"
#include "Platform/Symbols.h"
#include "Views3/Screens/Space/SpaceScreenStyle.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace
{

constexpr qreal kPadX = 18;
constexpr qreal kRowSpacing = 16;
constexpr qreal kIcon = 44;
constexpr qreal kChevron = 13;

} // namespace

// At least 6 wide, so that a tiny share stays visible: 2% of a bar 100 wide would be 2 and becomes
// 6, and a share of 0 shows 6 as well.
qreal SpaceFolderRow::barFill(double fraction, qreal width)
{
    return std::max<qreal>(width * ov3ClampFraction(fraction), 6);
}

namespace
{

OV3Font rowSizeFont()
{
    return OV3Fonts::system(16, QFont::Bold, true);
}

OV3Font rowPercentFont()
{
    return OV3Fonts::system(12.5, QFont::Normal, true);
}

OV3Font rowTitleFont()
{
    return OV3Fonts::system(16, QFont::Bold);
}

OV3Font rowSubtitleFont()
{
    return OV3Fonts::system(13);
}

} // namespace

// Lets the bar give way to long texts: it shrinks by what they lack, down to narrowestBar, and
// beyond that the texts are shortened when painted.
SpaceFolderRow::Layout SpaceFolderRow::layout(const QRectF& row) const
{
    const qreal midY = row.center().y();
    const QRectF reveal = revealRect(row);
    const QString size = OV3::Format::fileSizeFixed(node ? node->sizeBytes() : 0);
    // Both lines of the sizes column are right-aligned in one box, so the wider one sets its
    // width.
    const qreal sizesWidth = std::max(OV3Text::size(rowSizeFont(), size).width(),
        OV3Text::size(rowPercentFont(), OV3::Format::percent(fraction)).width());
    const qreal textLeft = row.left() + kPadX + kIcon + kRowSpacing;
    // The width left for the texts if the bar kept its full length; negative in a very narrow row.
    const qreal roomBesideWholeBar = reveal.left() - kRowSpacing - barWidth - kRowSpacing
        - sizesWidth - kRowSpacing - textLeft;
    const qreal wanted = std::max(QFontMetricsF(rowTitleFont().font).horizontalAdvance(title),
        QFontMetricsF(rowSubtitleFont().font).horizontalAdvance(subtitle));
    // Texts that want 40 more than the room take 40 off the bar. If there is room to spare, the
    // difference is negative and the clamp holds the bar at barWidth.
    const qreal bar = std::clamp(barWidth - (wanted - roomBesideWholeBar), narrowestBar, barWidth);
    Layout layout;
    layout.bar = QRectF(reveal.left() - kRowSpacing - bar, midY - barHeight / 2, bar, barHeight);
    const qreal sizesRight = layout.bar.left() - kRowSpacing;
    layout.sizes = QRectF(sizesRight - sizesWidth, row.top(), sizesWidth, row.height());
    // In a row too narrow for its fixed parts the width would be negative, so it stops at 0.
    const qreal textWidth = std::max<qreal>(0, layout.sizes.left() - kRowSpacing - textLeft);
    layout.texts = QRectF(textLeft, row.top(), textWidth, row.height());
    return layout;
}

// Depends on the row's box alone, so the list can test clicks and tooltips without building a row.
// The place right of it is what the chevron takes in paint().
QRectF SpaceFolderRow::revealRect(const QRectF& row)
{
    const qreal chevron = Platform::Symbols::size(kChevron).width();
    const qreal right = row.right() - kPadX - chevron - kRowSpacing;
    return { right - revealSide, row.center().y() - revealSide / 2, revealSide, revealSide };
}

QString SpaceFolderRow::accessibleLabel() const
{
    return title + QStringLiteral(", ") + OV3::Format::fileSizeFixed(node ? node->sizeBytes() : 0);
}

// The same node test as in paint(), so the spoken hint agrees with the icon and chevron shown.
QString SpaceFolderRow::accessibleHint() const
{
    return node && node->isDirectory() ? QStringLiteral("Otwiera folder")
                                       : QStringLiteral("Pokazuje plik w Finderze");
}

void SpaceFolderRow::paint(QPainter& painter, const QRectF& row, bool hovering) const
{
    const bool folder = node && node->isDirectory();
    if (hovering)
        painter.fillRect(row, SpaceScreenStyle::neutralGrey(0.06));

    const qreal midY = row.center().y();
    const QRectF icon(row.left() + kPadX, midY - kIcon / 2, kIcon, kIcon);
    OV3Icon3D::paint(painter, icon, folder ? OV3::IconStyle::cyan : OV3::IconStyle::grey,
        folder ? QStringLiteral("folder.fill") : QStringLiteral("doc.fill"));

    // From the trailing edge: chevron, reveal button, share bar, sizes.
    const qreal chevronSide = Platform::Symbols::size(kChevron).width();
    const QRectF chevron(
        row.right() - kPadX - chevronSide, midY - chevronSide / 2, chevronSide, chevronSide);
    Platform::Symbols::draw(painter,
        folder ? QStringLiteral("chevron.right") : QStringLiteral("arrow.up.forward.square"),
        chevron, kChevron, QFont::DemiBold, OV3::Palette::ink3());

    // The button's place is kept free even when it is not drawn, so nothing in the row shifts as
    // the pointer comes and goes.
    const QRectF reveal = revealRect(row);
    if (hovering) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(OV3::Palette::glassStrong());
        painter.drawEllipse(reveal);
        Platform::Symbols::draw(painter, QStringLiteral("magnifyingglass"), reveal, 13,
            QFont::DemiBold, OV3::Palette::ink());
    }

    const Layout placed = layout(row);
    const QRectF& bar = placed.bar;
    painter.setPen(Qt::NoPen);
    // The full-length track goes first, and the filled part is painted over its left end.
    painter.setBrush(SpaceScreenStyle::neutralGrey(0.16));
    painter.drawPath(OV3Shapes::capsule(bar));
    const QRectF fill(bar.left(), bar.top(), barFill(fraction, bar.width()), barHeight);
    // The gradient spans the filled part, not the whole track, so even a short fill runs from cyan
    // to blue.
    QLinearGradient gradient(fill.topLeft(), fill.topRight());
    gradient.setColorAt(0, OV3::Palette::cyan());
    gradient.setColorAt(1, OV3::Palette::blue());
    painter.setBrush(gradient);
    painter.drawPath(OV3Shapes::capsule(fill));

    const OV3Font sizeFont = rowSizeFont();
    const OV3Font percentFont = rowPercentFont();
    const QString size = OV3::Format::fileSizeFixed(node ? node->sizeBytes() : 0);
    const QString percent = OV3::Format::percent(fraction);
    const qreal sizesWidth = placed.sizes.width();
    const qreal sizeLine = OV3Text::lineHeight(sizeFont);
    const qreal percentLine = OV3Text::lineHeight(percentFont);
    // The two lines and the gap of 3 are centred as one block: lines of 20 and 16 make 39, so the
    // block starts 19.5 above the middle.
    const qreal sizesTop = midY - (sizeLine + 3 + percentLine) / 2;
    const qreal sizesRight = placed.sizes.right();
    painter.setPen(OV3::Palette::ink());
    OV3Text::draw(painter, QRectF(sizesRight - sizesWidth, sizesTop, sizesWidth, sizeLine),
        Qt::AlignRight | Qt::AlignVCenter, sizeFont, size);
    painter.setPen(OV3::Palette::ink2());
    OV3Text::draw(painter,
        QRectF(sizesRight - sizesWidth, sizesTop + sizeLine + 3, sizesWidth, percentLine),
        Qt::AlignRight | Qt::AlignVCenter, percentFont, percent);

    const OV3Font titleFont = rowTitleFont();
    const OV3Font subtitleFont = rowSubtitleFont();
    const qreal textLeft = placed.texts.left();
    const qreal textWidth = placed.texts.width();
    const qreal titleLine = OV3Text::lineHeight(titleFont);
    const qreal subtitleLine = OV3Text::lineHeight(subtitleFont);
    // Centred in the same way as the sizes but with its own line heights, so the two columns need
    // not share baselines.
    const qreal textTop = midY - (titleLine + 3 + subtitleLine) / 2;
    const QFontMetricsF titleMetrics(titleFont.font);
    const QFontMetricsF subtitleMetrics(subtitleFont.font);
    painter.setPen(OV3::Palette::ink());
    OV3Text::draw(painter, QRectF(textLeft, textTop, textWidth, titleLine),
        Qt::AlignLeft | Qt::AlignVCenter, titleFont,
        OV3DisplayName::fitted(title, titleMetrics, textWidth));
    painter.setPen(OV3::Palette::ink2());
    // The subtitle loses its end when it is too long, while the title above is shortened by
    // OV3DisplayName to the same width.
    OV3Text::draw(painter, QRectF(textLeft, textTop + titleLine + 3, textWidth, subtitleLine),
        Qt::AlignLeft | Qt::AlignVCenter, subtitleFont,
        subtitleMetrics.elidedText(subtitle, Qt::ElideRight, textWidth));
}
