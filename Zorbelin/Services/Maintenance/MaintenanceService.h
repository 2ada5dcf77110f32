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

// The script of the tasks, each in a subshell followed by its marker on a line of its own,
// carrying `token`; none when this system lacks one of the tools. The tools print what
// users can choose (file names the periodic scripts report), so a marker they print must
// not pass for ours: each run takes a fresh NaprawaInternetu::nowyZnacznik() as its token.
std::optional<QString> script(
    const QList<MaintenanceTask>& tasks, const Services& services, const QString& token);

// The prompt of a run of these tasks.
QString prompt(const QList<MaintenanceTask>& tasks);

// The script's output split back into tasks at the markers that carry `token`. Only the first
// such marker of a task counts: whatever a later task's tool prints cannot rewrite the
// result of one that has already ended.
QMap<MaintenanceTask, TaskSection> parseResults(const QString& output, const QString& token);

// Runs the tasks whose tools are here under one administrator prompt; the others fail with
// their missing-tool text. Blocks for the prompt and the run: call it off the main thread.
RunResult run(const QList<MaintenanceTask>& tasks, const Services& services);

} // namespace MaintenanceService
