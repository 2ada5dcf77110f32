#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// One local Time Machine snapshot of the startup disk.
struct TimeMachineSnapshot {
    // As listed, trimmed; also its identity.
    QString name;
    // The moment the name encodes; none when the name holds no readable date.
    std::optional<QDateTime> date;

    bool operator==(const TimeMachineSnapshot&) const = default;
};
