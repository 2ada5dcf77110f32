#include "Views3/Screens/Monitor/TemperatureScreen3.h"

#include "App/AppState.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Controls/OV3Toggle.h"
#include "DesignSystem3/Focus/OV3TabChain.h"
#include "DesignSystem3/Graphics/OV3ScanRing.h"
#include "DesignSystem3/Motion/OV3Motion.h"
#include "DesignSystem3/Overlays/OV3ToastCenter.h"
#include "DesignSystem3/Overlays/OVInstantTooltipBinding.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Surfaces/OV3InfoBox.h"
#include "DesignSystem3/Surfaces/OV3ScreenHead.h"
#include "DesignSystem3/Surfaces/OV3Stack.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Services/Health/BatteryHealthService.h"
#include "Services/Monitor/TemperatureMonitor.h"
#include "Views3/Components/ScreenHeadRow.h"
#include "Views3/Components/ScreenPage.h"
#include "Views3/Screens/Monitor/AppListCard.h"
#include "Views3/Screens/Monitor/AppListPill.h"
#include "Views3/Screens/Monitor/AppListRules.h"
#include "Views3/Screens/Monitor/FanTile.h"
#include "Views3/Screens/Monitor/LoadTile.h"
#include "Views3/Screens/Monitor/MemoryCard.h"
#include "Views3/Screens/Monitor/TemperatureScreenRules.h"
#include "Views3/Screens/Monitor/TemperatureTile.h"
#include "Views3/Screens/ScreenContext.h"
#include "Views3/SheetHost3.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{

using Kind = TemperatureService::Kind;

struct SensorRow {
    const char* title;
    const char* symbol;
    OV3::OrbStyle style;
    Kind kind;
};
const SensorRow kSensors[] = {
    { "Procesor", "cpu", OV3::OrbStyle::blue, Kind::cpu },
    { "Grafika", "paintpalette.fill", OV3::OrbStyle::indigo, Kind::gpu },
    { "Dysk", "internaldrive", OV3::OrbStyle::cyan, Kind::disk },
    { "Bateria", "battery.100", OV3::OrbStyle::green, Kind::battery },
};

std::optional<double> valueOf(const TemperatureReading& reading, Kind kind)
{
    switch (kind) {
    case Kind::cpu:
        return reading.cpu;
    case Kind::gpu:
        return reading.gpu;
    case Kind::disk:
        return reading.disk;
    case Kind::battery:
        return reading.battery;
    }
    return std::nullopt;
}

// Holds the sensor notice without a layout of its own. On a machine without sensors the
// notice leaves while a pass the screen shows runs and comes back when it ends: hidden in the
// screen's column it would lay out the whole screen twice, where here it only draws its place.
// The place follows the notice's own size when that changes.
class NoticePlace : public QWidget
{
public:
    explicit NoticePlace(QWidget* notice)
        : notice_(notice)
    {
        notice_->setParent(this);
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        policy.setHeightForWidth(notice_->hasHeightForWidth());
        setSizePolicy(policy);
        hinted_ = hints();
    }

    QSize sizeHint() const override { return notice_->sizeHint(); }
    QSize minimumSizeHint() const override { return notice_->minimumSizeHint(); }
    bool hasHeightForWidth() const override { return notice_->hasHeightForWidth(); }
    int heightForWidth(int width) const override { return notice_->heightForWidth(width); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        notice_->setGeometry(rect());
        hinted_ = hints();
    }
    bool event(QEvent* event) override
    {
        // Asked both when the notice leaves or comes back and when its size changes.
        if (event->type() == QEvent::LayoutRequest && hints() != hinted_) {
            hinted_ = hints();
            updateGeometry();
        }
        return QWidget::event(event);
    }

private:
    std::pair<QSize, int> hints() const
    {
        return { notice_->sizeHint(), notice_->hasHeightForWidth() ? heightForWidth(width()) : 0 };
    }

    QWidget* notice_;
    std::pair<QSize, int> hinted_;
};

} // namespace

TemperatureScreen3::TemperatureScreen3(Services services, QWidget* parent)
    : QWidget(parent)
    , monitor_(services.monitor)
    , hasBattery_(std::move(services.hasBattery))
    , clock_(services.clock ? services.clock : &Clock::system())
    , toasts_(services.toasts)
    , sheets_(services.sheets)
{
    setObjectName(QStringLiteral("screen-temps"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    page_ = new ScreenPage(this);
    page_->scrollArea()->setObjectName(QStringLiteral("temps-scroll"));
    outer->addWidget(page_);
    QVBoxLayout* column = page_->column();
    column->setContentsMargins(44, 34, 44, 16);
    column->setSpacing(18);

    column->addWidget(makeHeader());
    notice_ = new OV3InfoBox(QStringLiteral("Nie udało się odczytać czujników."),
        // This build reads every sensor the kernel offers: when none answers, the computer
        // has none to offer, which is what a virtual machine looks like.
        QStringLiteral("Ten komputer nie udostępnia żadnego czujnika temperatury, który dałoby "
                       "się odczytać."),
        OV3InfoTone::warn, QStringLiteral("Spróbuj ponownie"), [this] {
            if (monitor_)
                monitor_->refresh();
        });
    notice_->setObjectName(QStringLiteral("temps-notice"));
    notice_->setSizePolicy(QSizePolicy::Ignored, notice_->sizePolicy().verticalPolicy());
    noticePlace_ = new NoticePlace(notice_);
    column->addWidget(noticePlace_);
    column->addWidget(makeSensorTiles());
    column->addWidget(makeLoadCard());
    cpuApps_ = new AppListCard(AppListCard::Kind::cpu, [this](int row) {
        if (row < cpuEntries_.size() && cpuEntries_[row].canQuit) {
            pendingCPUQuit_ = cpuEntries_[row];
            presentConfirmations();
        }
    });
    column->addWidget(cpuApps_);
    memory_ = new MemoryCard;
    memory_->setSizePolicy(QSizePolicy::Ignored, memory_->sizePolicy().verticalPolicy());
    memory_->setAction([this] { toggleMemoryApps(); });
    column->addWidget(memory_);
    memoryApps_ = new AppListCard(AppListCard::Kind::memory, [this](int row) {
        if (row < memoryEntries_.size() && memoryEntries_[row].canQuit) {
            pendingQuit_ = memoryEntries_[row];
            presentConfirmations();
        }
    });
    column->addWidget(memoryApps_);
    memoryFadeEffect_ = new QGraphicsOpacityEffect(memoryApps_);
    memoryFadeEffect_->setEnabled(false);
    memoryApps_->setGraphicsEffect(memoryFadeEffect_);
    memoryApps_->hide();
    connect(&memoryFade_, &OV3Transition::changed, this, &TemperatureScreen3::showMemoryFade);
    auto* advice = OV3Stack::text(
        QStringLiteral("Procesor i grafika pracują normalnie do około 80 °C, dysk poniżej 55 °C, "
                       "bateria poniżej 40 °C. Jeśli coś jest „gorąco” cały czas przy zwykłej "
                       "pracy, sprawdź przepływ powietrza i uruchomione programy."),
        OV3Fonts::system(13), OV3::Palette::ink2());
    advice->setObjectName(QStringLiteral("temps-advice"));
    advice->setContentsMargins(4, 0, 4, 0);
    column->addWidget(advice);
    column->addStretch(1);

    if (monitor_) {
        connect(
            monitor_, &TemperatureMonitor::readingChanged, this, &TemperatureScreen3::showReadings);
        // The status item's own menu may switch the setting off; every tick syncs the item.
        connect(
            monitor_, &TemperatureMonitor::statusItemSynced, this, &TemperatureScreen3::showSwitch);
    }
    if (!sheets_)
        sheets_ = new SheetHost3(this);
    // Passes set it only as their readings come: a screen made while one runs must not show
    // a battery the Mac has not got until that pass ends.
    tiles_.last()->setVisible(hasBattery_ && hasBattery_());
    showReadings();
}

TemperatureScreen3::~TemperatureScreen3()
{
    // The main window's host outlives this screen: no confirmation of it may stay there.
    cpuConfirmation_.withdraw(sheets_.data());
    memoryConfirmation_.withdraw(sheets_.data());
    unsubscribe();
}

QWidget* TemperatureScreen3::make(const ScreenContext& context, QWidget* parent)
{
    return new TemperatureScreen3(
        { &context.app.monitor(), [] { return BatteryHealthService::hasBattery(); },
            &context.toasts, &context.sheets, &context.app.clock() },
        parent);
}

SheetHost3* TemperatureScreen3::sheets() const
{
    return sheets_.data();
}

namespace
{

// The narrowest width that holds a text on two lines: the wider half when it is broken at
// the space nearest its middle.
int twoLineWidth(const QString& text, const OV3Font& font)
{
    const QFontMetricsF metrics(font.font);
    qreal best = metrics.horizontalAdvance(text);
    for (qsizetype at = text.indexOf(u' '); at >= 0; at = text.indexOf(u' ', at + 1))
        best = std::min(best,
            std::max(metrics.horizontalAdvance(text.left(at)),
                metrics.horizontalAdvance(text.mid(at + 1))));
    return int(std::ceil(best)) + 1;
}

} // namespace

QWidget* TemperatureScreen3::makeHeader()
{
    auto* header
        = new ScreenHeadRow(QStringLiteral("Analiza"), QStringLiteral("Zasoby"), QString());
    head_ = header->head();
    OV3TextBlock* subtitle = head_->subtitleText();
    subtitle->setObjectName(QStringLiteral("temps-subtitle"));
    // Without a temperature the subtitle changes for every pass and back: it keeps the room
    // of the longer of the two, so that neither lays out the screen.
    qreal widest = 0;
    for (const bool reading : { false, true })
        widest = std::max(widest,
            OV3Text::size(subtitle->designFont(),
                TemperatureScreenRules::subtitle(TemperatureReading {}, reading))
                .width());
    subtitle->setMinimumWidth(int(std::ceil(widest)) + 1);
    header->addGap();

    auto* group = new QWidget;
    auto* controls = new QHBoxLayout(group);
    controls->setContentsMargins(0, 26, 0, 0);
    controls->setSpacing(14);
    const QString label = QStringLiteral("Monitorowanie temperatur w pasku menu");
    switch_ = new OV3Toggle({ [this] { return monitor_ && monitor_->menuBarTemps(); },
                                [this](const bool& on) {
                                    if (monitor_)
                                        monitor_->setMenuBarTemps(on);
                                } },
        label);
    switch_->setObjectName(QStringLiteral("temps-menubar"));
    auto* switchRow = new QWidget;
    auto* switchLayout = new QHBoxLayout(switchRow);
    switchLayout->setContentsMargins(0, 0, 0, 0);
    switchLayout->setSpacing(8);
    switchLayout->addWidget(switch_);
    auto* switchLabel
        = OV3Stack::text(label, OV3Fonts::system(13, QFont::DemiBold), OV3::Palette::ink2());
    switchLabel->setMaxLines(2);
    switchLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Never narrower than its two lines need, so a small window folds the label rather than
    // cutting its end.
    switchLabel->setMinimumWidth(std::max(140, twoLineWidth(label, switchLabel->designFont())));
    switchLayout->addWidget(switchLabel, 1);
    ovInstantTooltip(switchRow, QStringLiteral("Temperatury w pasku menu"),
        QStringLiteral(
            "Na górze ekranu, obok zegara: „Procesor 48° · Grafika 41°”. Odświeżane na żywo."),
        320);
    controls->addWidget(switchRow, 0, Qt::AlignVCenter);
    refresh_ = new OV3Button(QStringLiteral("Odśwież"), QStringLiteral("arrow.clockwise"),
        OV3ButtonStyleKind::ghostSmall(), false, [this] {
            if (monitor_)
                monitor_->refresh();
        });
    refresh_->setObjectName(QStringLiteral("temps-refresh"));
    controls->addWidget(refresh_, 0, Qt::AlignVCenter);
    header->addTrailing(group, 1);
    return header;
}

QWidget* TemperatureScreen3::makeSensorTiles()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    for (const SensorRow& sensor : kSensors) {
        auto* tile = new TemperatureTile(QString::fromUtf8(sensor.title),
            QString::fromUtf8(sensor.symbol), sensor.style, std::nullopt, sensor.kind, {});
        // The tiles share the row's width whatever their content asks, so that a narrow
        // window keeps the whole row in view.
        tile->setSizePolicy(QSizePolicy::Ignored, tile->sizePolicy().verticalPolicy());
        layout->addWidget(tile, 1, Qt::AlignVCenter);
        tiles_.append(tile);
    }
    return row;
}

QWidget* TemperatureScreen3::makeLoadCard()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    cpuPill_ = new AppListPill(AppListPill::small());
    cpuLoad_ = new LoadTile(QStringLiteral("Procesor"), QStringLiteral("cpu"), OV3::Palette::blue(),
        OV3::IconStyle::blue, cpuPill_);
    cpuLoad_->setObjectName(QStringLiteral("temps-load-cpu"));
    cpuLoad_->setAction([this] { toggleCPUApps(); });
    auto* usual = OV3Stack::text(QStringLiteral("zwykle: gry, wideo, przeglądarka"),
        OV3Fonts::system(11, QFont::DemiBold), OV3::Palette::ink3());
    gpuLoad_ = new LoadTile(QStringLiteral("Grafika"), QStringLiteral("paintpalette.fill"),
        OV3::Palette::indigo(), OV3::IconStyle::indigo, usual);
    gpuLoad_->setObjectName(QStringLiteral("temps-load-gpu"));
    fans_ = new FanTile;
    for (QWidget* tile : std::initializer_list<QWidget*> { cpuLoad_, gpuLoad_, fans_ }) {
        tile->setSizePolicy(QSizePolicy::Ignored, tile->sizePolicy().verticalPolicy());
        layout->addWidget(tile, 1);
    }
    return row;
}

void TemperatureScreen3::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    subscribe();
}

void TemperatureScreen3::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    unsubscribe();
}

void TemperatureScreen3::subscribe()
{
    if (subscribed_ || !monitor_)
        return;
    subscribed_ = true;
    monitor_->syncStatusItem();
    monitor_->addScreenSubscriber();
    monitor_->setWantsMemoryApps(showMemoryApps_);
    monitor_->refresh();
}

void TemperatureScreen3::unsubscribe()
{
    if (!subscribed_)
        return;
    subscribed_ = false;
    if (monitor_) {
        monitor_->removeScreenSubscriber();
        monitor_->setWantsMemoryApps(false);
    }
}

void TemperatureScreen3::showReadings()
{
    if (!monitor_)
        return;
    const TemperatureMonitor& m = *monitor_;
    const TemperatureReading& reading = m.reading();
    const bool reads = showsReading();
    head_->subtitleText()->setText(TemperatureScreenRules::subtitle(reading, reads));
    refresh_->setEnabled(!reads);
    const bool notice = TemperatureScreenRules::showsSensorNotice(m.unavailable(), reads);
    // A pass seen to run on a machine without sensors hides the notice while it runs: its
    // place is kept meanwhile, so that the cards below do not move up and back.
    const bool keepPlace = !notice && m.unavailable() && reads;
    noticePlace_->setVisible(notice || keepPlace);
    notice_->setVisible(notice);
    for (TemperatureTile* tile : tiles_) {
        const Kind kind = kSensors[tiles_.indexOf(tile)].kind;
        const auto found = m.history().find(kind);
        tile->setReading(valueOf(reading, kind),
            found == m.history().end() ? QList<TemperatureSample>() : found->second);
    }
    // Asked as the readings come, not as a pass begins: the answer lists the power supplies.
    if (!m.isReading())
        tiles_.last()->setVisible(hasBattery_ && hasBattery_());
    cpuLoad_->setLoad(m.load().cpu, m.loadHistory().value(QStringLiteral("cpu")));
    gpuLoad_->setLoad(m.load().gpu, m.loadHistory().value(QStringLiteral("gpu")));
    // Empty fans speak of a fanless Mac only where the controller counted them.
    fans_->setVisible(m.fansRead() && m.fansCounted());
    fans_->setFans(m.fans());
    memory_->setVisible(m.memory().has_value());
    if (m.memory())
        memory_->setMemory(*m.memory());
    showSwitch();
    showLists();
}

bool TemperatureScreen3::showsReading()
{
    const TemperatureMonitor& m = *monitor_;
    if (!m.isRoutinePass()) {
        readingUnseen_.reset();
        readingShown_ = m.isReading();
    } else if (!readingShown_ && !readingUnseen_) {
        // Most of the tick's passes end long before anybody could see them begin: one that
        // brings what the last one brought then changes nothing on the screen.
        readingUnseen_ = clock_->start(readingUnseenFor, false, [this] {
            readingShown_ = true;
            showReadings();
        });
    }
    return readingShown_;
}

void TemperatureScreen3::showSwitch()
{
    // Drawn again only when the setting it shows has changed since.
    if (monitor_ && switchShown_ != monitor_->menuBarTemps()) {
        switchShown_ = monitor_->menuBarTemps();
        switch_->update();
    }
}

void TemperatureScreen3::toggleCPUApps()
{
    showCPUApps_ = !showCPUApps_;
    if (monitor_) {
        monitor_->setWantsCPUApps(showCPUApps_);
        // Filled by a pass of its own rather than at the next tick.
        if (showCPUApps_)
            monitor_->refresh();
    }
    showLists();
}

void TemperatureScreen3::toggleMemoryApps()
{
    showMemoryApps_ = !showMemoryApps_;
    if (monitor_) {
        // The footprints are read only while the list is open, and at once when it opens.
        monitor_->setWantsMemoryApps(showMemoryApps_);
        if (showMemoryApps_)
            monitor_->refresh();
    }
    showLists();
}

void TemperatureScreen3::showLists()
{
    if (!monitor_)
        return;
    cpuPill_->setOpen(showCPUApps_);
    memory_->listPill()->setOpen(showMemoryApps_);
    cpuEntries_ = monitor_->topCPUApps();
    memoryEntries_ = monitor_->topMemoryApps();
    cpuApps_->setVisible(showCPUApps_);
    if (showCPUApps_)
        cpuApps_->setRows(AppListCard::rowsOf(cpuEntries_));
    const bool memoryShown = showMemoryApps_ && monitor_->memory().has_value();
    if (memoryShown)
        memoryApps_->setRows(AppListCard::rowsOf(memoryEntries_));
    if (memoryFade_.target() != (memoryShown ? 1 : 0)) {
        if (memoryShown) {
            memoryApps_->setEnabled(true);
            memoryApps_->show();
        } else {
            // A list on its way out takes no click and no key: the keyboard goes back to the
            // card that closed it.
            if (memoryApps_->isAncestorOf(QApplication::focusWidget()))
                memory_->setFocus(Qt::OtherFocusReason);
            memoryApps_->setEnabled(false);
        }
        memoryFade_.change(memoryShown ? 1 : 0, OV3Motion::hover());
    }
    chainFocus();
}

void TemperatureScreen3::showMemoryFade()
{
    const qreal shown = memoryFade_.value();
    // Drawn straight when at rest: an effect paints through a picture of its own, and the
    // focus rings of the list's buttons are drawn at full strength.
    memoryFadeEffect_->setEnabled(shown < 1);
    memoryFadeEffect_->setOpacity(shown);
    if (shown == 0 && !memoryFade_.isRunning())
        memoryApps_->hide();
}

qreal TemperatureScreen3::memoryAppsOpacity() const
{
    if (memoryApps_->isHidden())
        return 0;
    return memoryFadeEffect_->isEnabled() ? memoryFadeEffect_->opacity() : 1;
}

void TemperatureScreen3::setMotionClock(const OV3Transition::Clock& clock)
{
    for (TemperatureTile* tile : tiles_)
        tile->setMotionClock(clock);
    fans_->setMotionClock(clock);
    memory_->ring()->setClock(clock);
    memoryFade_.setClock(clock);
}

void TemperatureScreen3::presentConfirmations()
{
    QPointer<TemperatureScreen3> self(this);
    QPointer<TemperatureMonitor> monitor = monitor_;
    // Both quits belong to the monitor and the toasts, which outlive this screen.
    const auto cpu = pendingCPUQuit_;
    cpuConfirmation_.follow(
        sheets_.data(), cpu.has_value(),
        [self, cpu]() -> std::optional<OVConfirmCopy::Copy> {
            if (!self || !cpu)
                return std::nullopt;
            return AppListRules::cpuQuitCopy(*cpu);
        },
        [monitor, cpu] {
            if (monitor && cpu)
                monitor->quitCPUApp(*cpu);
        },
        [self] {
            if (!self)
                return;
            self->pendingCPUQuit_.reset();
            self->presentConfirmations();
        });
    const auto memory = pendingQuit_;
    QPointer<OV3ToastCenter> toasts = toasts_;
    memoryConfirmation_.follow(
        sheets_.data(), memory.has_value(),
        [self, memory]() -> std::optional<OVConfirmCopy::Copy> {
            if (!self || !memory)
                return std::nullopt;
            return AppListRules::memoryQuitCopy(*memory);
        },
        [monitor, toasts, memory] {
            if (!monitor || !memory)
                return;
            const bool started = monitor->quitMemoryApp(*memory);
            if (toasts)
                toasts->show(AppListRules::quitToast(memory->name, started));
        },
        [self] {
            if (!self)
                return;
            self->pendingQuit_.reset();
            self->presentConfirmations();
        });
}

void TemperatureScreen3::chainFocus()
{
    // The lists' rows are built after the cards below them, so the reading order is set
    // here rather than left to the order of creation.
    QList<QWidget*> chain { switch_, refresh_, notice_->actionButton(), cpuLoad_ };
    if (showCPUApps_)
        chain += cpuApps_->focusChain();
    chain.append(memory_);
    if (memoryFade_.target() == 1)
        chain += memoryApps_->focusChain();
    OV3TabChain::order(chain);
}
