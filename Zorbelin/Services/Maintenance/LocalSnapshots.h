#pragma once

#include "Models/TimeMachineSnapshot.h"
#include "Platform/ProcessRunner.h"
#include "Platform/ToolPaths.h"

#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>

class AppLogger;

namespace MaintenanceService
{

// The moment of a snapshot name's date part ("2024-05-01-101010"), read in `zone`.
std::optional<QDateTime> snapshotDate(const QString& text, const QTimeZone& zone);

// The snapshots a tmutil listing names, newest first; undated ones last, in listing order.
QList<TimeMachineSnapshot> parseSnapshots(
    const QString& output, const QTimeZone& zone = QTimeZone::systemTimeZone());

// The startup volume's local snapshots. Empty for none and for a failed listing; a system
// without tmutil is not asked and logs nothing. Blocks on the tool: call it off the main
// thread.
QList<TimeMachineSnapshot> listLocalSnapshots(Platform::ProcessRunner& runner,
    const Platform::ToolPaths& tools, AppLogger* logger,
    const QTimeZone& zone = QTimeZone::systemTimeZone());

} // namespace MaintenanceService
