#pragma once

#include "Models/BatteryPoint.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

// battery-history.json: one JSON array of samples, oldest first. The battery screen's history
// reads it; the recorder keeps it while the application runs.
namespace BatteryHistoryFile
{

// The process's file, in the per-user data folder.
QString standard();

// Every sample of the file, in file order; none when the file cannot be read or is not an
// array of well-formed samples (one bad element discards them all).
std::optional<QList<BatteryPoint>> read(const QString& path);

// The samples of the `window` that ends at `now`, in their order: none older, and none dated
// after now, which a clock running ahead wrote and which has not happened yet.
QList<BatteryPoint> within(
    const QList<BatteryPoint>& samples, const QDateTime& now, std::chrono::milliseconds window);

// The samples oldest first; samples of the same time keep their order.
QList<BatteryPoint> inTimeOrder(QList<BatteryPoint> samples);

// Replaces the file with these samples at once, creating its folder; false when it could not
// be written, the earlier file then left as it was.
bool write(const QString& path, const QList<BatteryPoint>& samples);

} // namespace BatteryHistoryFile
