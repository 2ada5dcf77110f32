#include "Views3/Screens/SmartCare/WelcomeScreen3.h"

#include "App/AppState.h"
#include "App/SafeCleanAction.h"
#include "App/SpaceScanStore.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Focus/OV3TabChain.h"
#include "DesignSystem3/Graphics/OV3Orb.h"
#include "DesignSystem3/Painting/OV3Overflow.h"
#include "DesignSystem3/Surfaces/OV3GlassCard.h"
#include "DesignSystem3/Surfaces/OV3StatTile.h"
#include "DesignSystem3/Surfaces/OV3StyledText.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Foundation/Clock.h"
#include "Models/ScanState.h"
#include "Services/Core/CleanupJournal.h"
#include "Services/Core/PermissionsService.h"
#include "Services/Health/BatteryHealthService.h"
#include "Services/Monitor/TemperatureMonitor.h"
#include "Services/SmartCare/SmartCareOrchestrator.h"
#include "Views3/Screens/ScreenContext.h"
#include "Views3/Screens/SmartCare/ScaledContent.h"
#include "Views3/Screens/SmartCare/WelcomeGrid.h"
#include "Views3/Screens/SmartCare/WelcomeHero.h"
#include "Views3/Screens/SmartCare/WelcomeTiles.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace
{

constexpr int kMaxWidth = 1400;
constexpr int kLeadingMargin = 30;
constexpr int kTrailingMargin = 24;
constexpr int kSideMargins = kLeadingMargin + kTrailingMargin;

QColor eyebrowColor(WelcomeHero::EyebrowTone tone)
{
    switch (tone) {
    case WelcomeHero::EyebrowTone::warn:
        return OV3::Palette::vWarn();
    case WelcomeHero::EyebrowTone::bad:
        return OV3::Palette::vBad();
    case WelcomeHero::EyebrowTone::plain:
        break;
    }
    return OV3::Palette::ink2();
}

std::optional<int> readPercent(const BatteryReadResult& reading)
{
    if (reading.kind != BatteryReadResult::Kind::available || !reading.info)
        return std::nullopt;
    return int(reading.info->healthPercent());
}

// The column of hero, grid and history, at most 1400 pt wide and centred.
class Column : public QWidget
{
public:
    using QWidget::QWidget;
    int heightForWidth(int width) const override { return layout()->totalHeightForWidth(width); }
    bool hasHeightForWidth() const override { return true; }
};

// The card's laid-out height at a width.
int cardHeight(const QWidget& card, int width)
{
    const int height = card.heightForWidth(width);
    return height > 0 ? height : card.sizeHint().height();
}

// The hero's row: as tall as the screen makes it, with the card at its own height for the
// row's width, centred, as a frame centres what it holds.
class HeroRow : public QWidget
{
public:
    explicit HeroRow(QWidget* card)
        : card_(card)
    {
        card_->setParent(this);
    }

    // The card's widths; the height is the screen's.
    QSize sizeHint() const override { return { card_->sizeHint().width(), height() }; }
    QSize minimumSizeHint() const override
    {
        return { card_->minimumSizeHint().width(), height() };
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        place();
    }

    bool event(QEvent* event) override
    {
        // The card's texts changed its height: place it again, and let the screen measure
        // it, since a row of fixed height tells its layout nothing by itself.
        if (event->type() == QEvent::LayoutRequest) {
            place();
            updateGeometry();
        }
        return QWidget::event(event);
    }

private:
    void place()
    {
        const int height = cardHeight(*card_, width());
        card_->setGeometry(0, (this->height() - height) / 2, width(), height);
    }

    QWidget* card_;
};

} // namespace

WelcomeScreen3::WelcomeScreen3(Environment environment, QWidget* parent)
    : QWidget(parent)
    , env_(std::move(environment))
{
    setObjectName(QStringLiteral("screen-welcome"));
    content_ = new Column;
    auto* outer = new QHBoxLayout(content_);
    outer->setContentsMargins(kLeadingMargin, 8, kTrailingMargin, 16);
    auto* stackHolder = new Column(content_);
    stackHolder->setMaximumWidth(kMaxWidth);
    outer->addWidget(stackHolder, 1, Qt::AlignTop);
    auto* stack = new QVBoxLayout(stackHolder);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(24);
    stack->addWidget(makeHero());
    grid_ = new WelcomeGrid([this](OV3Screen screen) { env_.app.go(screen); }, stackHolder);
    stack->addWidget(grid_);
    history_ = new OV3StyledText(
        {}, OV3Fonts::system(13), OV3::Palette::ink2(), OV3::Palette::ink(), stackHolder);
    history_->setAlignment(Qt::AlignHCenter);
    history_->setObjectName(QStringLiteral("welcome-history"));
    stack->addWidget(history_);
    stack->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scaled_ = new ScaledContent(content_, this);
    layout->addWidget(scaled_);

    // The screen redraws from the shared objects whenever one of them changes.
    connect(
        &env_.orchestrator, &SmartCareOrchestrator::resultChanged, this, &WelcomeScreen3::refresh);
    connect(&env_.app, &AppState::fullDiskAccessChanged, this, &WelcomeScreen3::refresh);
    connect(&env_.volume, &ScanState::changed, this, &WelcomeScreen3::refresh);
    connect(&env_.journal, &CleanupJournal::entriesChanged, this, &WelcomeScreen3::refresh);
    connect(&env_.monitor, &TemperatureMonitor::readingChanged, this, &WelcomeScreen3::refresh);
    connect(scaled_, &ScaledContent::contentChanged, this, &WelcomeScreen3::fit);
    refresh();
}

QWidget* WelcomeScreen3::make(const ScreenContext& context, QWidget* parent)
{
    Environment environment { context.app, context.orchestrator, context.app.spaceScan().state(),
        CleanupJournal::shared(), context.app.monitor(),
        [] { return PermissionsService::isSandboxed(); },
        [] { return BatteryHealthService::hasBattery(); },
        [] { return BatteryHealthService::read(); },
        [&app = context.app] { return app.clock().now(); } };
    return new WelcomeScreen3(std::move(environment), parent);
}

QWidget* WelcomeScreen3::makeHero()
{
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(44, 40, 44, 40);
    row->setSpacing(40);
    // The orb's column is a layout, not a widget of its own: the orb's glow and its lift
    // paint beyond its body, which a column only as tall as the orb would cut off.
    auto* orbColumn = new QVBoxLayout;
    orbColumn->setContentsMargins(0, 0, 0, 0);
    orbColumn->addSpacerItem(new QSpacerItem(220, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    auto* orb = new OV3Orb(OV3::OrbStyle::brand, 190, QStringLiteral("sparkles"), 0.44, true);
    orb->setObjectName(QStringLiteral("welcome-orb"));
    orbColumn->addWidget(orb, 0, Qt::AlignCenter);
    row->addLayout(orbColumn);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    eyebrow_ = new OV3TextBlock({}, OV3::Font2::eyebrow(), OV3::Palette::ink2(), body);
    eyebrow_->setTracking(1.76);
    eyebrow_->setMaxLines(1);
    eyebrow_->setMinimumScale(0.8);
    eyebrow_->setObjectName(QStringLiteral("welcome-eyebrow"));
    texts->addWidget(eyebrow_);
    texts->addSpacing(10);
    title_ = new OV3TextBlock({}, OV3::Font2::verdictTitle(), OV3::Palette::ink(), body);
    title_->setTracking(-1.2);
    title_->setObjectName(QStringLiteral("welcome-title"));
    title_->setAccessibleDescription(QStringLiteral("heading"));
    texts->addWidget(title_);
    texts->addSpacing(10);
    lead_ = new OV3StyledText(
        {}, OV3Fonts::system(20), OV3::Palette::ink2(), OV3::Palette::ink(), body);
    lead_->setLineSpacing(6);
    lead_->setObjectName(QStringLiteral("welcome-lead"));
    texts->addWidget(lead_);
    texts->addSpacing(28);
    buttonRow_ = new QWidget(body);
    auto* buttons = new QHBoxLayout(buttonRow_);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(12);
    buttons->addStretch(1);
    texts->addWidget(buttonRow_);
    texts->addSpacing(14);
    footnote_ = new OV3TextBlock({}, OV3Fonts::system(13), OV3::Palette::ink2(), body);
    footnote_->setObjectName(QStringLiteral("welcome-footnote"));
    texts->addWidget(footnote_);
    row->addLayout(texts, 1);

    hero_ = ov3Glass(body, 26);
    hero_->setObjectName(QStringLiteral("welcome-hero"));
    // Pointer parallax and tilt need Apple silicon, so the orb stays still here.
    heroRow_ = new HeroRow(hero_);
    heroRow_->setObjectName(QStringLiteral("welcome-hero-row"));
    heroRow_->setFixedHeight(int(WelcomeTiles::kHeroMinimum));
    return heroRow_;
}

WelcomeFacts WelcomeScreen3::facts() const
{
    WelcomeFacts facts;
    const auto& orchestrator = env_.orchestrator;
    facts.result = orchestrator.result();
    facts.hasResults = orchestrator.hasResults();
    facts.lastScanDate = orchestrator.lastScanDate();
    facts.batteryPercent = orchestrator.batteryPercent();
    facts.fullDiskAccess = env_.app.hasFullDiskAccess();
    facts.diskFree = env_.volume.diskFree();
    facts.diskTotal = env_.volume.diskTotal();
    facts.input = orchestrator.verdictInput(facts.fullDiskAccess, facts.diskFree, facts.diskTotal);
    facts.sandboxed = env_.sandboxed();
    facts.hasBattery = env_.hasBattery();
    if (facts.hasBattery && !facts.batteryPercent)
        facts.batteryReadPercent = readPercent(env_.readBattery());
    const auto& reading = env_.monitor.reading();
    facts.cpuTemperature = reading.cpu;
    if (const auto& memory = env_.monitor.memory()) {
        const double used = double(memory->app + memory->wired + memory->compressed);
        facts.memoryUsed = memory->total < 1 ? 0 : used / double(memory->total);
    }
    facts.totalReclaimed = env_.journal.totalReclaimed();
    if (const auto last = env_.journal.lastCleanup())
        facts.lastCleanup = last->date;
    facts.now = env_.now();
    return facts;
}

void WelcomeScreen3::refresh()
{
    const WelcomeFacts now = facts();
    const auto verdict = now.verdict();
    eyebrow_->setText(WelcomeHero::eyebrow(now));
    eyebrow_->setColor(eyebrowColor(WelcomeHero::eyebrowTone(verdict)));
    title_->setText(WelcomeHero::title(now));
    lead_->setRuns(WelcomeHero::lead(now));
    footnote_->setText(WelcomeHero::footnote(verdict));
    rebuildButtons(now);
    grid_->setTiles(WelcomeTiles::tiles(now));
    const auto history = WelcomeHero::historyLine(now);
    history_->setRuns(history.value_or(OV3TextRuns {}));
    history_->setVisible(history.has_value());
    // Tab reads the screen as the eye does: the hero's buttons, then the tiles row by row.
    QList<QWidget*> order(buttons_.begin(), buttons_.end());
    for (OV3StatTile* tile : grid_->tileViews()) {
        // The grid is as wide as its tiles: the outer ones' shadows and rings need the
        // content's margins.
        ov3HostOverflow(tile, content_);
        order << tile;
    }
    // The content itself heads the chain: a Tab into the scaled view enters at what follows
    // it, and controls made anew would otherwise sit wherever they were added. Qt orders only
    // focusable widgets, so the content is one for as long as the chain is laid.
    content_->setFocusPolicy(Qt::TabFocus);
    order.prepend(content_);
    OV3TabChain::order(order);
    content_->setFocusPolicy(Qt::NoFocus);
    fit();
}

void WelcomeScreen3::rebuildButtons(const WelcomeFacts& facts)
{
    const auto kind = WelcomeHero::buttons(facts.verdict());
    if (buttonsShown_ == kind) {
        if (kind == WelcomeHero::Buttons::review)
            buttons_.last()->setEnabled(WelcomeHero::cleanEnabled(facts));
        return;
    }
    buttonsShown_ = kind;
    // The keyboard on a button that goes stays in the row, on its new first button.
    const bool hadFocus = std::any_of(
        buttons_.begin(), buttons_.end(), [](const OV3Button* b) { return b->hasFocus(); });
    qDeleteAll(buttons_);
    buttons_.clear();
    auto* layout = static_cast<QHBoxLayout*>(buttonRow_->layout());
    const auto add = [&](OV3Button* button) {
        layout->insertWidget(int(buttons_.size()), button);
        buttons_ << button;
    };
    const auto smart = OV3ButtonStyleKind::primary(OV3::Theme::smart);
    switch (kind) {
    case WelcomeHero::Buttons::access:
        add(new OV3Button(
            QStringLiteral("Odblokuj pełny dostęp"), QStringLiteral("lock.open"), smart, false,
            [this] { env_.app.setActiveSheet(ActiveSheet::fdaWarning); }, buttonRow_));
        break;
    case WelcomeHero::Buttons::check:
        add(new OV3Button(
            QStringLiteral("Sprawdź mojego Maca"), QStringLiteral("magnifyingglass"), smart, false,
            [this] {
                env_.orchestrator.scanAll();
                env_.app.go(OV3Screen::scan);
            },
            buttonRow_));
        break;
    case WelcomeHero::Buttons::review: {
        add(new OV3Button(
            QStringLiteral("Zobacz zbędne pliki"), std::nullopt, OV3ButtonStyleKind::ghost(), false,
            [this] { env_.app.go(OV3Screen::junk); }, buttonRow_));
        auto* clean = new OV3Button(
            QStringLiteral("Pokaż, co usunąć"), std::nullopt, smart, false,
            [this] { SafeCleanAction { env_.app }.run(); }, buttonRow_);
        clean->setEnabled(WelcomeHero::cleanEnabled(facts));
        add(clean);
        break;
    }
    }
    if (hadFocus && !buttons_.isEmpty()) {
        // Shown now, not on the layout's later turn: a hidden button takes no focus.
        buttons_.first()->show();
        buttons_.first()->setFocus(Qt::OtherFocusReason);
    }
}

void WelcomeScreen3::fit()
{
    // The hero is measured at the width the content is laid out at now; the row keeps at
    // least 340 pt. Every step changes only what differs, so a fit that finds things as
    // they are stops the round of layout requests it answers.
    scaled_->relayout();
    heroHeight_ = cardHeight(*hero_, std::max(heroRow_->width(), 1));
    heroRow_->setFixedHeight(int(std::ceil(std::max(heroHeight_, WelcomeTiles::kHeroMinimum))));
    const qreal natural = WelcomeTiles::naturalHeight(
        heroHeight_, WelcomeTiles::gridHeight(int(grid_->tileViews().size())));
    const qreal scale = WelcomeTiles::scale(height(), natural);
    auto* stack = static_cast<QVBoxLayout*>(grid_->parentWidget()->layout());
    const int spacing = int(std::lround(24 * scale));
    if (stack->spacing() != spacing)
        stack->setSpacing(spacing);
    // Shrunk, the content may be laid out wider than the area, as far as the shrinking leaves
    // room: so three columns keep their titles, and where there is room their values, whole
    // in a small window.
    const int area = scaled_->viewport()->width();
    const int wanted = int(std::ceil(grid_->roomyWidth())) + kSideMargins;
    const int width = std::min(wanted, int(std::floor(area / scale)));
    if (content_->minimumWidth() != width)
        content_->setMinimumWidth(width);
    scaled_->setScale(scale);
    scaled_->relayout();
}

void WelcomeScreen3::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (started_)
        return;
    started_ = true;
    // Once per visit, after the screen is in place: a check starts while there are no
    // results and none runs; the screen stays.
    QMetaObject::invokeMethod(
        this,
        [this] {
            const auto& orchestrator = env_.orchestrator;
            if (!orchestrator.hasResults() && !orchestrator.result().isScanning)
                env_.orchestrator.scanAll();
        },
        Qt::QueuedConnection);
}

void WelcomeScreen3::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fit();
}

QString WelcomeScreen3::eyebrow() const
{
    return eyebrow_->text();
}

QString WelcomeScreen3::title() const
{
    return title_->text();
}

QString WelcomeScreen3::lead() const
{
    return lead_->text();
}

QString WelcomeScreen3::footnote() const
{
    return footnote_->text();
}

QList<OV3Button*> WelcomeScreen3::heroButtons() const
{
    return buttons_;
}

QList<OV3StatTile*> WelcomeScreen3::tiles() const
{
    return grid_->tileViews();
}

int WelcomeScreen3::columns() const
{
    return grid_->columns();
}

QString WelcomeScreen3::historyLine() const
{
    return history_->isVisibleTo(content_) ? history_->text() : QString();
}

qreal WelcomeScreen3::contentScale() const
{
    return scaled_->scale();
}
