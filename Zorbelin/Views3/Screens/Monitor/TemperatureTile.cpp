/*
 * Shows one sensor's current temperature, a word for its level and a chart of its history, and
 * lets the pointer pick a past sample. Readings enter through setReading(), which updates the
 * texts, moves the digits and redraws the chart. Pointer events take a second path: eventFilter()
 * passes the chart's mouse moves to pointAt(), which finds the nearest sample and hands it to
 * setHoverSample(). Both paths meet in showValue() and drawCursor(), which read hoverSample_:
 * while it is set, it wins over the current value in the large digits.
 */
#include "Views3/Screens/Monitor/TemperatureTile.h"

#include "DesignSystem3/Graphics/OV3Orb.h"
#include "DesignSystem3/Motion/OV3Motion.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Foundation/OV3Format.h"
#include "Services/Monitor/TemperatureLevel.h"
#include "Views3/Screens/Monitor/MonotoneCurve.h"
#include "Views3/Screens/Monitor/TemperatureTileRules.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QEnterEvent>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QMouseEvent>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace
{

QList<QPointF> points(const QList<TemperatureSample>& history)
{
    QList<QPointF> result;
    result.reserve(history.size());
    for (const TemperatureSample& sample : history)
        result.append({ double(sample.date.toMSecsSinceEpoch()), sample.value });
    return result;
}

void styleAxis(QAbstractAxis* axis, bool grid)
{
    QFont font = OV3Fonts::system(10).font;
    axis->setLabelsFont(font);
    axis->setLabelsColor(OV3::Palette::ink3());
    axis->setLineVisible(false);
    axis->setGridLineVisible(grid);
    axis->setGridLineColor(OV3::Palette::lineGlass());
    axis->setMinorGridLineVisible(false);
    axis->setVisible(false);
}

} // namespace

// Builds the column once, from top to bottom; later readings change texts, visibility and series
// data, not the widgets. digits_ starts at 0 without a value, but that 0 is not shown, because
// showValue() formats an empty optional instead.
TemperatureTile::TemperatureTile(const QString& title, const QString& symbol, OV3::OrbStyle style,
    std::optional<double> value, TemperatureService::Kind kind,
    const QList<TemperatureSample>& history, QWidget* parent)
    : OV3GlassCard(20, 20)
    , title_(title)
    , style_(style)
    , kind_(kind)
    , value_(value)
    , history_(history)
    , digits_(new OV3Transition(value.value_or(0), this))
{
    setParent(parent);
    setAttribute(Qt::WA_Hover);

    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QHBoxLayout;
    header_ = header;
    header->setSpacing(12);
    header->addWidget(new OV3Orb(style, 64, symbol, 0.44, false));
    titleText_ = new OV3TextBlock(title, OV3Fonts::system(15, QFont::Bold), OV3::Palette::ink());
    header->addWidget(titleText_, 0, Qt::AlignVCenter);
    header->addStretch(1);
    layout->addLayout(header);
    layout->addSpacing(14);

    auto* valueRow = new QHBoxLayout;
    valueRow->setSpacing(8);
    valueLabel_ = new OV3TextBlock({}, OV3::Font2::ringValue(), OV3::Palette::ink());
    timeLabel_
        = new OV3TextBlock({}, OV3Fonts::system(12, QFont::Normal, true), OV3::Palette::ink2());
    timeLabel_->hide();
    valueRow->addWidget(valueLabel_, 0, Qt::AlignBottom);
    valueRow->addWidget(timeLabel_, 0, Qt::AlignBottom);
    valueRow->addStretch(1);
    layout->addLayout(valueRow);
    layout->addSpacing(2);
    verdictLabel_ = new OV3TextBlock({}, OV3Fonts::system(13, QFont::DemiBold), {});
    layout->addWidget(verdictLabel_);
    layout->addSpacing(12);

    placeholder_ = new OV3TextBlock(QStringLiteral("Wykres pojawi się po kilku odczytach."),
        OV3Fonts::system(12), OV3::Palette::ink3());
    // Same height as the chart view, so swapping one for the other in drawHistory() leaves the
    // tile's height alone.
    placeholder_->setFixedHeight(kChartHeight);
    layout->addWidget(placeholder_);

    chart_ = new QChart;
    chart_->setAnimationOptions(QChart::NoAnimation);
    chart_->legend()->hide();
    chart_->setBackgroundVisible(false);
    chart_->setPlotAreaBackgroundVisible(false);
    chart_->setMargins({ 0, 0, 0, 0 });
    chart_->setBackgroundRoundness(0);
    chart_->layout()->setContentsMargins(0, 0, 0, 0);

    const QColor main = OV3::main(style);
    // The area's two edges are not added to the chart as series of their own, so they get it as
    // their parent; addSeries() below takes ownership of the other four.
    areaTop_ = new QLineSeries(chart_);
    areaBottom_ = new QLineSeries(chart_);
    area_ = new QAreaSeries(areaTop_, areaBottom_);
    QLinearGradient fill(0, 0, 0, 1);
    fill.setCoordinateMode(QGradient::ObjectBoundingMode);
    fill.setColorAt(0, OV3::withOpacity(main, 0.28));
    fill.setColorAt(1, OV3::withOpacity(main, 0));
    area_->setBrush(fill);
    area_->setPen(Qt::NoPen);
    line_ = new QLineSeries;
    QPen pen(main, 2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    line_->setPen(pen);
    rule_ = new QLineSeries;
    rule_->setPen(QPen(OV3::Palette::ink3(), 1));
    point_ = new QScatterSeries;
    point_->setMarkerSize(8);
    point_->setColor(main);
    point_->setBorderColor(main);
    for (QAbstractSeries* series :
        std::initializer_list<QAbstractSeries*> { area_, line_, rule_, point_ })
        chart_->addSeries(series);

    timeAxis_ = new QDateTimeAxis;
    timeAxis_->setFormat(QStringLiteral("H:mm"));
    timeAxis_->setTickCount(2);
    styleAxis(timeAxis_, false);
    valueAxis_ = new QValueAxis;
    // Three ticks mark the bottom, middle and top: samples from 40 to 50 give a range of 37 to 53
    // and the labels 37°, 45° and 53°.
    valueAxis_->setTickCount(3);
    // The axis hands its format to printf as Latin-1 bytes and reads the result as UTF-8,
    // so the degree sign goes in as its UTF-8 bytes.
    valueAxis_->setLabelFormat(QLatin1String("%d") + QString::fromLatin1(QByteArray("\xC2\xB0")));
    styleAxis(valueAxis_, true);
    chart_->addAxis(timeAxis_, Qt::AlignBottom);
    chart_->addAxis(valueAxis_, Qt::AlignLeft);
    // A series can be attached only to axes the chart already holds, so this comes after
    // addSeries() and addAxis().
    for (QAbstractSeries* series : chart_->series()) {
        series->attachAxis(timeAxis_);
        series->attachAxis(valueAxis_);
    }

    view_ = new QChartView(chart_);
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setFrameShape(QFrame::NoFrame);
    view_->setStyleSheet(QStringLiteral("background: transparent"));
    view_->setAttribute(Qt::WA_TranslucentBackground);
    view_->setFixedHeight(kChartHeight);
    // Without tracking, Qt sends mouse moves only while a button is held. The viewport, not the
    // view, receives them, hence the filter on it.
    view_->setMouseTracking(true);
    view_->viewport()->setMouseTracking(true);
    view_->viewport()->installEventFilter(this);
    // The chart repeats what the tile says in words.
    view_->setAccessibleName({});
    layout->addWidget(view_);

    setContent(column);
    setFocusPolicy(Qt::NoFocus);
    connect(digits_, &OV3Transition::changed, this, &TemperatureTile::showValue);
    // value_ and history_ already equal these arguments, so it is shown_, still false, that lets
    // this first call past the early return to fill the labels.
    setReading(value, history);
}

void TemperatureTile::setMotionClock(OV3Transition::Clock clock)
{
    digits_->setClock(std::move(clock));
}

void TemperatureTile::setReading(
    std::optional<double> value, const QList<TemperatureSample>& history)
{
    // Every pass of the monitor sets every tile: one whose sensor gives nothing new (or
    // nothing at all) keeps its chart and is not drawn again.
    if (shown_ && value == value_ && history == history_)
        return;
    shown_ = true;
    // Read before value_ is overwritten: the digits move only from one real reading to the next.
    // From 48 to 52 they change; from no reading to 48 they jump, so they do not count up from 0
    // or from an old value.
    const bool hadValue = value_.has_value();
    value_ = value;
    history_ = history;
    if (value_) {
        if (hadValue)
            digits_->change(*value_, OV3Motion::ring());
        else
            digits_->jumpTo(*value_);
    }
    verdictLabel_->setText(TemperatureLevel::word(kind_, value_));
    verdictLabel_->setColor(TemperatureTileRules::levelColor(kind_, value_));
    setAccessibleName(TemperatureTileRules::accessibleName(title_, kind_, value_));
    // Called outright too, since a reading that has gone missing leaves digits_ untouched and the
    // label would keep the old number.
    showValue();
    drawHistory();
}

QString TemperatureTile::valueText() const
{
    return valueLabel_->text();
}

QString TemperatureTile::timeText() const
{
    // isVisibleTo() asks whether the label would show if the tile did, so the answer holds before
    // the tile is on screen.
    return timeLabel_->isVisibleTo(this) ? timeLabel_->text() : QString();
}

QString TemperatureTile::verdict() const
{
    return verdictLabel_->text();
}

QColor TemperatureTile::verdictColor() const
{
    return verdictLabel_->color();
}

bool TemperatureTile::chartShown() const
{
    return view_->isVisibleTo(this);
}

bool TemperatureTile::axesShown() const
{
    return timeAxis_->isVisible() && valueAxis_->isVisible();
}

// The reverse of pointAt()'s mapping: value to chart, to scene, to view. The y passed in merely
// has to lie on the axis; only x is used, and mapFromScene() rounds it to a whole pixel.
qreal TemperatureTile::chartX(const QDateTime& date) const
{
    const QPointF scene
        = chart_->mapToPosition({ double(date.toMSecsSinceEpoch()), valueAxis_->min() }, line_);
    return view_->mapFromScene(chart_->mapToScene(scene)).x();
}

void TemperatureTile::showValue()
{
    // Steps of the digits' motion also land here while a sample is pointed at and show that sample
    // again, so the moving value does not replace it; it reappears once the sample is cleared.
    if (hoverSample_) {
        valueLabel_->setText(TemperatureService::format(hoverSample_->value));
        timeLabel_->setText(OV3::Format::time(hoverSample_->date));
        timeLabel_->show();
        return;
    }
    timeLabel_->hide();
    valueLabel_->setText(TemperatureService::format(
        value_ ? std::optional<double>(digits_->value()) : std::nullopt));
}

void TemperatureTile::drawHistory()
{
    const bool enough = history_.size() >= 2;
    placeholder_->setVisible(!enough);
    view_->setVisible(enough);
    if (!enough) {
        line_->clear();
        areaTop_->clear();
        areaBottom_->clear();
        return;
    }
    const auto [low, high] = TemperatureTileRules::scale(history_);
    valueAxis_->setRange(low, high);
    // The history has to run from oldest to newest, as its two ends become the time range.
    timeAxis_->setRange(history_.first().date, history_.last().date);
    const QList<QPointF> curve = MonotoneCurve::densified(points(history_));
    QList<QPointF> bottom;
    bottom.reserve(curve.size());
    // The lower edge repeats the curve's x values at the bottom of the scale, so the fill reaches
    // down to the chart's floor.
    for (const QPointF& point : curve)
        bottom.append({ point.x(), low });
    line_->replace(curve);
    areaTop_->replace(curve);
    areaBottom_->replace(bottom);
    // The rule spans the value axis, whose range may just have changed, so a pointed sample is
    // drawn again.
    drawCursor();
}

void TemperatureTile::drawCursor()
{
    if (!hoverSample_ || history_.size() < 2) {
        rule_->clear();
        point_->clear();
        return;
    }
    const double x = double(hoverSample_->date.toMSecsSinceEpoch());
    rule_->replace({ { x, valueAxis_->min() }, { x, valueAxis_->max() } });
    point_->replace({ { x, hoverSample_->value } });
}

void TemperatureTile::resizeEvent(QResizeEvent* event)
{
    OV3GlassCard::resizeEvent(event);
    // The tiles of a row share its width: where one's title would not fit beside its orb,
    // every tile of the row puts its title under the orb, so the row keeps one shape.
    const int room = width() - 2 * 20;
    int title = titleText_->sizeHint().width();
    if (parentWidget())
        for (const TemperatureTile* other :
            parentWidget()->findChildren<TemperatureTile*>(Qt::FindDirectChildrenOnly))
            if (!other->isHidden())
                title = std::max(title, other->titleText_->sizeHint().width());
    // 64 is the orb's size from the constructor and has to change with it. A widest title of 100
    // needs 64 + 12 + 100 = 176, so a tile narrower than 216 puts the title under the orb, while
    // one of exactly 216 keeps it beside.
    const int both = 64 + header_->spacing() + title;
    const auto direction = room < both ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (header_->direction() != direction)
        header_->setDirection(direction);
}

void TemperatureTile::enterEvent(QEnterEvent* event)
{
    setHovered(true);
    OV3GlassCard::enterEvent(event);
}

void TemperatureTile::leaveEvent(QEvent* event)
{
    setHovered(false);
    OV3GlassCard::leaveEvent(event);
}

bool TemperatureTile::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the chart drops the sample but keeps the axes, as the pointer may still be over the
    // tile; leaveEvent() ends both. The events are watched, not consumed: the base class still
    // gets them.
    if (watched == view_->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            setHovered(true);
            pointAt(static_cast<QMouseEvent*>(event)->position().x());
        } else if (event->type() == QEvent::Leave) {
            setHoverSample(std::nullopt);
        }
    }
    return OV3GlassCard::eventFilter(watched, event);
}

void TemperatureTile::pointAt(qreal x)
{
    if (history_.isEmpty()) {
        setHoverSample(std::nullopt);
        return;
    }
    const QRectF plot = chart_->plotArea();
    const QPointF scene = view_->mapToScene(QPoint(int(std::lround(x)), 0));
    const QPointF inChart = chart_->mapFromScene(scene);
    // Beside the plot there is no time to point at; the pointer stands on whole pixels, the
    // plot's edges need not, so its first and last pixel still count.
    if (inChart.x() < plot.left() - 0.5 || inChart.x() > plot.right() + 0.5)
        return;
    // With a plot starting at 10.4, pixel 10 is within half a pixel and gets here; pixel 9 does
    // not, and the sample last pointed at stays. Only x matters for the time, so y is simply the
    // plot's middle.
    const QPointF value = chart_->mapToValue({ inChart.x(), plot.center().y() }, line_);
    setHoverSample(TemperatureTileRules::nearest(
        history_, QDateTime::fromMSecsSinceEpoch(qint64(std::llround(value.x())), Qt::UTC)));
}

void TemperatureTile::setHovered(bool hovered)
{
    // Mouse moves call this again and again with true, which has nothing left to do; false runs
    // through each time, so the axes and the sample are cleared whatever the state was.
    if (hovered == hovered_ && hovered)
        return;
    hovered_ = hovered;
    timeAxis_->setVisible(hovered);
    valueAxis_->setVisible(hovered);
    if (!hovered)
        setHoverSample(std::nullopt);
}

void TemperatureTile::setHoverSample(std::optional<TemperatureSample> sample)
{
    // The pointer can cross many pixels with the same sample nearest; the texts and the cursor
    // change only when the sample does.
    if (sample == hoverSample_)
        return;
    hoverSample_ = std::move(sample);
    showValue();
    drawCursor();
}
