/*
 * Lays out the battery page once and afterwards changes only what new data affects.
 * BatteryScreenState signals each change to refresh(), which updates the button and the chart and
 * swaps the card in the main area when the phase or the reading's id differs from what is shown.
 * The history signals its own changes straight to refreshChart(). Showing and hiding the widget
 * starts and stops the state's periodic reading. The make functions for the head, main area and
 * chart card must run before the first refresh(), because it uses the widgets they store.
 */
#include "Views3/Screens/Health/BatteryScreen3.h"

#include "DesignSystem3/Controls/OV3Badge.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Graphics/OV3Icon3D.h"
#include "DesignSystem3/Graphics/SymbolGlyph.h"
#include "DesignSystem3/Measures/OV3DiskGauge.h"
#include "DesignSystem3/Surfaces/OV3GlassCard.h"
#include "DesignSystem3/Surfaces/OV3HRow.h"
#include "DesignSystem3/Surfaces/OV3InfoBox.h"
#include "DesignSystem3/Surfaces/OV3ScreenHead.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Foundation/Clock.h"
#include "Services/Health/BatteryHealthService.h"
#include "Services/Health/BatteryHistory.h"
#include "Views3/Components/ScreenPage.h"
#include "Views3/Screens/Health/BatteryChart.h"
#include "Views3/Screens/Health/HealthLayout.h"
#include "Views3/Screens/Health/StatusDot.h"
#include "Views3/Screens/ScreenContext.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace
{

constexpr qreal kCardRadius = HealthLayout::cardRadius;
// Shared by the ring card and its loading placeholder, so the left column keeps its width when the
// reading replaces the skeleton.
constexpr int kRingWidth = 330;

using HealthLayout::bareColumn;
using HealthLayout::bareRow;
using HealthLayout::text;

// A legend entry: the colour's dot and its meaning.
QWidget* znacznik(const QColor& kolor, const QString& opis, QWidget* parent)
{
    auto* entry = new QWidget(parent);
    auto* row = bareRow(entry, 6);
    row->addWidget(new StatusDot(7, kolor, false, entry), 0, Qt::AlignVCenter);
    row->addWidget(text(opis, OV3Fonts::system(12), OV3::Palette::ink3(), entry));
    return entry;
}

} // namespace

BatteryScreen3::BatteryScreen3(
    BatteryScreenState::Services services, BatteryHistory& history, QWidget* parent)
    : QWidget(parent)
    , state_(new BatteryScreenState(std::move(services), this))
    , history_(&history)
{
    setObjectName(QStringLiteral("screen-battery"));
    auto* outer = bareColumn(this, 0);
    page_ = new ScreenPage(this);
    outer->addWidget(page_);
    QVBoxLayout* column = page_->column();
    column->setContentsMargins(44, 0, 44, 24);
    column->setSpacing(16);
    // These three calls also set refreshButton_, mainSlot_ and chartCard_ with its label and
    // chart, which refresh() uses without null checks.
    column->addWidget(makeHead());
    column->addWidget(makeMain());
    column->addWidget(makeChartCard());
    column->addWidget(new OV3InfoBox(QStringLiteral("Co sprawdzamy?"),
        QStringLiteral(
            "Kondycja baterii to jej faktyczna pojemność podzielona przez pojemność "
            "fabryczną. Apple uznaje 80% za koniec gwarantowanej żywotności - poniżej tej "
            "wartości warto zaplanować wymianę. Cykle to liczba pełnych ładowań (od 0 do "
            "100%); im więcej cykli, tym naturalnie niższa pojemność."),
        OV3InfoTone::info, std::nullopt, {}, page_->content()));
    // Takes up the spare height at the bottom, so the cards stay packed at the top when the page
    // is taller than its content, for example while the chart card is hidden.
    column->addStretch(1);

    // Connected only after every part exists. The explicit refresh() then fills the main area for
    // the starting state, as no signal has been sent yet.
    connect(state_, &BatteryScreenState::changed, this, &BatteryScreen3::refresh);
    connect(&history, &BatteryHistory::punktyChanged, this, &BatteryScreen3::refreshChart);
    refresh();
}

BatteryScreen3::~BatteryScreen3() = default;

QWidget* BatteryScreen3::make(const ScreenContext& context, QWidget* parent)
{
    BatteryScreenState::Services services;
    services.read = [] { return BatteryHealthService::read(); };
    // The screen keeps only this pointer, so the context's logger has to live at least as long as
    // the screen.
    services.logger = &context.logger;
    services.clock = &Clock::system();
    return new BatteryScreen3(std::move(services), BatteryHistory::shared(), parent);
}

// Qt can send show events repeatedly, for instance when a minimised window is restored, so this
// relies on appeared() being harmless to call again: it starts a loop only when none is held.
void BatteryScreen3::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    state_->appeared();
}

// Ends the five-second loop while the screen is out of view; the last reading stays in the state
// and is there when the screen returns.
void BatteryScreen3::hideEvent(QHideEvent* event)
{
    state_->disappeared();
    QWidget::hideEvent(event);
}

QWidget* BatteryScreen3::makeHead()
{
    auto* head = new QWidget(page_->content());
    auto* row = bareRow(head, 16);
    row->setContentsMargins(0, 24, 0, 0);
    // The heading takes the stretch of 1, which pushes the refresh button to the right edge.
    row->addWidget(new OV3ScreenHead(QStringLiteral("Analiza"), QStringLiteral("Stan baterii"),
                       QStringLiteral("Pojemność, pełne ładowania i temperatura odczytane prosto z "
                                      "baterii."),
                       false, head),
        1);
    // The press runs readBattery() synchronously, so refresh() is called twice before the handler
    // returns: first with loading on, then with the result. The main area may therefore be
    // replaced during the press.
    refreshButton_ = new OV3Button(
        QStringLiteral("Odśwież dane"), QStringLiteral("arrow.clockwise"),
        OV3ButtonStyleKind::ghostSmall(), false, [this] { state_->readBattery(); }, head);
    refreshButton_->setObjectName(QStringLiteral("battery-refresh"));
    row->addWidget(refreshButton_, 0, Qt::AlignVCenter);
    return head;
}

// Leaves an empty holder whose layout is kept in mainSlot_. refresh() puts one card at a time into
// it, and the card builders use the holder as parent.
QWidget* BatteryScreen3::makeMain()
{
    auto* holder = new QWidget(page_->content());
    mainSlot_ = bareColumn(holder, 0);
    return holder;
}

void BatteryScreen3::refresh()
{
    refreshButton_->setEnabled(!state_->loading());
    // The seven days end now, so each reading moves the chart's window too.
    refreshChart();
    const BatteryTexts::Phase phase = state_->phase();
    // Without a reading the id is null, so two refreshes in the same phase with no reading count
    // as equal and keep the card. On the first call shownPhase_ is empty and equals no phase, so a
    // card is always built then.
    const QUuid reading = state_->info() ? state_->info()->id : QUuid();
    if (shownPhase_ == phase && shownReading_ == reading)
        return;
    shownPhase_ = phase;
    shownReading_ = reading;
    // Taken out at once, so nothing finds the old cards; deleted later, as the press that
    // led here may still be running inside them.
    if (main_) {
        main_->hide();
        main_->setParent(nullptr);
        main_->deleteLater();
    }
    QWidget* parent = mainSlot_->parentWidget();
    // Each branch has to assign main_, because it may still point at the widget just handed to
    // deleteLater(), and the line after the switch adds it to the layout.
    switch (phase) {
    case BatteryTexts::Phase::waiting:
        main_ = loadingCard();
        break;
    case BatteryTexts::Phase::reading:
        // The dereference relies on the reading phase being reported only while info() holds a
        // value.
        main_ = readingRow(*state_->info());
        break;
    case BatteryTexts::Phase::noBattery:
        main_ = noBatteryCard();
        break;
    case BatteryTexts::Phase::notMeasurable:
        main_ = new OV3InfoBox(QStringLiteral("Nie udało się odczytać kondycji baterii"),
            QStringLiteral("Nie udało się odczytać pełnej pojemności baterii. To nie znaczy, że "
                           "bateria jest zużyta. Spróbuj odświeżyć dane."),
            OV3InfoTone::info, std::nullopt, {}, parent);
        main_->setObjectName(QStringLiteral("battery-unavailable"));
        break;
    }
    // The layout also shows the new card if the holder is already on screen, so no show() call is
    // needed.
    mainSlot_->addWidget(main_);
}

// Describes a skeleton in the outline of the real cards: the same ring width and symbol, and seven
// placeholder lines for the parameters. The accessible name tells a screen reader what the grey
// shapes stand for.
QWidget* BatteryScreen3::loadingCard()
{
    HealthLayout::SkeletonShape shape;
    shape.ringWidth = kRingWidth;
    shape.symbol = QStringLiteral("battery.100");
    shape.ringBars = { { 90, 16 }, { 220, 12 } };
    shape.titleBar = { 160, 14 };
    shape.subtitleBar = { 260, 11 };
    shape.lines = 7;
    shape.lineLabel = { 140, 12 };
    shape.lineValue = { 90, 12 };
    shape.lineGap = 12;
    shape.paramsFillRow = false;
    shape.accessibleName = QStringLiteral("Odczytuję dane baterii");
    QWidget* shimmer = HealthLayout::skeletonCards(shape);
    shimmer->setParent(mainSlot_->parentWidget());
    shimmer->setObjectName(QStringLiteral("battery-loading"));
    return shimmer;
}

QWidget* BatteryScreen3::noBatteryCard()
{
    auto* content = new QWidget();
    auto* column = bareColumn(content, 10);
    // This stretch and its twin at the end centre the contents vertically within the card's
    // minimum height of 260.
    column->addStretch(1);
    column->addWidget(new SymbolGlyph(QStringLiteral("minus.plus.batteryblock"), 30,
                          OV3::Palette::ink3(), content),
        0, Qt::AlignHCenter);
    OV3TextBlock* title = text(QStringLiteral("Ten Mac nie ma baterii"),
        OV3Fonts::system(15, QFont::Bold), OV3::Palette::ink(), content);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title, 0, Qt::AlignHCenter);
    OV3TextBlock* message = text(
        QStringLiteral("Kondycję baterii pokazujemy tylko na laptopach (MacBook). Komputery "
                       "stacjonarne - Mac mini, iMac czy Mac Studio - zasilane są z gniazdka."),
        OV3Fonts::system(13), OV3::Palette::ink2(), content);
    message->setAlignment(Qt::AlignHCenter);
    message->setMaximumWidth(420);
    // Centred by stretches beside it rather than by the column's alignment, which would give
    // the text the height of its widest line and cut its last one.
    auto* centred = new QWidget(content);
    auto* centring = bareRow(centred, 0);
    centring->addStretch(1);
    // The factor of 100 against 1 on each side gives the text nearly all the width until it
    // reaches its maximum of 420; the sides then share the rest. In a row 620 wide each side gets
    // 100.
    centring->addWidget(message, 100);
    centring->addStretch(1);
    column->addWidget(centred);
    column->addStretch(1);
    OV3GlassCard* card = ov3Glass(content, kCardRadius, 24);
    card->setParent(mainSlot_->parentWidget());
    card->setMinimumHeight(260);
    card->setObjectName(QStringLiteral("battery-none"));
    return card;
}

// The ring card keeps its fixed width and the parameters take what is left: a row 900 wide gives
// 330 to the ring, 16 to the gap and 554 to the parameters. Top alignment holds the parameters at
// their own height, while the ring card may stretch to the height of the row.
QWidget* BatteryScreen3::readingRow(const BatteryHealthInfo& info)
{
    auto* cards = new QWidget(mainSlot_->parentWidget());
    cards->setObjectName(QStringLiteral("battery-reading"));
    auto* row = bareRow(cards, 16);
    row->addWidget(ringCard(info));
    row->addWidget(paramsCard(info), 1, Qt::AlignTop);
    return cards;
}

// Gauge and status dot both take their colour from gradeOf(), and paramsCard() asks the same
// function for its badge, so the two cards agree on the grade. The card is returned without a
// place of its own; adding it to the row in readingRow() gives it its parent.
QWidget* BatteryScreen3::ringCard(const BatteryHealthInfo& info)
{
    const BatteryTexts::Grade grade = BatteryTexts::gradeOf(info);
    auto* content = new QWidget();
    auto* column = bareColumn(content, 0);
    column->addWidget(
        new OV3DiskGauge(double(info.healthPercent()) / 100.0, grade.color,
            QStringLiteral("kondycji"), std::nullopt, QStringLiteral("battery.100"), content),
        0, Qt::AlignHCenter);
    column->addSpacing(14);
    auto* status = new QWidget(content);
    auto* statusRow = bareRow(status, 8);
    statusRow->addWidget(new StatusDot(9, grade.color, true, status), 0, Qt::AlignVCenter);
    OV3TextBlock* gradeText
        = text(grade.text, OV3Fonts::system(15, QFont::Bold), OV3::Palette::ink(), status);
    gradeText->setObjectName(QStringLiteral("battery-grade"));
    statusRow->addWidget(gradeText);
    column->addWidget(status, 0, Qt::AlignHCenter);
    column->addSpacing(6);
    OV3TextBlock* verdict
        = text(info.plainVerdict(), OV3Fonts::system(12.5), OV3::Palette::ink3(), content);
    verdict->setAlignment(Qt::AlignHCenter);
    column->addWidget(verdict);
    column->addStretch(1);
    OV3GlassCard* card = ov3Glass(content, kCardRadius, 16);
    // Fixed across and expanding down, so the card can match a taller parameters card beside it;
    // the stretch above collects the extra height below the verdict.
    card->setFixedWidth(kRingWidth);
    card->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    return card;
}

// Builds a header with the grade badge and, under it, one row for each entry of batteryRows(), in
// that order. Nothing here is updated later: a reading with another id gets a whole new card from
// refresh().
QWidget* BatteryScreen3::paramsCard(const BatteryHealthInfo& info)
{
    const BatteryTexts::Grade grade = BatteryTexts::gradeOf(info);
    auto* content = new QWidget();
    auto* column = bareColumn(content, 12);
    auto* header = new QWidget(content);
    auto* headerRow = bareRow(header, 10);
    headerRow->addWidget(
        new OV3Icon3D(OV3::IconStyle::indigo, 30, QStringLiteral("battery.100"), header));
    auto* titles = new QWidget(header);
    auto* titlesColumn = bareColumn(titles, 1);
    titlesColumn->addWidget(text(QStringLiteral("Parametry baterii"),
        OV3Fonts::system(15, QFont::Bold), OV3::Palette::ink(), titles));
    OV3TextBlock* subtitle = text(
        BatteryTexts::paramsSubtitle(info), OV3Fonts::system(12.5), OV3::Palette::ink3(), titles);
    // Beside the badge in a narrow window the capacity and serial number wrap, never cut.
    titlesColumn->addWidget(subtitle);
    // The titles take the spare width, which keeps the badge at the right edge and leaves the
    // subtitle as much room as possible before it wraps.
    headerRow->addWidget(titles, 1);
    headerRow->addSpacing(8);
    auto* badge = new OV3Badge(grade.text, grade.badge, header);
    badge->setObjectName(QStringLiteral("battery-badge"));
    headerRow->addWidget(badge, 0, Qt::AlignVCenter);
    column->addWidget(header);

    auto* rows = new QWidget(content);
    rows->setObjectName(QStringLiteral("battery-rows"));
    auto* rowsColumn = bareColumn(rows, 0);
    const QList<BatteryTexts::Row> data = BatteryTexts::batteryRows(info);
    // The alternating flag is true for rows 0, 2, 4 and so on, starting with the first.
    for (qsizetype i = 0; i < data.size(); ++i)
        rowsColumn->addWidget(new OV3HRow(
            data[i].label, data[i].value, data[i].assessment, data[i].status, i % 2 == 0, rows));
    column->addWidget(rows);
    return ov3Glass(content, kCardRadius, 18);
}

// Built once and kept for the life of the screen, unlike the cards in the main area. The time
// label starts empty and the chart without points; refreshChart() fills both.
QWidget* BatteryScreen3::makeChartCard()
{
    auto* content = new QWidget();
    auto* column = bareColumn(content, 10);
    auto* top = new QWidget(content);
    auto* topRow = bareRow(top, 8);
    topRow->addWidget(text(QStringLiteral("Praca na baterii"), OV3Fonts::system(15, QFont::Bold),
        OV3::Palette::ink(), top));
    topRow->addStretch(1);
    chartTime_ = text(QString(), OV3Fonts::system(13, QFont::DemiBold), OV3::Palette::green(), top);
    chartTime_->setObjectName(QStringLiteral("battery-time"));
    topRow->addWidget(chartTime_);
    column->addWidget(top);
    column->addWidget(text(QStringLiteral("Ostatnie 7 dni. Kropki to chwile, w których podłączyłeś "
                                          "zasilacz."),
        OV3Fonts::system(12.5), OV3::Palette::ink2(), content));
    chart_ = new BatteryChart(content);
    column->addWidget(chart_);
    auto* legend = new QWidget(content);
    auto* legendRow = bareRow(legend, 14);
    // The legend uses the same two palette colours as BatteryChart::paintEvent(), so a change of
    // colour there has to be made here too.
    legendRow->addWidget(znacznik(OV3::Palette::green(), QStringLiteral("poziom baterii"), legend));
    legendRow->addWidget(
        znacznik(OV3::Palette::amber(), QStringLiteral("podłączenie zasilacza"), legend));
    legendRow->addStretch(1);
    column->addWidget(legend);
    chartCard_ = ov3Glass(content, kCardRadius, 18);
    // The card needs a parent before refreshChart() calls setVisible() on it, since a widget
    // without one would open as a separate window.
    chartCard_->setParent(page_->content());
    chartCard_->setObjectName(QStringLiteral("battery-chart"));
    return chartCard_;
}

void BatteryScreen3::refreshChart()
{
    // history_ is a QPointer and becomes null if the history is destroyed first; the card is then
    // hidden just as for an empty history.
    const bool has = history_ && !history_->punkty().isEmpty();
    chartCard_->setVisible(has);
    // The old label and points stay in place, unseen, and are replaced before the card is next
    // drawn with samples.
    if (!has)
        return;
    chartTime_->setText(BatteryTexts::opisCzasu(history_->czasNaBaterii()));
    chart_->setPoints(history_->punkty(), history_->punktyLadowania());
}
