#pragma once

#include "Models/BatteryPoint.h"

#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

class Clock;

// The charge samples of the last seven days behind the battery screen's chart, loaded once
// from battery-history.json when the object is made; BatteryRecorder keeps the file. Main
// thread.
class BatteryHistory : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds minimalnyOdstep { 120 };
    static constexpr std::chrono::seconds okno { 604'800 };

    // The process's one history: battery-history.json in the per-user data folder, on the
    // system clock. Made, and its file read, on first use.
    static BatteryHistory& shared();

    // Creates the file's folder (a failure is ignored) and loads the file: samples no older
    // than okno and none dated after now, in file order. A file that cannot be read or decoded
    // leaves no samples.
    BatteryHistory(QString plik, const Clock& clock, QObject* parent = nullptr);

    const QList<BatteryPoint>& punkty() const { return punkty_; }
    const QString& plik() const { return plik_; }

    // Seconds on battery since `od`, or over the last okno: each on-battery sample at or
    // after the start counts until the next sample in time, when that gap is above 0 and
    // below 900 s, and no further than now.
    double czasNaBaterii(std::optional<QDateTime> od = std::nullopt) const;
    // The samples at which charging began: each on-power sample after an on-battery one.
    QList<BatteryPoint> punktyLadowania() const;

Q_SIGNALS:
    void punktyChanged();

private:
    void wczytaj();

    QString plik_;
    const Clock* clock_;
    QList<BatteryPoint> punkty_;
};
