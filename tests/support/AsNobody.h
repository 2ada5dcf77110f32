#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// CI runs as root, which reads every folder; refusals can only be seen by a process that
// gave root up. runAsNobody forks, drops to the unprivileged user 65534 in the child, runs
// body there and hands back what it returned; nothing is shared but that text.
namespace AsNobody {

// Empty when the child could not be made or did not end normally.
std::optional<QByteArray> run(const std::function<QByteArray()>& body);

// Lets others enter every folder from path up to (not including) stopAt.
void openPathForOthers(const QString& path, const QString& stopAt = QStringLiteral("/"));

} // namespace AsNobody
