#pragma once

#include <QSet>
#include <QString>

#include <optional>

// How the application lists group processes: everything running from inside a bundle
// counts for that bundle ("app-<name>"), other programs under their file name ("bin-…"),
// and a process whose program cannot be read stays alone ("pid-<n>").
namespace ProcessGrouping
{

struct Description {
    QString key;
    QString name;
    std::optional<QString> iconPath;
};

enum class List { processor, memory };

Description describe(const QString& path, qint32 pid, List list);
// The display names of well-known programs in the memory list.
QString friendlyProcessName(const QString& executable);

// The keys never offered for quitting: the system's own, this program's, and the desktop
// session's programs.
const QSet<QString>& protectedKeys();
bool canQuit(const QString& key);

} // namespace ProcessGrouping
