#pragma once

#include "Foundation/EnumNames.h"

#include <QList>
#include <QString>
#include <QStringList>

// The housekeeping jobs macOS runs by itself at night, which the user may start by hand. The
// order here is the order of the list, the script and the batch prompt.
enum class MaintenanceTask {
    snapshots,
    searchIndex,
    periodic,
    memory,
};

namespace MaintenanceTasks
{

inline constexpr auto names = enumNames<MaintenanceTask>({
    { MaintenanceTask::snapshots, "snapshots" },
    { MaintenanceTask::searchIndex, "searchIndex" },
    { MaintenanceTask::periodic, "periodic" },
    { MaintenanceTask::memory, "memory" },
});

QList<MaintenanceTask> all();
QString title(MaintenanceTask task);
QString description(MaintenanceTask task);
// The two the run-all button runs.
bool recommended(MaintenanceTask task);
// Where a Mac has the task's tool.
QString macTool(MaintenanceTask task);
// The tool's arguments in the task's command.
QStringList arguments(MaintenanceTask task);
// The prompt when the task runs alone.
QString prompt(MaintenanceTask task);
QString failureText(MaintenanceTask task);
QString missingToolText(MaintenanceTask task);

} // namespace MaintenanceTasks
