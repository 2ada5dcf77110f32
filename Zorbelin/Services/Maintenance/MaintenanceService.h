#pragma once

#include "Models/MaintenanceOutcome.h"
#include "Models/MaintenanceTask.h"
#include "Platform/ToolPaths.h"

#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AppLogger;

namespace MaintenanceService
{

// What belongs to one task in the script's output: its lines and the status its marker told.
struct TaskSection {
    QString output;
    qint32 exitCode = 0;
    bool operator==(const TaskSection&) const = default;
};

// One run: an outcome for every task asked for, or nothing at all when the prompt was
// dismissed.
struct RunResult {
    bool cancelled = false;
    QMap<MaintenanceTask, MaintenanceOutcome> outcomes;
    bool operator==(const RunResult&) const = default;
};

struct Services {
    std::shared_ptr<Platform::ToolPaths> tools;
    AppLogger* logger = nullptr;
    // A macOS path as this system reaches it (the volume "/" the tasks work on).
    std::function<QString(const QString&)> systemPath;

    // The platform's tools and the application log.
    static Services system();
};

// Whether the task's tool is an executable file here.
bool isRunnable(MaintenanceTask task, const Platform::ToolPaths& tools);

// The script of the tasks, each in a subshell followed by its marker; none when this system
// lacks one of the tools.
std::optional<QString> script(const QList<MaintenanceTask>& tasks, const Services& services);

// The prompt of a run of these tasks.
QString prompt(const QList<MaintenanceTask>& tasks);

// The script's output split back into tasks at their markers.
QMap<MaintenanceTask, TaskSection> parseResults(const QString& output);

// Runs the tasks whose tools are here under one administrator prompt; the others fail with
// their missing-tool text. Blocks for the prompt and the run: call it off the main thread.
RunResult run(const QList<MaintenanceTask>& tasks, const Services& services);

} // namespace MaintenanceService
