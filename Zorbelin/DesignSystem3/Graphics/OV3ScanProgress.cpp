/*
 * Lays out and paints a scan card as rows stacked from the top: metric chips, a header, the
 * progress bar and, when there is one, a path line. The glyph and the bar are child widgets that
 * draw themselves, while the chips and all text are painted here. Both sides take their positions
 * from rows(), which is computed afresh from the current values and width, so children and painted
 * text stay aligned. New values come in through setValues(), which stores them, passes the
 * fraction to the bar, places the children again and asks for a repaint.
 */
#include "DesignSystem3/Graphics/OV3ScanProgress.h"

#include "DesignSystem3/Graphics/OV3AnimatedScanBar.h"
#include "DesignSystem3/Graphics/OV3ScanActivityGlyph.h"
#include "DesignSystem3/Graphics/OV3ScanValues.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Platform/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace
{

constexpr qreal cardRadius = 20;
constexpr qreal glyphSide = 30;
constexpr qreal headerSpacing = 10;
constexpr qreal chipSpacing = 22;
constexpr qreal chipInnerSpacing = 7;
constexpr qreal chipSymbolPoints = 14;

OV3Font valueFont()
{
    return OV3Fonts::system(15, QFont::Bold, true);
}
OV3Font statusFont()
{
    return OV3Fonts::system(13);
}
OV3Font percentFont()
{
    return OV3Fonts::system(13, QFont::Bold, true);
}
OV3Font pathFont()
{
    return OV3Fonts::monospaced(11);
}

// An empty string counts as no path, just like nullopt, so neither reserves a line.
bool hasPath(const std::optional<QString>& path)
{
    return path && !path->isEmpty();
}

} // namespace

OV3ScanProgress::OV3ScanProgress(QList<OV3ScanMetric> metrics, std::optional<double> fraction,
    const QString& status, std::optional<QString> currentPath, const QColor& accent,
    const QString& symbol, QWidget* parent)
    : OV3GlassCard(cardRadius, std::nullopt, parent)
    , metrics_(std::move(metrics))
    , fraction_(fraction)
    , status_(status)
    , currentPath_(std::move(currentPath))
    , accent_(accent)
    , glyph_(new OV3ScanActivityGlyph(accent, symbol, glyphSide, this))
    , bar_(new OV3AnimatedScanBar(fraction, accent, this))
{
    // The height is fixed to sizeHint(), so a change of rows must be announced with
    // updateGeometry().
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    placeChildren();
}

void OV3ScanProgress::setValues(QList<OV3ScanMetric> metrics, std::optional<double> fraction,
    const QString& status, std::optional<QString> currentPath)
{
    // Both comparisons need the old members, so they come before the moves below. Only the
    // presence of a path or of chips alters the height; new text in an existing row does not.
    const bool pathChanged = hasPath(currentPath) != hasPath(currentPath_);
    const bool metricsChanged = metrics.isEmpty() != metrics_.isEmpty();
    metrics_ = std::move(metrics);
    fraction_ = fraction;
    status_ = status;
    currentPath_ = std::move(currentPath);
    bar_->setFraction(fraction_);
    if (pathChanged || metricsChanged)
        updateGeometry();
    // When the chip row appears or goes, the bar and glyph shift even if the card keeps its size
    // and gets no resize event.
    placeChildren();
    update();
}

void OV3ScanProgress::setClock(OV3Transition::Clock clock)
{
    // The glyph takes a copy first, because the clock is moved from on the next line.
    glyph_->setClock(clock);
    bar_->setClock(std::move(clock));
}

QString OV3ScanProgress::percentText() const
{
    return fraction_ ? OV3ScanValues::percentLabel(*fraction_) : QString();
}

bool OV3ScanProgress::showsPath() const
{
    return hasPath(currentPath_);
}

QString OV3ScanProgress::shownPath() const
{
    if (!showsPath())
        return {};
    // Elided against the present width, so the result changes as the card is resized.
    return QFontMetricsF(pathFont().font)
        .elidedText(*currentPath_, Qt::ElideMiddle, rows(width()).path.width());
}

qreal OV3ScanProgress::metricRowHeight() const
{
    if (metrics_.isEmpty())
        return 0;
    // The taller of symbol and text, so that either can be centred in the row.
    return std::max(
        Platform::Symbols::size(chipSymbolPoints).height(), OV3Text::lineHeight(valueFont()));
}

// Stacks the rows downwards; only their widths depend on the argument. Without chips the first row
// has no height but its spacing remains, so the header starts at 18 + 0 + 14 = 32. Without a path,
// r.path stays a null rectangle.
OV3ScanProgress::Rows OV3ScanProgress::rows(qreal width) const
{
    const qreal inner = std::max<qreal>(0, width - 2 * padding);
    Rows r;
    qreal y = padding;
    r.metrics = QRectF(padding, y, inner, metricRowHeight());
    y += r.metrics.height() + spacing;
    r.header = QRectF(padding, y, inner, glyphSide);
    y += glyphSide + spacing;
    r.bar = QRectF(padding, y, inner, OV3AnimatedScanBar::barHeight);
    y += r.bar.height();
    if (showsPath()) {
        y += spacing;
        r.path = QRectF(padding, y, inner, OV3Text::lineHeight(pathFont()));
    }
    return r;
}

QSize OV3ScanProgress::sizeHint() const
{
    const Rows r = rows(520);
    // The null path rectangle would give a bottom of 0, hence the bar's bottom in that case.
    const qreal bottom = (showsPath() ? r.path.bottom() : r.bar.bottom()) + padding;
    return { 520, int(std::ceil(bottom)) };
}

QSize OV3ScanProgress::minimumSizeHint() const
{
    // Room for the glyph between the paddings: 2 * 18 + 30 = 66.
    return { 2 * padding + int(glyphSide), sizeHint().height() };
}

void OV3ScanProgress::placeChildren()
{
    const Rows r = rows(width());
    glyph_->move(r.header.topLeft().toPoint());
    bar_->setGeometry(r.bar.toRect());
}

void OV3ScanProgress::resizeEvent(QResizeEvent* event)
{
    OV3GlassCard::resizeEvent(event);
    placeChildren();
}

void OV3ScanProgress::paintEvent(QPaintEvent* event)
{
    // The base class paints first, so the card's own content lands on top of it.
    OV3GlassCard::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Rows r = rows(width());

    // Chips from the leading edge, each a tinted symbol and its value.
    qreal x = r.metrics.left();
    for (const OV3ScanMetric& metric : std::as_const(metrics_)) {
        const QSizeF symbol = Platform::Symbols::size(chipSymbolPoints);
        Platform::Symbols::draw(painter, metric.icon,
            QRectF(QPointF(x, r.metrics.center().y() - symbol.height() / 2), symbol),
            chipSymbolPoints, QFont::DemiBold, metric.tint);
        x += symbol.width() + chipInnerSpacing;
        const QSizeF value = OV3Text::size(valueFont(), metric.value);
        painter.setPen(OV3::Palette::ink());
        OV3Text::draw(painter, QRectF(x, r.metrics.top(), value.width(), r.metrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter, valueFont(), metric.value);
        x += value.width() + chipSpacing;
    }

    // Status beside the glyph; the percentage, when known, at the trailing edge.
    const QString percent = percentText();
    const qreal percentWidth
        = percent.isEmpty() ? 0 : OV3Text::size(percentFont(), percent).width();
    const qreal statusLeft = r.header.left() + glyphSide + headerSpacing;
    // The status gives up the percentage's width plus a gap. On a card 520 wide with a percentage
    // 40 wide, it runs from 18 + 30 + 10 = 58 to 502 - 50 = 452.
    const qreal statusRight
        = r.header.right() - (percent.isEmpty() ? 0 : percentWidth + headerSpacing);
    // On a narrow card the right end can fall left of the start; the width then becomes 0 instead
    // of negative.
    const QRectF statusRect(
        statusLeft, r.header.top(), std::max<qreal>(0, statusRight - statusLeft), glyphSide);
    painter.setPen(OV3::Palette::ink2());
    OV3Text::draw(painter, statusRect, Qt::AlignLeft | Qt::AlignVCenter, statusFont(),
        QFontMetricsF(statusFont().font).elidedText(status_, Qt::ElideRight, statusRect.width()));
    if (!percent.isEmpty()) {
        painter.setPen(OV3::Palette::ink());
        OV3Text::draw(painter, r.header, Qt::AlignRight | Qt::AlignVCenter, percentFont(), percent);
    }

    if (showsPath()) {
        painter.setPen(OV3::Palette::ink3());
        OV3Text::draw(painter, r.path, Qt::AlignLeft | Qt::AlignVCenter, pathFont(), shownPath());
    }
}
