#include "Views3/Sidebar3.h"

#include "App/SidebarSections.h"

#include "App/AppState.h"
#include "App/SpaceScanStore.h"
#include "DesignSystem3/Controls/OV3ScrollIndicator.h"
#include "DesignSystem3/Focus/OV3FocusRing.h"
#include "DesignSystem3/Motion/OV3Motion.h"
#include "DesignSystem3/Overlays/OVInstantTooltipBinding.h"
#include "DesignSystem3/Painting/OV3Blur.h"
#include "DesignSystem3/Painting/OV3ColorMix.h"
#include "DesignSystem3/Painting/OV3Overflow.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Foundation/ByteCountText.h"
#include "Models/ScanState.h"
#include "Platform/Symbols.h"
#include "Services/Core/AppLogger.h"
#include "Services/SmartCare/SmartCareOrchestrator.h"
#include "Views3/ShellRules.h"

#include <QCursor>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtMath>

namespace
{

constexpr int kExpandedWidth = 250;
constexpr int kCollapsedWidth = 64;
const QColor kHoverFill(120, 120, 128, int(0.06 * 255));
const QColor kTrack(120, 120, 128, int(0.18 * 255));
const QColor kPanelShadow(0, 0, 0, int(0.45 * 255));

} // namespace

// The divider between the sections; clear when collapsed, keeping its space.
class SidebarSeparator3 : public QWidget
{
public:
    explicit SidebarSeparator3(QWidget* parent)
        : QWidget(parent)
    {
        setFixedHeight(13);
        setObjectName(QStringLiteral("sidebar-separator"));
    }

    void setCollapsed(bool collapsed)
    {
        collapsed_ = collapsed;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (collapsed_)
            return;
        QPainter painter(this);
        painter.fillRect(QRectF(10, 6, width() - 20, 1), OV3::Palette::lineGlass());
    }

private:
    bool collapsed_ = false;
};

// An arrow over a fade at one end of the scrolling entries, shown while entries lie beyond
// that end; a click scrolls a page towards them. Expanded, the fade runs into the panel's
// colour, so the entry cut by the edge reads as going on below it; collapsed there is no
// panel to fade into and the arrow sits on a small glass capsule.
class SidebarScrollHint3 : public QWidget
{
public:
    static constexpr int height = 26;

    SidebarScrollHint3(bool below, QScrollBar* bar, QWidget* parent)
        : QWidget(parent)
        , below_(below)
        , bar_(bar)
    {
        setObjectName(
            below ? QStringLiteral("sidebar-more-below") : QStringLiteral("sidebar-more-above"));
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(below ? QStringLiteral("Więcej modułów niżej")
                                : QStringLiteral("Więcej modułów wyżej"));
        setFixedHeight(height);
        hide();
    }

    void setCollapsed(bool collapsed)
    {
        collapsed_ = collapsed;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area(rect());
        if (!collapsed_) {
            QLinearGradient fade(0, below_ ? 0 : area.height(), 0, below_ ? area.height() : 0);
            QColor clear = OV3::Palette::sidebarBg();
            clear.setAlphaF(0);
            fade.setColorAt(0, clear);
            fade.setColorAt(0.6, OV3::Palette::sidebarBg());
            fade.setColorAt(1, OV3::Palette::sidebarBg());
            painter.fillRect(area, fade);
        }
        const QRectF arrow(
            area.center().x() - 14, below_ ? area.bottom() - 18 : area.top() + 2, 28, 16);
        painter.fillPath(OV3Shapes::capsule(arrow), OV3::Palette::glassStrong());
        Platform::Symbols::draw(painter,
            below_ ? QStringLiteral("chevron.down") : QStringLiteral("chevron.up"), arrow, 11,
            QFont::DemiBold, OV3::Palette::ink());
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
            return;
        bar_->setValue(bar_->value() + (below_ ? bar_->pageStep() : -bar_->pageStep()));
    }

private:
    bool below_;
    bool collapsed_ = false;
    QScrollBar* bar_;
};

QList<OV3SidebarItem> Sidebar3::homeEntry()
{
    return { { OV3Screen::welcome } };
}

QList<OV3SidebarItem> Sidebar3::toolEntries()
{
    return { { OV3Screen::junk }, { OV3Screen::dup }, { OV3Screen::large }, { OV3Screen::privacy },
        { OV3Screen::autoStart }, { OV3Screen::uninstaller }, { OV3Screen::shredder },
        { OV3Screen::maintenance }, { OV3Screen::ochrona } };
}

OV3SidebarItem Sidebar3::settingsEntry()
{
    return { OV3Screen::settings };
}

Sidebar3::Sidebar3(
    AppState& app, SmartCareOrchestrator& orchestrator, AppLogger& logger, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , orchestrator_(orchestrator)
    , logger_(logger)
    , width_(kExpandedWidth)
{
    setAccessibleName(QStringLiteral("Moduły"));
    setFixedWidth(kExpandedWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(3);

    scroller_ = new QScrollArea(this);
    scroller_->setObjectName(QStringLiteral("sidebar-entries"));
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setWidgetResizable(true);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller_->viewport()->setAutoFillBackground(false);
    // Tab goes from entry to entry; the list itself draws no ring to stop at.
    scroller_->setFocusPolicy(Qt::NoFocus);
    scroller_->setStyleSheet(QStringLiteral(
        "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    // In the column's right margin, clear of the entries in both modes, and only while the
    // entries do not fit.
    scrollIndicator_ = new OV3ScrollIndicator(scroller_, 3, this);
    scrollIndicator_->setObjectName(QStringLiteral("sidebar-scroll-indicator"));
    QScrollBar* inner = scroller_->verticalScrollBar();
    connect(inner, &QScrollBar::rangeChanged, this, &Sidebar3::refreshScrollHints);
    connect(inner, &QScrollBar::valueChanged, this, &Sidebar3::refreshScrollHints);
    moreAbove_ = new SidebarScrollHint3(false, inner, this);
    moreBelow_ = new SidebarScrollHint3(true, inner, this);
    scroller_->installEventFilter(this);
    auto* entries = new QWidget;
    entries->setAutoFillBackground(false);
    auto* list = new QVBoxLayout(entries);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(3);
    const auto add = [&](const OV3SidebarItem& item, QWidget* owner, QVBoxLayout* into) {
        auto* entry = new SidebarButton3(item, logger_, owner);
        connect(entry, &SidebarButton3::activated, this,
            [this, screen = item.screen] { navigate(screen); });
        buttons_.append(entry);
        into->addWidget(entry);
    };
    const auto divide = [&] {
        separators_.append(new SidebarSeparator3(entries));
        list->addWidget(separators_.last());
    };
    for (const OV3SidebarItem& item : homeEntry())
        add(item, entries, list);
    divide();
    for (const OV3SidebarItem& item : toolEntries())
        add(item, entries, list);
    divide();
    for (const OV3SidebarItem& item : SidebarSections::analysis())
        add(item, entries, list);
    list->addStretch(1);
    scroller_->setWidget(entries);
    // The hints take a band of their own above and below the entries while they show, so the
    // chevron never lies over an entry.
    column->addWidget(moreAbove_);
    column->addWidget(scroller_, 1);
    column->addWidget(moreBelow_);

    disk_ = new SidebarDiskWidget3(app_, this);
    column->addWidget(disk_);
    add(settingsEntry(), this, column);

    const int reach = qCeil(OV3Blur::shadowReach(17));
    overflow_ = new OV3Overflow(this, QMargins(reach, reach, reach, reach + 6),
        [this](QPainter& painter, const QRectF& body) { paintPanel(painter, body); });
    connect(&width_, &OV3Transition::changed, this, [this] { setFixedWidth(currentWidth()); });
    connect(&app_, &AppState::screenChanged, this, &Sidebar3::refreshHighlight);
    connect(&app_.spaceScan().state(), &ScanState::changed, disk_, qOverload<>(&QWidget::update));
    refreshHighlight();
}

bool Sidebar3::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == scroller_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        refreshScrollHints();
    return QWidget::eventFilter(watched, event);
}

void Sidebar3::refreshScrollHints()
{
    const QScrollBar* inner = scroller_->verticalScrollBar();
    // While the entries overflow, both bands keep their room whether their chevron shows or
    // not: a band given back at the end of the list would grow the list and move its end.
    const bool overflows = inner->maximum() > inner->minimum();
    for (QWidget* hint : { moreAbove_, moreBelow_ }) {
        QSizePolicy policy = hint->sizePolicy();
        if (policy.retainSizeWhenHidden() != overflows) {
            policy.setRetainSizeWhenHidden(overflows);
            hint->setSizePolicy(policy);
        }
    }
    moreAbove_->setVisible(inner->value() > inner->minimum());
    moreBelow_->setVisible(inner->value() < inner->maximum());
    moreAbove_->raise();
    moreBelow_->raise();
}

QWidget* Sidebar3::moreAboveHint() const
{
    return moreAbove_;
}

QWidget* Sidebar3::moreBelowHint() const
{
    return moreBelow_;
}

int Sidebar3::currentWidth() const
{
    return qRound(width_.value());
}

void Sidebar3::setMotionClock(const OV3Transition::Clock& clock)
{
    width_.setClock(clock);
    for (SidebarButton3* entry : buttons_)
        entry->setMotionClock(clock);
}

SidebarButton3* Sidebar3::button(OV3Screen screen) const
{
    for (SidebarButton3* entry : buttons_) {
        if (entry->item().screen == screen)
            return entry;
    }
    return nullptr;
}

void Sidebar3::navigate(OV3Screen requested)
{
    logger_.write(QStringLiteral("INFO"), QStringLiteral("nav"),
        QStringLiteral("sidebar click: ") + OV3Screens::rawValue(requested)
            + QStringLiteral(" (obecny: ") + OV3Screens::rawValue(app_.screen3())
            + QStringLiteral(")"));
    app_.go(ShellRules::navigationTarget(requested, orchestrator_.result().isScanning));
}

void Sidebar3::refreshHighlight()
{
    const OV3Screen highlighted = ShellRules::highlightedScreen(app_.screen3());
    for (SidebarButton3* entry : buttons_)
        entry->setActive(entry->item().screen == highlighted);
}

void Sidebar3::setCollapsed(bool collapsed)
{
    collapsed_ = collapsed;
    width_.change(collapsed ? kCollapsedWidth : kExpandedWidth, OV3Motion::sidebar());
    for (SidebarButton3* entry : buttons_)
        entry->setCollapsed(collapsed);
    for (SidebarSeparator3* line : separators_)
        line->setCollapsed(collapsed);
    disk_->setCollapsed(collapsed);
    moreAbove_->setCollapsed(collapsed);
    moreBelow_->setCollapsed(collapsed);
    overflow_->update();
}

void Sidebar3::paintPanel(QPainter& painter, const QRectF& body) const
{
    if (collapsed_)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath panel = OV3Shapes::continuousRect(body, 20);
    OV3Blur::drawShadow(painter, panel, kPanelShadow, 17, QPointF(0, 6));
    painter.fillPath(panel, OV3::Palette::sidebarBg());
    painter.setPen(QPen(OV3::Palette::lineGlass(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(OV3Shapes::continuousRect(OV3Shapes::insetForStroke(body, 1), 19.5));
}

void Sidebar3::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    overflow_->paintInOwner(painter);
}

SidebarButton3::SidebarButton3(const OV3SidebarItem& item, AppLogger& logger, QWidget* parent)
    : QWidget(parent)
    , item_(item)
    , logger_(logger)
{
    setObjectName(QStringLiteral("sidebar-") + item.id());
    setFixedHeight(44);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches every entry, as it does every control; a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    tooltip_ = ovInstantTooltip(this, item.label(), item.help(), 300);
    setAccessibleName(item.label());
    // The hint is the help text alone, not the tooltip's title and message.
    setAccessibleDescription(item.help());
    connect(&hover_, &OV3Transition::changed, this, qOverload<>(&QWidget::update));
}

QSize SidebarButton3::sizeHint() const
{
    return { collapsed_ ? 44 : 230, 44 };
}

void SidebarButton3::setActive(bool active)
{
    active_ = active;
    update();
}

void SidebarButton3::setCollapsed(bool collapsed)
{
    collapsed_ = collapsed;
    update();
}

void SidebarButton3::setHovering(bool hovering)
{
    if (hovering == hovering_)
        return;
    hovering_ = hovering;
    hover_.change(hovering ? 1 : 0, OV3Motion::hover());
}

void SidebarButton3::press()
{
    // Cleared at once, although the pointer is still over the button.
    hovering_ = false;
    hover_.jumpTo(0);
    const QRect frame(mapTo(window(), QPoint(0, 0)), size());
    const QPoint pointer = QCursor::pos();
    logger_.write(QStringLiteral("INFO"), QStringLiteral("nav"),
        QStringLiteral("sidebar press: %1 frame=%2,%3 %4x%5 mouse(screen)=%6,%7 active=%8")
            .arg(item_.label())
            .arg(frame.x())
            .arg(frame.y())
            .arg(frame.width())
            .arg(frame.height())
            .arg(pointer.x())
            .arg(pointer.y())
            .arg(active_ ? QStringLiteral("true") : QStringLiteral("false")));
    Q_EMIT activated();
}

void SidebarButton3::enterEvent(QEnterEvent*)
{
    setHovering(true);
}

void SidebarButton3::leaveEvent(QEvent*)
{
    setHovering(false);
}

void SidebarButton3::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        press();
}

void SidebarButton3::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!event->isAutoRepeat())
            press();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void SidebarButton3::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void SidebarButton3::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void SidebarButton3::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body(rect());
    const qreal hover = active_ ? 1 : hoverProgress();
    if (active_) {
        painter.fillPath(OV3Shapes::continuousRect(body, 12), OV3::Palette::glassStrong());
        painter.setPen(QPen(OV3::Palette::lineGlass(), 1));
        painter.drawPath(OV3Shapes::continuousRect(OV3Shapes::insetForStroke(body, 1), 11.5));
    } else if (hover > 0) {
        QColor fill = kHoverFill;
        fill.setAlphaF(kHoverFill.alphaF() * float(hover));
        painter.fillPath(OV3Shapes::continuousRect(body, 12), fill);
    }
    if (active_ && !collapsed_)
        painter.fillPath(
            OV3Shapes::capsule(QRectF(2, (height() - 22) / 2.0, 3, 22)), OV3::Palette::link());
    // Inside the entry: the entries stand close, and the column clips what lies beyond it.
    const qreal ring = OV3FocusRing::kWidth / 2;
    OV3FocusRing::paint(painter, *this,
        OV3Shapes::continuousRect(body.adjusted(ring, ring, -ring, -ring), 12 - ring));
    const QColor ink = OV3::mix(OV3::Palette::ink2(), OV3::Palette::ink(), hover);
    const QRectF icon(collapsed_ ? (width() - 22) / 2.0 : 11, (height() - 22) / 2.0, 22, 22);
    Platform::Symbols::draw(painter, item_.systemImage(), icon, 18, QFont::Normal, ink);
    if (collapsed_)
        return;
    painter.setPen(ink);
    const qreal textLeft = icon.right() + 11;
    OV3Text::drawFittedLine(painter, QRectF(textLeft, 0, width() - 11 - textLeft, height()),
        OV3::Font2::sideItem().font, item_.label());
}

SidebarDiskWidget3::SidebarDiskWidget3(AppState& app, QWidget* parent)
    : QWidget(parent)
    , app_(app)
{
    setObjectName(QStringLiteral("sidebar-disk"));
    setCursor(Qt::PointingHandCursor);
    tooltip_ = ovInstantTooltip(this, QStringLiteral("Miejsce na dysku"),
        QStringLiteral("Kliknij, aby zobaczyć, które foldery zajmują najwięcej miejsca."), 320);
    setAccessibleDescription(QStringLiteral("Pokazuje foldery i rozmiary"));
    setFixedHeight(boxHeight() + 6);
}

namespace
{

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
    update();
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

void SidebarDiskWidget3::paintEvent(QPaintEvent*)
{
    setAccessibleName(QStringLiteral("Dysk Macintosh HD, ") + figuresText());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(2, 0, width() - 4, boxHeight());
    if (!collapsed_) {
        painter.fillPath(OV3Shapes::continuousRect(box, 12), OV3::Palette::glassSoft());
        painter.setPen(QPen(OV3::Palette::lineGlass(), 1));
        painter.drawPath(OV3Shapes::continuousRect(OV3Shapes::insetForStroke(box, 1), 11.5));
    }
    const double inset = collapsed_ ? 8 : 11;
    const double trackWidth = box.width() - 2 * inset;
    const double titleHeight = OV3Text::lineHeight(diskTitleFont());
    const double barY = collapsed_ ? 9 : 10 + titleHeight + 7;
    const QRectF track(box.left() + inset, barY, trackWidth, 6);
    painter.fillPath(OV3Shapes::capsule(track), kTrack);
    const ScanState& scan = app_.spaceScan().state();
    const double ratio = ShellRules::usageRatio(scan.diskTotal(), scan.diskFree());
    const QRectF filled(track.left(), track.top(),
        std::min(trackWidth, ShellRules::usageBarWidth(ratio, trackWidth)), 6);
    QLinearGradient gradient(filled.topLeft(), filled.topRight());
    const ShellRules::UsageBand band = ShellRules::usageBand(ratio);
    gradient.setColorAt(0, gradientStart());
    gradient.setColorAt(1,
        band == ShellRules::UsageBand::critical   ? OV3::Palette::red()
            : band == ShellRules::UsageBand::high ? OV3::Palette::amber()
                                                  : OV3::Palette::diskOk2());
    painter.fillPath(OV3Shapes::capsule(filled), gradient);
    if (collapsed_)
        return;
    painter.setPen(OV3::Palette::ink());
    OV3Text::draw(painter, QRectF(track.left(), 10, trackWidth, titleHeight),
        Qt::AlignLeft | Qt::AlignVCenter, diskTitleFont(), QStringLiteral("Macintosh HD"));
    painter.setPen(OV3::Palette::ink2());
    const QRectF figures(
        track.left(), track.bottom() + 7, trackWidth, OV3Text::lineHeight(diskFiguresFont()));
    const QString text = figuresText();
    OV3Font fitted = diskFiguresFont();
    fitted.font = OV3Text::shrunkToFit(fitted.font, text, trackWidth, 0.85);
    OV3Text::draw(painter, figures, Qt::AlignLeft | Qt::AlignVCenter, fitted, text);
}
