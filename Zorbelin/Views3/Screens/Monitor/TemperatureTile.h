#pragma once

#include "DesignSystem3/Motion/OV3Transition.h"
#include "DesignSystem3/Surfaces/OV3GlassCard.h"
#include "DesignSystem3/Theme/OV3Styles.h"
#include "Models/TemperatureSample.h"
#include "Services/Monitor/TemperatureService.h"

#include <QList>

#include <optional>

class OV3TextBlock;
class QBoxLayout;
class QAreaSeries;
class QChart;
class QChartView;
class QDateTimeAxis;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

// One sensor's card on the resources screen: its orb and name, the temperature in large
// digits with a word for its level, and a chart of the recent samples that shows its axes
// while the pointer is over the tile and, under the pointer, the nearest sample's value and
// time. It reads nothing itself: the screen gives it new readings, which keep what the
// pointer shows.
class TemperatureTile : public OV3GlassCard
{
    Q_OBJECT
public:
    static constexpr int kChartHeight = 72;

    TemperatureTile(const QString& title, const QString& symbol, OV3::OrbStyle style,
        std::optional<double> value, TemperatureService::Kind kind,
        const QList<TemperatureSample>& history, QWidget* parent = nullptr);

    void setReading(std::optional<double> value, const QList<TemperatureSample>& history);
    // For tests: the digits' motion measured on another clock.
    void setMotionClock(OV3Transition::Clock clock);

    bool hovered() const { return hovered_; }
    const std::optional<TemperatureSample>& hoverSample() const { return hoverSample_; }
    QString valueText() const;
    // The pointed sample's time, empty while no sample is pointed at.
    QString timeText() const;
    QString verdict() const;
    QColor verdictColor() const;
    bool chartShown() const;
    bool axesShown() const;
    QChartView* chartView() const { return view_; }
    QChart* chart() const { return chart_; }
    // Where the chart draws a time, in the chart view's coordinates.
    qreal chartX(const QDateTime& date) const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void pointAt(qreal x);
    void setHovered(bool hovered);
    void setHoverSample(std::optional<TemperatureSample> sample);
    void showValue();
    void drawHistory();
    void drawCursor();

    QString title_;
    // The orb and the title: side by side, or the title under the orb in a narrow tile, so
    // the title is never broken within a word.
    QBoxLayout* header_ = nullptr;
    OV3TextBlock* titleText_ = nullptr;
    OV3::OrbStyle style_;
    TemperatureService::Kind kind_;
    // Whether a reading has been set, so that the first one is shown whatever it is.
    bool shown_ = false;
    std::optional<double> value_;
    QList<TemperatureSample> history_;
    bool hovered_ = false;
    std::optional<TemperatureSample> hoverSample_;

    OV3Transition* digits_;
    OV3TextBlock* valueLabel_;
    OV3TextBlock* timeLabel_;
    OV3TextBlock* verdictLabel_;
    OV3TextBlock* placeholder_;
    QChartView* view_;
    QChart* chart_;
    QLineSeries* line_;
    QLineSeries* areaTop_;
    QLineSeries* areaBottom_;
    QAreaSeries* area_;
    QLineSeries* rule_;
    QScatterSeries* point_;
    QDateTimeAxis* timeAxis_;
    QValueAxis* valueAxis_;
};
