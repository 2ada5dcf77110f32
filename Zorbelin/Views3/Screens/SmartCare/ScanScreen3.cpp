/*
 * Follows a running check with a progress ring, a byte counter and a list of phases, and offers a
 * button that stops it. On its first showing the screen joins a run in progress, moves on to
 * existing results or starts a new run. Result signals lead, through the event queue, to a refresh
 * that reads the orchestrator's current result and updates ring, texts and rows. A new byte total
 * is not shown at once: a timer walks the displayed number towards it. When a run ends while the
 * screen is showing, a delayed move to the results is scheduled.
 */
#include "Views3/Screens/SmartCare/ScanScreen3.h"

#include "App/AppState.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Graphics/OV3Orb.h"
#include "DesignSystem3/Graphics/OV3ScanRing.h"
#include "DesignSystem3/Motion/OV3Motion.h"
#include "DesignSystem3/Painting/OV3Accessible.h"
#include "DesignSystem3/Surfaces/OV3GlassCard.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Foundation/ByteCountText.h"
#include "Foundation/Clock.h"
#include "Platform/Accessibility.h"
#include "Services/Core/AppLogger.h"
#include "Services/SmartCare/SmartCareOrchestrator.h"
#include "Views3/Components/ScreenPage.h"
#include "Views3/Screens/ScreenContext.h"
#include "Views3/Screens/SmartCare/ScanPhaseRow.h"
#include "Views3/Screens/SmartCare/ScanPhases.h"
#include "Views3/Screens/SmartCare/ScanPulses.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace
{

constexpr int kRing = 300;
constexpr int kPulseDiameter = 150;

// The move to the results belongs to the application state, not to the screen: it happens
// after the screen is gone too, as long as the scan screen is still current then.
void moveToResultsLater(AppState& app)
{
    app.clock().after(ScanScreen3::resultsDelay, &app, [&app] {
        if (app.screen3() == OV3Screen::scan)
            app.go(OV3Screen::results);
    });
}

// The ring group: pulses behind the ring, which holds the orb.
class RingGroup : public QWidget
{
public:
    RingGroup(OV3ScanRing* ring, ScanPulses* pulses, QWidget* parent)
        : QWidget(parent)
        , ring_(ring)
        , pulses_(pulses)
    {
        ring_->setParent(this);
        pulses_->setParent(this);
        pulses_->lower();
        setFixedSize(kRing, kRing);
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        ring_->setGeometry(rect());
        // 150 * 1.6 = 240 leaves room for the largest pulse, which is 232.5 across at scale 1.55.
        // In the group, 300 wide, this square starts at 30.
        const int side = int(kPulseDiameter * 1.6);
        pulses_->setGeometry((width() - side) / 2, (height() - side) / 2, side, side);
    }

private:
    OV3ScanRing* ring_;
    ScanPulses* pulses_;
};

// The ring beside the phase list where the width holds both, else the list under the ring:
// the screen scrolls down, never sideways, so a narrow window must not cut the list.
class ScanMainRow : public QWidget
{
public:
    ScanMainRow(QWidget* left, QWidget* list, QWidget* parent)
        : QWidget(parent)
        , left_(left)
        , list_(list)
        , row_(new QBoxLayout(QBoxLayout::LeftToRight, this))
    {
        row_->setContentsMargins(44, 20, 44, 20);
        row_->setSpacing(kBeside);
        row_->addWidget(left, 1, Qt::AlignVCenter);
        row_->addWidget(list, 0, Qt::AlignVCenter);
    }

    // Asks for the wider of the two parts, not for their sum, because the row can stack them:
    // parts of 300 and 380 need 380 + 88 = 468. Asking for the sum could keep the row from ever
    // becoming narrow enough to stack.
    QSize minimumSizeHint() const override
    {
        const QMargins margins = row_->contentsMargins();
        return { std::max(least(left_), least(list_)) + margins.left() + margins.right(),
            QWidget::minimumSizeHint().height() };
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        const QMargins margins = row_->contentsMargins();
        // With parts of 300 and 380 the limit is 44 + 300 + 40 + 380 + 44 = 808, so at 807 the
        // list goes under the ring. The side-by-side spacing is used in both arrangements, which
        // keeps the limit from shifting with the current one.
        const bool stacked
            = width() < margins.left() + least(left_) + kBeside + least(list_) + margins.right();
        if (stacked == (row_->direction() == QBoxLayout::TopToBottom))
            return;
        row_->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        row_->setSpacing(stacked ? kUnder : kBeside);
        const Qt::Alignment centred = stacked ? Qt::AlignHCenter : Qt::AlignVCenter;
        row_->setAlignment(left_, centred);
        row_->setAlignment(list_, centred);
    }

private:
    static constexpr int kBeside = 40;
    static constexpr int kUnder = 28;
    static int least(const QWidget* widget)
    {
        // A fixed width shows up in minimumWidth, the need of a nested layout in the size hint;
        // the larger one counts.
        return std::max(widget->minimumWidth(), widget->minimumSizeHint().width());
    }

    QWidget* left_;
    QWidget* list_;
    QBoxLayout* row_;
};

} // namespace

ScanScreen3::ScanScreen3(Environment environment, QWidget* parent)
    : QWidget(parent)
    , env_(environment)
{
    setObjectName(QStringLiteral("screen-scan"));
    auto* page = new ScreenPage(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(page);

    auto* listBody = new QWidget;
    listBody->setAccessibleName(QStringLiteral("Fazy skanowania"));
    list_ = new QVBoxLayout(listBody);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(0);
    auto* card = ov3Glass(listBody, 20);
    card->setFixedWidth(380);
    card->setObjectName(QStringLiteral("scan-phases"));
    // makeLeft also sets the ring, pulses, counter and subtitle members, which refresh uses
    // without a check, so it has to run before the refresh below.
    page->column()->addWidget(new ScanMainRow(makeLeft(), card, page->content()), 1);

    stop_ = new OV3Button(
        QStringLiteral("Zatrzymaj"), std::nullopt, OV3ButtonStyleKind::ghostSmall(), false,
        [this] { stopRun(); }, page->content());
    stop_->setAccessibleDescription(QStringLiteral("Wraca na ekran Mój Mac"));
    stop_->setObjectName(QStringLiteral("scan-stop"));
    page->column()->addWidget(stop_, 0, Qt::AlignHCenter);
    page->column()->addSpacing(24);

    // 24 steps of 33 ms let the number run for about 0.8 s.
    counting_.setInterval(ScanPhases::kCounterStepMs);
    connect(&counting_, &QTimer::timeout, this, &ScanScreen3::countStep);
    // Queued: a stop clears the scanning flag and then goes home, and the move to the
    // results looks at the current screen only after that navigation.
    connect(&env_.orchestrator, &SmartCareOrchestrator::resultChanged, this, &ScanScreen3::onResult,
        Qt::QueuedConnection);
    // Notes a run already in progress, so that its end is recognised later and its current phase
    // is not announced as new.
    wasScanning_ = env_.orchestrator.result().isScanning;
    activeCategory_ = ScanPhases::activeCategory(env_.orchestrator.result());
    refresh();
}

QWidget* ScanScreen3::make(const ScreenContext& context, QWidget* parent)
{
    return new ScanScreen3(
        { context.app, context.orchestrator, context.logger, Platform::accessibility() }, parent);
}

QWidget* ScanScreen3::makeLeft()
{
    auto* left = new QWidget;
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* orb = new OV3Orb(OV3::OrbStyle::brand, 150, QStringLiteral("magnifyingglass"), 0.44);
    ring_ = new OV3ScanRing(0, kRing, 12,
        { OV3::Palette::cyan(), OV3::Palette::blue(), OV3::Palette::indigo() }, false, orb);
    pulses_ = new ScanPulses(QColor::fromRgbF(0.298f, 0.788f, 0.941f), kPulseDiameter);
    auto* group = new RingGroup(ring_, pulses_, left);
    group->setAccessibleName(QStringLiteral("Postęp skanowania"));
    column->addWidget(group, 0, Qt::AlignHCenter);
    column->addSpacing(28);
    counter_ = new ScanCounter(left);
    counter_->setObjectName(QStringLiteral("scan-counter"));
    column->addWidget(counter_, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    subtitle_ = new OV3TextBlock({}, OV3Fonts::system(16), OV3::Palette::ink2(), left);
    subtitle_->setLineSpacing(4);
    subtitle_->setAlignment(Qt::AlignHCenter);
    column->addWidget(subtitle_);
    return left;
}

void ScanScreen3::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!arrived_) {
        arrived_ = true;
        // The counter starts no higher than what there is to count.
        shownBytes_ = std::min(shownBytes_, target_);
        // Queued, so that navigating away or starting a run does not happen inside the show event;
        // arrived_ limits it to the first showing.
        QMetaObject::invokeMethod(this, &ScanScreen3::arrive, Qt::QueuedConnection);
        startCounting();
    }
    refresh();
}

void ScanScreen3::hideEvent(QHideEvent* event)
{
    counting_.stop();
    QWidget::hideEvent(event);
}

void ScanScreen3::arrive()
{
    auto& orchestrator = env_.orchestrator;
    if (orchestrator.result().isScanning)
        return;
    if (orchestrator.hasResults()) {
        env_.app.go(OV3Screen::results);
        return;
    }
    orchestrator.scanAll();
}

void ScanScreen3::onResult()
{
    const auto& result = env_.orchestrator.result();
    // The previous state is compared before it is overwritten, so the end of a run is acted on
    // once. The result read here is the present one, not that of the signal: if two signals are
    // waiting, the first may already see the end, and the second then finds wasScanning_ false.
    if (wasScanning_ && !result.isScanning && isVisible() && env_.app.screen3() == OV3Screen::scan)
        moveToResultsLater(env_.app);
    wasScanning_ = result.isScanning;

    const auto active = ScanPhases::activeCategory(result);
    if (active != activeCategory_) {
        activeCategory_ = active;
        // The last announced phase is kept apart from the active one, so a phase that returns
        // after a gap with none active is not read out twice in a row.
        if (active && active != announcedPhase_ && isVisible()) {
            announcedPhase_ = active;
            env_.accessibility.announce(QStringLiteral("Sprawdzam: ") + *active);
        }
    }
    refresh();
}

void ScanScreen3::refresh()
{
    const auto& result = env_.orchestrator.result();
    const double progress = ScanPhases::progress(result);
    ring_->setProgress(progress);
    ov3SetAccessibleValue(ring_->parentWidget(), ScanPhases::ringAccessibleValue(progress));
    subtitle_->setText(ScanPhases::subtitle(result));
    subtitle_->setAccessibleName(subtitle_->text());
    pulses_->setVisible(result.isScanning && !OV3Motion::reduceMotion());
    const double target = ScanPhases::targetBytes(result);
    // The name carries the full target, not the number on its way there, so assistive technology
    // never hears a value from the middle of the animation.
    counter_->setAccessibleName(
        QStringLiteral("Znalezione do tej pory: ") + OV3::Format::fileSize(qint64(target)));
    if (target != target_) {
        target_ = target;
        if (arrived_)
            startCounting();
    }
    counter_->setBytes(shownBytes_);
    refreshRows();
}

void ScanScreen3::refreshRows()
{
    const auto& tiles = env_.orchestrator.result().tiles;
    const auto active = ScanPhases::activeTile(env_.orchestrator.result());
    // Rows are matched to tiles by position and reused; surplus ones go from the end and missing
    // ones are appended, which keeps the layout in tile order. Going from 5 tiles to 3 deletes the
    // last two rows, and the third row loses its divider.
    while (rows_.size() > tiles.size())
        delete rows_.takeLast();
    for (int i = 0; i < tiles.size(); ++i) {
        const bool isActive = active && active->id == tiles[i].id;
        const bool divider = i + 1 < tiles.size();
        if (i < rows_.size()) {
            rows_[i]->set(tiles[i], isActive, divider);
            continue;
        }
        auto* row = new ScanPhaseRow(tiles[i], isActive, divider);
        list_->addWidget(row);
        rows_ << row;
    }
}

// Counts from the number on screen, so a target that changes midway causes no jump: with 600 shown
// on the way to 1000, a new target of 1500 counts from 600 to 1500. The timer stops first because
// the early return for equal values must leave nothing running.
void ScanScreen3::startCounting()
{
    counting_.stop();
    countStart_ = shownBytes_;
    countTarget_ = target_;
    countStep_ = 0;
    if (countStart_ == countTarget_)
        return;
    if (OV3Motion::reduceMotion()) {
        // As the only step is also the last, counterAt returns the target at once and the timer
        // stays off.
        countSteps_ = 1;
        countStep();
        return;
    }
    countSteps_ = ScanPhases::kCounterSteps;
    counting_.start();
}

void ScanScreen3::countStep()
{
    // Raised before use, so step 24 of 24 lands exactly on the target and stops the timer.
    ++countStep_;
    shownBytes_ = ScanPhases::counterAt(countStart_, countTarget_, countStep_, countSteps_);
    counter_->setBytes(shownBytes_);
    if (countStep_ >= countSteps_)
        counting_.stop();
}

void ScanScreen3::stopRun()
{
    env_.logger.write(QStringLiteral("INFO"), QStringLiteral("smartcare"),
        QStringLiteral("3.1: skan zatrzymany przez użytkownika"));
    env_.orchestrator.cancel();
    env_.app.go(OV3Screen::welcome);
}

QString ScanScreen3::subtitle() const
{
    return subtitle_->text();
}

bool ScanScreen3::pulsesShown() const
{
    // Asks whether the pulses would show if this screen did, so the answer holds even while the
    // screen itself is hidden.
    return pulses_->isVisibleTo(const_cast<ScanScreen3*>(this));
}
