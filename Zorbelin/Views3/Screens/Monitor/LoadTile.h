#pragma once

#include "DesignSystem3/Theme/OV3Styles.h"
#include "Models/TemperatureSample.h"
#include "Views3/Screens/Monitor/MonitorCardButton.h"

#include <QList>

#include <optional>
#include <vector>

class LoadChart;
class OV3HeadRowLayout;
class OV3TextBlock;

// One load of the resources screen: its icon, the load in per cent with a word for it, and a
// short chart of the recent samples on a fixed 0 to 100 scale. Given an action, the whole
// tile is its button.
class LoadTile : public MonitorCardButton
{
    Q_OBJECT
public:
    LoadTile(const QString& title, const QString& symbol, const QColor& color,
        OV3::IconStyle iconStyle, QWidget* trailing = nullptr, QWidget* parent = nullptr);

    // `history` in per cent.
    void setLoad(std::optional<double> fraction, const QList<TemperatureSample>& history);

    QString valueText() const;
    QString statusText() const;
    const QList<TemperatureSample>& history() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Every load the value may show, for the room it keeps.
    static std::vector<std::optional<double>> valueSamples();

    QString title_;
    OV3HeadRowLayout* headRow_;
    OV3TextBlock* value_;
    OV3TextBlock* status_;
    LoadChart* chart_;
};
