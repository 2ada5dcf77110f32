/*
 * Builds a collapsible navigation column: a scrolling list of entries, with a disk widget and the
 * settings entry fixed below it, over a painted panel. A click goes through navigate to the app
 * state, and its screenChanged signal leads back to refreshHighlight, so the mark follows the
 * screen shown rather than the click. The scroll bar's range and position decide which of the two
 * hints shows. setCollapsed hands one flag to the children and starts a width transition, whose
 * changes set the widget's fixed width step by step.
 */
#include "Views3/Sidebar3.h"

#include "App/AppState.h"
#include "App/SpaceScanStore.h"
#include "DesignSystem3/Controls/OV3ScrollIndicator.h"
#include "DesignSystem3/Motion/OV3Motion.h"
#include "DesignSystem3/Painting/OV3Blur.h"
#include "DesignSystem3/Painting/OV3Overflow.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Models/ScanState.h"
#include "Services/Core/AppLogger.h"
#include "Services/SmartCare/SmartCareOrchestrator.h"
#include "Views3/Screens/ScreenCatalog.h"
#include "Views3/ShellRules.h"
#include "Views3/SidebarEntryScroller3.h"
#include "Views3/SidebarScrollHint3.h"
#include "Views3/SidebarSeparator3.h"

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
// The conversion cuts the fraction off: 0.45 * 255 is 114.75, which gives an alpha of 114.
const QColor kPanelShadow(0, 0, 0, int(0.45 * 255));

} // namespace

QList<OV3SidebarItem> Sidebar3::homeEntry()
{
    return ScreenCatalog::sidebarSection(OV3SidebarSection::home);
}

QList<OV3SidebarItem> Sidebar3::toolEntries()
{
    return ScreenCatalog::sidebarSection(OV3SidebarSection::tools);
}

OV3SidebarItem Sidebar3::settingsEntry()
{
    // value(0) gives a default-built item if the section is empty, where indexing would go out of
    // range.
    return ScreenCatalog::sidebarSection(OV3SidebarSection::settings).value(0);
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

    auto* scroller = new SidebarEntryScroller3(this);
    scroller_ = scroller;
    scroller_->setObjectName(QStringLiteral("sidebar-entries"));
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setWidgetResizable(true);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller_->viewport()->setAutoFillBackground(false);
    // Tab goes from entry to entry; the list itself draws no ring to stop at.
    scroller_->setFocusPolicy(Qt::NoFocus);
    // The selector reaches the viewport and the entries widget as well as the area, so the panel
    // painted by the sidebar shows through.
    scroller_->setStyleSheet(QStringLiteral(
        "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    // In the column's right margin, clear of the entries in both modes, and only while the
    // entries do not fit.
    scrollIndicator_ = new OV3ScrollIndicator(scroller_, 3, this);
    scrollIndicator_->setObjectName(QStringLiteral("sidebar-scroll-indicator"));
    QScrollBar* inner = scroller_->verticalScrollBar();
    connect(inner, &QScrollBar::rangeChanged, this, &Sidebar3::refreshScrollHints);
    connect(inner, &QScrollBar::valueChanged, this, &Sidebar3::refreshScrollHints);
    // Both hints must exist before the entries are put into the scroller: that can change the
    // bar's range, and refreshScrollHints then uses both pointers unchecked.
    moreAbove_ = new SidebarScrollHint3(false, inner, this);
    moreBelow_ = new SidebarScrollHint3(true, inner, this);
    scroller_->installEventFilter(this);
    auto* entries = new QWidget;
    entries->setAutoFillBackground(false);
    auto* list = new QVBoxLayout(entries);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(3);
    // Entries made here also join buttons_, the list that the highlight, collapsing, the motion
    // clock and button() go through. The settings entry comes the same way, with the sidebar as
    // its owner and the outer column as its layout.
    const auto add = [&](const OV3SidebarItem& item, QWidget* owner, QVBoxLayout* into) {
        auto* entry = new SidebarButton3(item, logger_, owner);
        // The screen is copied into the handler, as item refers to a temporary list or value that
        // is gone by the time of a click.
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
    for (const OV3SidebarItem& item : ScreenCatalog::sidebarSection(OV3SidebarSection::analysis))
        add(item, entries, list);
    list->addStretch(1);
    scroller_->setWidget(entries);
    // This has to come before the settings entry is added, while buttons_ holds just the entries
    // inside the scroller.
    scroller->setRows({ buttons_.begin(), buttons_.end() });
    // The hints take a band of their own above and below the entries while they show, so the
    // chevron never lies over an entry.
    column->addWidget(moreAbove_);
    column->addWidget(scroller_, 1);
    column->addWidget(moreBelow_);
    // What the entries' region leaves below its cut, kept under the arrow.
    auto* slack = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->addItem(slack);
    // A spacer's changed size is taken up only after its layout is invalidated.
    scroller->onSlackChanged = [column, slack](int height) {
        slack->changeSize(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
        column->invalidate();
    };

    disk_ = new SidebarDiskWidget3(app_, this);
    column->addWidget(disk_);
    add(settingsEntry(), this, column);

    // The margins must cover what paintPanel draws outside the body: a shadow of blur 17 moved
    // down by 6, hence the 6 more at the bottom. Change the numbers in both places together.
    const int reach = qCeil(OV3Blur::shadowReach(17));
    overflow_ = new OV3Overflow(this, QMargins(reach, reach, reach, reach + 6),
        [this](QPainter& painter, const QRectF& body) { paintPanel(painter, body); });
    connect(&width_, &OV3Transition::changed, this, [this] { setFixedWidth(currentWidth()); });
    connect(&app_, &AppState::screenChanged, this, &Sidebar3::refreshHighlight);
    connect(
        &app_.spaceScan().state(), &ScanState::changed, disk_, &SidebarDiskWidget3::showFigures);
    // The signal reports later changes only, so the screen already shown is marked here.
    refreshHighlight();
}

bool Sidebar3::eventFilter(QObject* watched, QEvent* event)
{
    // The filter only observes; the scroller still gets its events.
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
        // The policy is a copy, so a changed flag counts only once it is set back on the hint.
        QSizePolicy policy = hint->sizePolicy();
        if (policy.retainSizeWhenHidden() != overflows) {
            policy.setRetainSizeWhenHidden(overflows);
            hint->setSizePolicy(policy);
        }
    }
    // With a range of 0 to 120, position 0 shows only the lower hint, 60 shows both and 120 only
    // the upper; a range of 0 to 0 shows neither.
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
    // The transition's value can be fractional, while a widget's width is whole. During a
    // transition this is the width of the moment, not the one being moved to.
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
    // The result is null for a screen that has no entry of its own, so callers must check it.
    for (SidebarButton3* entry : buttons_) {
        if (entry->item().screen == screen)
            return entry;
    }
    return nullptr;
}

void Sidebar3::navigate(OV3Screen requested)
{
    // The line is written before go(), while screen3() still names the screen being left.
    logger_.write(QStringLiteral("INFO"), QStringLiteral("nav"),
        QStringLiteral("sidebar click: ") + OV3Screens::rawValue(requested)
            + QStringLiteral(" (obecny: ") + OV3Screens::rawValue(app_.screen3())
            + QStringLiteral(")"));
    // During a running scan a request for the home screen becomes one for the scan screen; other
    // requests pass unchanged.
    app_.go(ShellRules::navigationTarget(requested, orchestrator_.result().isScanning));
}

void Sidebar3::refreshHighlight()
{
    // On the scan and results screens the home entry is the one marked. If no entry matches the
    // screen, all of them are cleared.
    const OV3Screen highlighted = ShellRules::highlightedScreen(app_.screen3());
    for (SidebarButton3* entry : buttons_)
        entry->setActive(entry->item().screen == highlighted);
}

void Sidebar3::setCollapsed(bool collapsed)
{
    // The flag changes at once while the width follows over time, so currentWidth() does not tell
    // which mode the sidebar is in.
    collapsed_ = collapsed;
    width_.change(collapsed ? kCollapsedWidth : kExpandedWidth, OV3Motion::sidebar());
    for (SidebarButton3* entry : buttons_)
        entry->setCollapsed(collapsed);
    for (SidebarSeparator3* line : separators_)
        line->setCollapsed(collapsed);
    disk_->setCollapsed(collapsed);
    moreAbove_->setCollapsed(collapsed);
    moreBelow_->setCollapsed(collapsed);
    // Whether the panel is drawn depends on the flag and not on the width, so a repaint is asked
    // for here.
    overflow_->update();
}

void Sidebar3::paintPanel(QPainter& painter, const QRectF& body) const
{
    // The panel and its shadow go as soon as collapsing starts, and are back from the start of
    // expanding.
    if (collapsed_)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath panel = OV3Shapes::continuousRect(body, 20);
    // Stitched from a small card's shadow: the whole panel blurred cost the first frame more
    // than anything else in it, and every new window height blurred it again.
    OV3Blur::drawRoundedRectShadow(painter, body, 20, kPanelShadow, 17, QPointF(0, 6));
    painter.fillPath(panel, OV3::Palette::sidebarBg());
    painter.setPen(QPen(OV3::Palette::lineGlass(), 1));
    painter.setBrush(Qt::NoBrush);
    // The outline runs on a rect inset for its 1 wide stroke, and its radius is half that stroke
    // below the panel's 20, which keeps the two curves parallel.
    painter.drawPath(OV3Shapes::continuousRect(OV3Shapes::insetForStroke(body, 1), 19.5));
}

void Sidebar3::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    overflow_->paintInOwner(painter);
}
