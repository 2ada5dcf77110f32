/*
 * Builds a fixed column of cards and footer buttons once, then only rewrites their texts, colours,
 * bars and visibility. The constructor creates each card through makeCard, which leaves pointers
 * to the changeable parts in that card's Figures. Signals from the monitor and the model both lead
 * to refresh, which reads the two again in full, lets the panel rules turn the values into wording
 * and colours, and writes the results through those pointers. Clicks go the other way, through
 * small functions that hand a screen to the open callback.
 */
#include "Views3/MenuBarPanel3.h"

#include "App/MenuBarPanelModel.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Focus/OV3DefaultButton.h"
#include "DesignSystem3/Graphics/OV3BrandLogo.h"
#include "DesignSystem3/Graphics/OV3Orb.h"
#include "DesignSystem3/Surfaces/OV3Stack.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Platform/Symbols.h"
#include "Services/Monitor/TemperatureMonitor.h"
#include "Views3/MenuBarBar3.h"
#include "Views3/MenuBarCard3.h"
#include "Views3/MenuBarIconButton3.h"
#include "Views3/MenuBarPanelRules.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace Rules = MenuBarPanelRules;

// A round dot that takes its colour from the status line; refresh sets it at the end of the
// panel's constructor, before the first paint.
class MenuBarPanel3::StatusDot : public QWidget
{
public:
    StatusDot() { setFixedSize(7, 7); }
    void setColor(const QColor& color)
    {
        color_ = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color_);
        painter.drawEllipse(QRectF(rect()));
    }

private:
    QColor color_;
};

// The texts of one card, rewritten at every redraw.
struct MenuBarPanel3::Figures {
    OV3TextBlock* detail = nullptr;
    // Made for the battery card alone and null on the others, so only the battery part of refresh
    // may use it.
    OV3TextBlock* second = nullptr;
    // Null on cards that are buttons themselves; in practice the disk and memory cards have one.
    MenuBarBar3* bar = nullptr;
};

namespace
{

// The card's right end on cards that are buttons themselves.
QWidget* chevron()
{
    class Chevron : public QWidget
    {
    public:
        Chevron() { setFixedSize(12, 16); }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            Platform::Symbols::draw(painter, QStringLiteral("chevron.right"), QRectF(rect()), 11,
                QFont::Bold, OV3::Palette::ink3());
        }
    };
    // Returned without a parent; makeCard puts it into a layout, and the card's widget then owns
    // it.
    return new Chevron;
}

// Starts empty, because refresh supplies the wording; the line limit keeps a long text from
// stretching the card without end.
OV3TextBlock* detailText(qreal points, const QColor& color, int lines)
{
    auto* text = OV3Stack::text({}, OV3Fonts::system(points, QFont::Normal, true), color);
    text->setMaxLines(lines);
    return text;
}

} // namespace

MenuBarPanel3::MenuBarPanel3(TemperatureMonitor& monitor, MenuBarPanelModel& model,
    MenuBarPanelWindow::Open open, QWidget* parent)
    : QWidget(parent)
    , monitor_(&monitor)
    , model_(&model)
    , open_(std::move(open))
    , disk_(std::make_unique<Figures>())
    , memory_(std::make_unique<Figures>())
    , processor_(std::make_unique<Figures>())
    , fans_(std::make_unique<Figures>())
    , battery_(std::make_unique<Figures>())
{
    setObjectName(QStringLiteral("menubar-panel"));
    setFixedWidth(panelWidth);
    auto* column = new QVBoxLayout(this);
    // Margins of 14 on both sides leave 332 of the panel's 360 points for the cards.
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);

    // Header.
    auto* headerContent = new QWidget;
    auto* headerRow = new QHBoxLayout(headerContent);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(12);
    headerRow->addWidget(new OV3BrandLogo(40, 0.225));
    auto* names = new QVBoxLayout;
    names->setSpacing(4);
    names->addWidget(OV3Stack::text(
        QStringLiteral("Zorbelin"), OV3Fonts::system(17, QFont::ExtraBold), OV3::Palette::ink()));
    auto* statusRow = new QHBoxLayout;
    statusRow->setSpacing(6);
    statusDot_ = new StatusDot;
    statusRow->addWidget(statusDot_, 0, Qt::AlignVCenter);
    statusText_ = OV3Stack::text({}, OV3Fonts::system(13, QFont::DemiBold), OV3::Palette::vOK());
    statusText_->setMaxLines(1);
    statusText_->setMinimumScale(0.85);
    statusRow->addWidget(statusText_, 1);
    names->addLayout(statusRow);
    headerRow->addLayout(names, 1);
    // The empty action makes the header a plain surface that takes no focus or clicks.
    auto* headerCard = new MenuBarCard3(headerContent, {});
    headerCard->setObjectName(QStringLiteral("menubar-header"));
    header_ = headerCard;
    column->addWidget(headerCard);

    // Makes a click handler for one destination. The screen is captured by value because the
    // handler outlives this constructor, while open_ is looked up at the click and skipped when
    // empty. No screen at all is passed on as nullopt, as the footer's open button does.
    const auto go = [this](std::optional<OV3Screen> screen) {
        return [this, screen] {
            if (open_)
                open_(screen);
        };
    };
    // Disk and memory pass an empty action and carry a button of their own, so that button is what
    // can be clicked and the card gets a bar. The three cards after them pass a chevron and an
    // action, which makes the whole card the button.
    diskCard_ = makeCard(QStringLiteral("menubar-disk"), OV3::OrbStyle::cyan,
        QStringLiteral("internaldrive"), QStringLiteral("Miejsce na dysku"), *disk_,
        new OV3Button(QStringLiteral("Posprzątaj"), std::nullopt, OV3ButtonStyleKind::ghostSmall(),
            false, go(OV3Screen::junk)),
        {});
    memoryCard_ = makeCard(QStringLiteral("menubar-memory"), OV3::OrbStyle::indigo,
        QStringLiteral("memorychip"), QStringLiteral("Pamięć"), *memory_,
        new OV3Button(QStringLiteral("Zwolnij"), std::nullopt, OV3ButtonStyleKind::ghostSmall(),
            false, go(OV3Screen::temps)),
        {});
    processorCard_
        = makeCard(QStringLiteral("menubar-cpu"), OV3::OrbStyle::blue, QStringLiteral("cpu"),
            QStringLiteral("Procesor"), *processor_, chevron(), go(OV3Screen::temps));
    // The title is left empty here since refresh chooses singular or plural from the number of
    // fans.
    fansCard_ = makeCard(QStringLiteral("menubar-fans"), OV3::OrbStyle::teal,
        QStringLiteral("fanblades"), {}, *fans_, chevron(), go(OV3Screen::temps));
    batteryCard_ = makeCard(QStringLiteral("menubar-battery"), OV3::OrbStyle::green,
        QStringLiteral("battery.100"), QStringLiteral("Bateria"), *battery_, chevron(),
        go(OV3Screen::battery));
    // The order of this list is the order on screen; cards hidden later take no room in the
    // column.
    for (QWidget* card : { diskCard_, memoryCard_, processorCard_, fansCard_, batteryCard_ })
        column->addWidget(card);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(0, 2, 0, 0);
    footer->setSpacing(10);
    auto* openButton = new OV3Button(QStringLiteral("Otwórz Zorbelin"), QStringLiteral("macwindow"),
        OV3ButtonStyleKind::primary(OV3::Theme::smart), true, go(std::nullopt));
    openButton->setObjectName(QStringLiteral("menubar-open"));
    footer->addWidget(openButton, 1);
    auto* settings = new MenuBarIconButton3(
        QStringLiteral("gearshape.fill"), QStringLiteral("Ustawienia"), go(OV3Screen::settings));
    settings->setObjectName(QStringLiteral("menubar-settings"));
    footer->addWidget(settings);
    column->addLayout(footer);

    // Either source can change alone, and refresh reads both, so one slot serves the two signals.
    connect(&monitor, &TemperatureMonitor::readingChanged, this, &MenuBarPanel3::refresh);
    connect(&model, &MenuBarPanelModel::changed, this, &MenuBarPanel3::refresh);
    // Fills the texts and hides unavailable cards at once, rather than leaving empty labels until
    // the first signal. It must come last, as it uses every card and label made above.
    refresh();
}

// Defined here and not in the header, because destroying the unique_ptr members needs the full
// definition of Figures.
MenuBarPanel3::~MenuBarPanel3() = default;

// Assembles orb, texts and trailing widget in a row and wraps them in a card. The caller's figures
// receive the labels that refresh will rewrite, so each card needs a Figures of its own. Object
// names set here are also used for finding parts later.
MenuBarCard3* MenuBarPanel3::makeCard(const QString& name, OV3::OrbStyle orbStyle,
    const QString& symbol, const QString& title, Figures& figures, QWidget* trailing,
    std::function<void()> action)
{
    // Read before the action is moved into the card below; afterwards it could no longer tell the
    // two kinds of card apart.
    const bool isButton = static_cast<bool>(action);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new OV3Orb(orbStyle, 44, symbol, 0.44, false), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(isButton ? 3 : 5);
    auto* titleText
        = OV3Stack::text(title, OV3Fonts::system(13.5, QFont::Bold), OV3::Palette::ink());
    titleText->setObjectName(QStringLiteral("title"));
    texts->addWidget(titleText);
    // Two lines are needed by the processor card, whose temperature and load are joined by a line
    // break.
    figures.detail = detailText(12.5, OV3::Palette::ink2(), 2);
    figures.detail->setObjectName(QStringLiteral("detail"));
    texts->addWidget(figures.detail);
    if (name == QStringLiteral("menubar-battery")) {
        figures.second = detailText(12, OV3::Palette::ink3(), 1);
        figures.second->setObjectName(QStringLiteral("second"));
        texts->addWidget(figures.second);
    }
    if (!isButton) {
        figures.bar = new MenuBarBar3;
        texts->addWidget(figures.bar);
    }
    row->addLayout(texts, 1);
    row->addWidget(trailing, 0, Qt::AlignVCenter);
    auto* card = new MenuBarCard3(content, std::move(action));
    card->setObjectName(name);
    return card;
}

// Brings every card in line with the present values. It keeps no record of what changed, so it can
// be called at any time and as often as wanted.
void MenuBarPanel3::refresh()
{
    // Both are QPointers and turn null when their object is destroyed, after which the panel keeps
    // what it last showed.
    if (!monitor_ || !model_)
        return;
    const TemperatureMonitor& monitor = *monitor_;
    const MenuBarPanelModel& model = *model_;

    // The status is worked out from the same values as the cards below, so header and cards
    // describe one moment.
    const auto status = Rules::status(
        model, monitor.batteryInfo(), monitor.memory(), monitor.reading().cpu, monitor.fansRead());
    statusDot_->setColor(status.color);
    statusText_->setText(status.text);
    statusText_->setColor(status.color);
    header_->setAccessibleName(QStringLiteral("Zorbelin, ") + status.text);

    const auto disk = Rules::diskDetail(model);
    disk_->detail->setText(disk.text);
    disk_->detail->setColor(disk.color);
    // With no total known yet there is no share to draw, so the bar is hidden and the text stands
    // alone.
    disk_->bar->setVisible(model.diskTotal() > 0);
    disk_->bar->setFill(model.usedFraction(), Rules::diskBarColors(model.usedFraction()));
    diskCard_->setAccessibleName(QStringLiteral("Miejsce na dysku: ") + disk.text);

    const auto& memory = monitor.memory();
    const auto memoryDetail = Rules::memoryDetail(memory);
    memory_->detail->setText(memoryDetail.text);
    memory_->detail->setColor(memoryDetail.color);
    memory_->bar->setVisible(memory.has_value());
    // Without a reading the hidden bar keeps its earlier fill; it is set again before it can be
    // seen with a new one.
    if (memory)
        memory_->bar->setFill(Rules::usedShare(*memory), Rules::memoryBarColors(*memory));
    memoryCard_->setAccessibleName(QStringLiteral("Pamięć: ") + memoryDetail.text);

    const auto cpu = monitor.reading().cpu;
    const auto load = monitor.load().cpu;
    // One known value is enough to show the card; with neither, its text would be empty.
    processorCard_->setVisible(cpu || load);
    const auto processor = Rules::processorDetail(cpu, load);
    processor_->detail->setText(processor.text);
    processor_->detail->setColor(processor.color);
    // The line break becomes a comma on a copy, so the spoken name reads as one phrase while the
    // drawn text keeps its two lines.
    processorCard_->setAccessibleName(QStringLiteral("Procesor: ")
        + QString(processor.text).replace(QLatin1Char('\n'), QStringLiteral(", ")));

    const auto& fans = monitor.fans();
    fansCard_->setVisible(!fans.isEmpty());
    // Found by the object name given in makeCard and used without a null check, so the two names
    // must stay the same.
    fansCard_->findChild<OV3TextBlock*>(QStringLiteral("title"))->setText(Rules::fanTitle(fans));
    const QString fanDetail = Rules::fanDetail(fans);
    fans_->detail->setText(fanDetail);
    fansCard_->setAccessibleName(QStringLiteral("Wentylatory: ") + fanDetail);

    // The model decides whether the card exists, the monitor what it says. A Mac with a battery
    // that has not been read yet therefore shows the card with its waiting text.
    batteryCard_->setVisible(model.hasBattery());
    const auto battery = Rules::batteryLines(monitor.batteryInfo());
    battery_->detail->setText(battery.detail.text);
    battery_->detail->setColor(battery.detail.color);
    battery_->second->setText(battery.health);
    // An empty health line is hidden so that it leaves no gap under the detail.
    battery_->second->setVisible(!battery.health.isEmpty());
    batteryCard_->setAccessibleName(
        QStringLiteral("Bateria: ") + battery.detail.text + QStringLiteral(". ") + battery.health);
}

void MenuBarPanel3::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, OV3::Palette::windowBgStart());
    background.setColorAt(1, OV3::Palette::windowBgEnd());
    painter.fillRect(rect(), background);
}

void MenuBarPanel3::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter are used up only when a default button was really pressed; otherwise they
    // take the normal path like other keys.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && OV3DefaultButton::press(*this))
        return;
    QWidget::keyPressEvent(event);
}
