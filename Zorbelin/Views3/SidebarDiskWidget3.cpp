/*
 * Shows how full the disk is as a coloured bar, expanded with a title and a line of figures, and
 * opens the space screen on a click or a press key. The readings are taken afresh from the scan
 * state in app_; the widget itself keeps shown_, a summary of what it last showed. showFigures
 * compares a new summary with it and asks for a repaint of the parts that differ, and paintEvent
 * skips text outside that area. A change of size or mode must renew shown_ too, or the next
 * comparison would be with a bar of another width.
 */
#include "Views3/SidebarDiskWidget3.h"

#include "App/AppState.h"
#include "App/SpaceScanStore.h"
#include "DesignSystem3/Focus/OV3FocusRing.h"
#include "DesignSystem3/Focus/OV3PressKey.h"
#include "DesignSystem3/Overlays/OVInstantTooltipBinding.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Foundation/ByteCountText.h"
#include "Models/ScanState.h"
#include "Views3/ShellRules.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{

const QColor kTrack(120, 120, 128, int(0.18 * 255));

} // namespace

SidebarDiskWidget3::SidebarDiskWidget3(AppState& app, QWidget* parent)
    : QWidget(parent)
    , app_(app)
{
    setObjectName(QStringLiteral("sidebar-disk"));
    setCursor(Qt::PointingHandCursor);
    // It opens the space screen on a click, and from the keyboard as well.
    setFocusPolicy(Qt::TabFocus);
    tooltip_ = ovInstantTooltip(this, QStringLiteral("Miejsce na dysku"),
        QStringLiteral("Kliknij, aby zobaczyć, które foldery zajmują najwięcej miejsca."), 320);
    setAccessibleDescription(QStringLiteral("Pokazuje foldery i rozmiary"));
    setFixedHeight(boxHeight() + 6);
    showFigures();
}

namespace
{

// Built on the first call and shared afterwards, so no font is made during static initialisation,
// before the application object exists.
const OV3Font& diskTitleFont()
{
    static const OV3Font font = OV3Fonts::system(12.5, QFont::Bold);
    return font;
}

const OV3Font& diskFiguresFont()
{
    static const OV3Font font = OV3Fonts::system(13, QFont::Normal, true);
    return font;
}

} // namespace

// The box without the 6 points below it: the insets, and expanded the title, the bar and
// the figures 7 points apart.
int SidebarDiskWidget3::boxHeight() const
{
    if (collapsed_)
        return 9 + 6 + 9;
    // Rounded up because a widget's height is whole: line heights of 15.5 and 16.2 would add up to
    // 71.7 and give 72.
    return qCeil(10 + OV3Text::lineHeight(diskTitleFont()) + 7 + 6 + 7
        + OV3Text::lineHeight(diskFiguresFont()) + 10);
}

QSize SidebarDiskWidget3::sizeHint() const
{
    return { 230, boxHeight() + 6 };
}

void SidebarDiskWidget3::setCollapsed(bool collapsed)
{
    collapsed_ = collapsed;
    setFixedHeight(boxHeight() + 6);
    // Taken after collapsed_ has changed, since the bar's filled width depends on it through
    // trackWidth.
    shown_ = shown();
    update();
}

double SidebarDiskWidget3::trackWidth() const
{
    // The box stands 2 points in from either side and the bar 8 or 11 more: a width of 230 gives
    // 204 expanded, a width of 44 gives 24 collapsed.
    return width() - 4 - 2 * (collapsed_ ? 8 : 11);
}

SidebarDiskWidget3::Shown SidebarDiskWidget3::shown() const
{
    const ScanState& scan = app_.spaceScan().state();
    const double ratio = ShellRules::usageRatio(scan.diskTotal(), scan.diskFree());
    const double filled = std::min(trackWidth(), ShellRules::usageBarWidth(ratio, trackWidth()));
    // In whole device pixels, so that a change too small to see counts as none: 100.2 and 100.4
    // points both give 100 at a pixel ratio of 1, but 200 and 201 at a ratio of 2.
    return { figuresText(), std::llround(filled * devicePixelRatioF()),
        int(ShellRules::usageBand(ratio)) };
}

void SidebarDiskWidget3::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Drawn whole at the new size anyway.
    shown_ = shown();
}

QRectF SidebarDiskWidget3::trackRect() const
{
    const double inset = collapsed_ ? 8 : 11;
    const double barY = collapsed_ ? 9 : 10 + OV3Text::lineHeight(diskTitleFont()) + 7;
    return { 2 + inset, barY, trackWidth(), 6 };
}

QRectF SidebarDiskWidget3::figuresRect() const
{
    const QRectF track = trackRect();
    return { track.left(), track.bottom() + 7, track.width(),
        OV3Text::lineHeight(diskFiguresFont()) };
}

void SidebarDiskWidget3::showFigures()
{
    const Shown now = shown();
    if (now == shown_)
        return;
    const std::optional<Shown> before = std::exchange(shown_, now);
    setAccessibleName(QStringLiteral("Dysk Macintosh HD, ") + std::get<QString>(now));
    if (!before) {
        update();
        return;
    }
    // Only the line or the bar that changed; the box and the title stay as drawn.
    QRectF changed;
    // Collapsed, no text is drawn, so new figures alone change just the accessible name; the
    // rectangle stays empty and update repaints nothing.
    if (std::get<QString>(*before) != std::get<QString>(now) && !collapsed_)
        changed |= figuresRect().adjusted(-2, -1, 2, 1);
    if (std::get<1>(*before) != std::get<1>(now) || std::get<2>(*before) != std::get<2>(now))
        changed |= trackRect().adjusted(-1, -1, 1, 1);
    update(changed.toAlignedRect());
}

QString SidebarDiskWidget3::figuresText() const
{
    const ScanState& scan = app_.spaceScan().state();
    const auto [freeText, totalText] = OV3::Format::fileSizes(scan.diskFree(), scan.diskTotal());
    return freeText + QStringLiteral(" wolne z ") + totalText;
}

QColor SidebarDiskWidget3::gradientStart() const
{
    const ScanState& scan = app_.spaceScan().state();
    // These are the left ends of the gradient. paintEvent picks the right ends by the same band:
    // amber to red, yellow to amber, diskOk1 to diskOk2, so a new band needs a colour in both
    // places.
    switch (ShellRules::usageBand(ShellRules::usageRatio(scan.diskTotal(), scan.diskFree()))) {
    case ShellRules::UsageBand::critical:
        return OV3::Palette::amber();
    case ShellRules::UsageBand::high:
        return OV3::Palette::yellow();
    case ShellRules::UsageBand::ok:
        break;
    }
    return OV3::Palette::diskOk1();
}

void SidebarDiskWidget3::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        app_.go(OV3Screen::space);
}

void SidebarDiskWidget3::keyPressEvent(QKeyEvent* event)
{
    if (OV3::isPressKey(*event)) {
        event->accept();
        app_.go(OV3Screen::space);
        return;
    }
    QWidget::keyPressEvent(event);
}

void SidebarDiskWidget3::paintEvent(QPaintEvent* event)
{
    // A new figure draws again only its own line: the title's text is not set for it. A line
    // is drawn when what changed reaches within two pixels of it, its antialiased edge.
    const auto touched = [dirty = event->rect()](const QRectF& line) {
        // Both texts stand 7 points from the bar. A repaint of the bar reaches about 1 point past
        // it and this margin adds 2, so a change of the bar alone sets neither text again.
        return dirty.intersects(line.toAlignedRect().adjusted(-2, -2, 2, 2));
    };
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(2, 0, width() - 4, boxHeight());
    // The shapes are drawn without that check; the painter clips them to the area being repainted.
    if (!collapsed_) {
        painter.fillPath(OV3Shapes::continuousRect(box, 12), OV3::Palette::glassSoft());
        painter.setPen(QPen(OV3::Palette::lineGlass(), 1));
        painter.drawPath(OV3Shapes::continuousRect(OV3Shapes::insetForStroke(box, 1), 11.5));
    }
    const QRectF track = trackRect();
    const double trackWidth = track.width();
    const double titleHeight = OV3Text::lineHeight(diskTitleFont());
    painter.fillPath(OV3Shapes::capsule(track), kTrack);
    const ScanState& scan = app_.spaceScan().state();
    const double ratio = ShellRules::usageRatio(scan.diskTotal(), scan.diskFree());
    const QRectF filled(track.left(), track.top(),
        std::min(trackWidth, ShellRules::usageBarWidth(ratio, trackWidth)), 6);
    // Spans the filled part, not the track, so the end colour shows at the bar's tip however short
    // it is.
    QLinearGradient gradient(filled.topLeft(), filled.topRight());
    const ShellRules::UsageBand band = ShellRules::usageBand(ratio);
    gradient.setColorAt(0, gradientStart());
    gradient.setColorAt(1,
        band == ShellRules::UsageBand::critical   ? OV3::Palette::red()
            : band == ShellRules::UsageBand::high ? OV3::Palette::amber()
                                                  : OV3::Palette::diskOk2());
    painter.fillPath(OV3Shapes::capsule(filled), gradient);
    OV3FocusRing::paintInside(painter, *this, box, 12);
    if (collapsed_)
        return;
    const QRectF title(track.left(), 10, trackWidth, titleHeight);
    if (touched(title)) {
        painter.setPen(OV3::Palette::ink());
        OV3Text::draw(painter, title, Qt::AlignLeft | Qt::AlignVCenter, diskTitleFont(),
            QStringLiteral("Macintosh HD"));
    }
    const QRectF figures = figuresRect();
    if (!touched(figures))
        return;
    painter.setPen(OV3::Palette::ink2());
    const QString text = figuresText();
    OV3Font fitted = diskFiguresFont();
    // Shrinks a copy, since diskFiguresFont hands out a shared object. figuresRect keeps the
    // height of the unshrunk font, so the layout does not depend on how long the text is.
    fitted.font = OV3Text::shrunkToFit(fitted.font, text, trackWidth, 0.85);
    OV3Text::draw(painter, figures, Qt::AlignLeft | Qt::AlignVCenter, fitted, text);
}
