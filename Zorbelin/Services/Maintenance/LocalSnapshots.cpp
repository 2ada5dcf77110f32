/*
 * Lists Time Machine local snapshots by running tmutil and parsing what it prints.
 * listLocalSnapshots() runs the tool and passes the decoded text to parseSnapshots(), which keeps
 * the lines with the snapshot prefix, dates each through snapshotDate() and sorts them.
 */
#include "Services/Maintenance/LocalSnapshots.h"

#include "Services/Core/AppLogger.h"
#include "Services/Maintenance/ListaPolaczen.h"
#include "Services/Maintenance/SkryptPowloki.h"

#include <algorithm>

namespace MaintenanceService
{

namespace
{

const QString prefix = QStringLiteral("com.apple.TimeMachine.");

} // namespace

std::optional<QDateTime> snapshotDate(const QString& text, const QTimeZone& zone)
{
    const QDateTime local = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd-HHmmss"));
    if (!local.isValid())
        return std::nullopt;
    // The parsed date and time are taken as a wall clock reading and placed in the given zone,
    // whatever the system's own zone is.
    const QDateTime inZone(local.date(), local.time(), zone);
    return inZone.isValid() ? std::optional<QDateTime>(inZone) : std::nullopt;
}

QList<TimeMachineSnapshot> parseSnapshots(const QString& output, const QTimeZone& zone)
{
    QList<TimeMachineSnapshot> snapshots;
    for (const QString& line : NaprawaInternetu::linie(output)) {
        const QString name = NaprawaInternetu::przytnij(line);
        if (!name.startsWith(prefix))
            continue;
        QString rest = name.mid(prefix.size());
        // ".local" is 6 characters long: "com.apple.TimeMachine.2024-05-01-101010.local" leaves
        // "2024-05-01-101010" to be dated.
        if (rest.endsWith(QStringLiteral(".local")))
            rest.chop(6);
        // A name whose date cannot be read is kept without one, so the snapshot still shows in the
        // list.
        snapshots.append({ name, snapshotDate(rest, zone) });
    }
    std::stable_sort(snapshots.begin(), snapshots.end(),
        [](const TimeMachineSnapshot& a, const TimeMachineSnapshot& b) {
            // A dated entry goes before an undated one. Two undated entries compare as equal, as
            // the sort's strict ordering requires, and the stable sort then keeps their listing
            // order.
            if (!b.date)
                return a.date.has_value();
            return a.date && *a.date > *b.date;
        });
    return snapshots;
}

QList<TimeMachineSnapshot> listLocalSnapshots(Platform::ProcessRunner& runner,
    const Platform::ToolPaths& tools, AppLogger* logger, const QTimeZone& zone)
{
    // A system without the tool has no snapshots to tell of, and nothing went wrong.
    const std::optional<QString> tmutil = tools.tool(QStringLiteral("/usr/bin/tmutil"));
    if (!tmutil)
        return {};
    const Platform::ProcessResult result
        = runner.run(*tmutil, { QStringLiteral("listlocalsnapshots"), QStringLiteral("/") });
    if (!result.started) {
        if (logger)
            logger->error(QStringLiteral("Konserwacja: nie udało się uruchomić tmutil: ")
                    + (result.startErrorSystemText.isEmpty() ? result.startError
                                                             : result.startErrorSystemText),
                QStringLiteral("maintenance"));
        return {};
    }
    // Output that cannot be decoded becomes an empty text, which gives an empty list.
    return parseSnapshots(
        Platform::decodeOutput(result.standardOutput, Platform::OutputDecoding::Repair)
            .value_or(QString()),
        zone);
}

} // namespace MaintenanceService
