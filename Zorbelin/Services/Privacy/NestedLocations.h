#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>

// Sources whose locations lie inside another source's location (the crash reports inside
// the logs folder): each byte is counted for one source only, and a source that is not
// chosen keeps its files when the one around it is cleaned.
namespace NestedLocations
{

// The locations strictly below path; they are counted with their own source, not with the
// one around them.
QSet<QByteArray> inside(const QByteArray& path, const QList<QByteArray>& locations);

// What a clean moves for the chosen locations, given every location of the table as it was
// measured: a chosen folder that holds a location left out moves entry by entry around it
// (the location left out, and the folders on the way to it, stay), a location inside a
// chosen one goes with it, and every other chosen location moves as itself. A folder that
// must be gone around but cannot be listed moves nothing of what it holds.
QList<QByteArray> pathsToMove(const QList<QByteArray>& chosen, const QList<QByteArray>& locations);

} // namespace NestedLocations
