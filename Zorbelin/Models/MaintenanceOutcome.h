#pragma once

#include <QString>

// How one maintenance task ended: its success text (lower case, it follows "Wykonano
// <time> - "), or a whole sentence saying why it failed.
struct MaintenanceOutcome {
    enum class Kind { success, failed };
    Kind kind = Kind::failed;
    QString text;

    static MaintenanceOutcome success(QString text) { return { Kind::success, std::move(text) }; }
    static MaintenanceOutcome failed(QString text) { return { Kind::failed, std::move(text) }; }
    bool succeeded() const { return kind == Kind::success; }
    bool operator==(const MaintenanceOutcome&) const = default;
};
