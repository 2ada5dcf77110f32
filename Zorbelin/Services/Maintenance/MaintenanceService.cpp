/*
 * Runs maintenance tasks as one shell script under a single administrator prompt and turns its
 * output into an outcome per task. run() first sets aside tasks whose tool cannot be executed
 * here, then script() follows each remaining command with a marker line holding its exit status
 * and the run's token. parseResults() cuts the output at those markers, and run() maps each
 * section to a success or failure text. script() and parseResults() must get the same token and
 * agree on the marker's four words, or no section is recognised.
 */
#include "Services/Maintenance/MaintenanceService.h"

#include "Foundation/OV3Plural.h"
#include "Services/Core/AdminRunner.h"
#include "Services/Core/AppLogger.h"
#include "Services/Maintenance/LocalSnapshots.h"
#include "Services/Maintenance/NarzedziaPowloki.h"
#include "Services/Maintenance/SkryptPowloki.h"

#include "Platform/Paths.h"
#include "Platform/Seam.h"

namespace MaintenanceService
{

namespace
{

const QString category = QStringLiteral("maintenance");
const QString marker = QStringLiteral("__ZORBELIN_TASK");

void info(const Services& services, const QString& message)
{
    if (services.logger)
        services.logger->write(QStringLiteral("INFO"), category, message);
}

void error(const Services& services, const QString& message)
{
    if (services.logger)
        services.logger->error(message, category);
}

QString successText(MaintenanceTask task, const QString& output)
{
    switch (task) {
    case MaintenanceTask::snapshots: {
        // The text is built from the tool's own output, so a successful run that lists no snapshot
        // says there was nothing to remove.
        const qsizetype removed = parseSnapshots(output).size();
        if (removed == 0)
            return QStringLiteral("nie było migawek do usunięcia");
        return QStringLiteral("usunięto ")
            + ov3Plural(removed, QStringLiteral("migawkę"), QStringLiteral("migawki"),
                QStringLiteral("migawek"));
    }
    case MaintenanceTask::searchIndex:
        return QStringLiteral(
            "indeks buduje się od nowa w tle, wyszukiwanie może przez chwilę działać wolniej");
    case MaintenanceTask::periodic:
        return QStringLiteral("porządki systemowe wykonane");
    case MaintenanceTask::memory:
        return QStringLiteral("pamięć zwolniona");
    }
    return {};
}

QStringList rawValues(const QList<MaintenanceTask>& tasks)
{
    QStringList raw;
    for (const MaintenanceTask task : tasks)
        raw.append(MaintenanceTasks::names.rawValue(task));
    return raw;
}

} // namespace

Services Services::system()
{
    return { Platform::Seam<Platform::ToolPaths>::current(), &AppLogger::shared(),
        [](const QString& macPath) { return Platform::paths().system(macPath); } };
}

bool isRunnable(MaintenanceTask task, const Platform::ToolPaths& tools)
{
    // run() asks this before it builds the script: one tool without a path makes script() return
    // nothing for the whole list, so such tasks have to be sorted out first.
    return NaprawaInternetu::narzedzieWykonywalne(tools, MaintenanceTasks::macTool(task));
}

std::optional<QString> script(
    const QList<MaintenanceTask>& tasks, const Services& services, const QString& token)
{
    QStringList lines;
    for (const MaintenanceTask task : tasks) {
        const std::optional<QString> tool
            = NaprawaInternetu::narzedzie(*services.tools, MaintenanceTasks::macTool(task));
        if (!tool)
            return std::nullopt;
        QStringList command { *tool };
        // Only arguments that begin with a slash are taken as macOS paths: they are mapped through
        // systemPath, or kept as they are when it is unset, and quoted. The rest go in as written,
        // so they must already be valid shell words.
        for (const QString& argument : MaintenanceTasks::arguments(task))
            command.append(argument.startsWith(u'/') ? NaprawaInternetu::slowoPowloki(
                               services.systemPath ? services.systemPath(argument) : argument)
                                                     : argument);
        // The line feed before the marker keeps it off the last line of an output that does
        // not end with one.
        lines.append(QStringLiteral("( ") + command.join(u' ')
            + QStringLiteral(" ) 2>/dev/null; printf '\\n") + marker + u' '
            + MaintenanceTasks::names.rawValue(task) + QStringLiteral(" %s ") + token
            + QStringLiteral("\\n' \"$?\""));
    }
    // Joined by line feeds rather than &&, so a task that fails does not keep the next one from
    // running.
    return lines.join(u'\n');
}

QString prompt(const QList<MaintenanceTask>& tasks)
{
    if (tasks.size() == 1)
        return MaintenanceTasks::prompt(tasks.first());
    QStringList titles;
    for (const MaintenanceTask task : tasks)
        titles.append(MaintenanceTasks::title(task).toLower());
    return QStringLiteral("Zorbelin chce wykonać porządki systemowe: ")
        + titles.join(QStringLiteral(", ")) + QStringLiteral(". Twoje pliki zostają nietknięte.");
}

QMap<MaintenanceTask, TaskSection> parseResults(const QString& output, const QString& token)
{
    QMap<MaintenanceTask, TaskSection> sections;
    // Lines wait here until a marker shows which task they belong to, because the marker comes
    // after the output it describes. Whatever follows the last marker is dropped.
    QStringList pending;
    for (const QString& line : NaprawaInternetu::linie(output)) {
        const QStringList pieces = line.split(u' ', Qt::SkipEmptyParts);
        // Ours begin with the word and end with this run's token; a line of a tool's output
        // that merely starts like one is output.
        const bool ours = !token.isEmpty() && pieces.size() >= 2 && pieces.first() == marker
            && pieces.last() == token;
        if (!ours) {
            pending.append(line);
            continue;
        }
        // A valid marker has exactly four words. With another count, an unknown name or a status
        // that is no number, the line still ends a section but stores nothing.
        const std::optional<MaintenanceTask> task
            = pieces.size() == 4 ? MaintenanceTasks::names.fromRaw(pieces[1]) : std::nullopt;
        bool number = false;
        const int code = task ? pieces[2].toInt(&number, 10) : 0;
        if (task && number && !sections.contains(*task))
            sections.insert(*task, { pending.join(u'\n'), code });
        // Cleared even when the marker was rejected or repeated, so those lines are not credited
        // to the next task.
        pending.clear();
    }
    return sections;
}

RunResult run(const QList<MaintenanceTask>& tasks, const Services& services)
{
    RunResult result;
    QList<MaintenanceTask> runnable;
    for (const MaintenanceTask task : tasks) {
        if (isRunnable(task, *services.tools))
            runnable.append(task);
        else
            result.outcomes.insert(
                task, MaintenanceOutcome::failed(MaintenanceTasks::missingToolText(task)));
    }
    const std::optional<QString> sh
        = NaprawaInternetu::narzedzie(*services.tools, QStringLiteral("/bin/sh"));
    const QString token = NaprawaInternetu::nowyZnacznik();
    // With no runnable task this is an empty text, not none, which is why the check below tests
    // the list as well.
    const std::optional<QString> text = script(runnable, services, token);
    if (runnable.isEmpty() || !sh || !text) {
        // Without a shell nothing could run: every task reads as lacking its tool.
        for (const MaintenanceTask task : runnable)
            result.outcomes.insert(
                task, MaintenanceOutcome::failed(MaintenanceTasks::missingToolText(task)));
        return result;
    }

    info(services,
        QStringLiteral("Konserwacja: start ") + rawValues(runnable).join(QStringLiteral(", ")));
    const AdminRunner::Result ran
        = AdminRunner::run(*sh, { QStringLiteral("-c"), *text }, prompt(runnable)).result();
    if (ran.cancelled) {
        info(services, QStringLiteral("Konserwacja: anulowano w oknie hasła"));
        // Dismissal also discards the missing-tool outcomes gathered above.
        return { true, {} };
    }

    const QMap<MaintenanceTask, TaskSection> sections = parseResults(ran.standardOutput, token);
    for (const MaintenanceTask task : runnable) {
        const QString raw = MaintenanceTasks::names.rawValue(task);
        const auto section = sections.constFind(task);
        // No marker came back, so success cannot be shown and the task counts as failed. The log
        // takes the shell's exit code, since the task has none of its own.
        if (section == sections.cend()) {
            error(services,
                QStringLiteral("Konserwacja: %1 bez wyniku (kod sh %2)")
                    .arg(raw)
                    .arg(ran.exitCode));
            result.outcomes.insert(
                task, MaintenanceOutcome::failed(MaintenanceTasks::failureText(task)));
        } else if (section->exitCode != 0) {
            error(services,
                QStringLiteral("Konserwacja: %1 nie powiodło się (kod %2)")
                    .arg(raw)
                    .arg(section->exitCode));
            result.outcomes.insert(
                task, MaintenanceOutcome::failed(MaintenanceTasks::failureText(task)));
        } else {
            const QString done = successText(task, section->output);
            info(services, QStringLiteral("Konserwacja: %1 wykonane (%2)").arg(raw, done));
            result.outcomes.insert(task, MaintenanceOutcome::success(done));
        }
    }
    return result;
}

} // namespace MaintenanceService
