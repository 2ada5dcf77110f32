#pragma once

#include <QByteArray>
#include <QList>

// What a clean of a Chromium-family profile takes from one of its per-origin stores. The
// browser keeps each origin's data under a name made of the origin
// ("chrome-extension_<id>_0.indexeddb.leveldb"), and a few stores for every origin at once
// (the "Local Storage" LevelDB, the service workers' database). An extension's own data is
// part of the extension, not a trace of browsing: its entries stay, and so does a store
// shared by all origins while it holds an extension's data, since moving it would empty the
// extension too.
namespace ChromiumOrigins
{

// The locations below the profile's entry `entry` (one of the profile entries the privacy
// table names) that go: the entry itself when nothing of it is an extension's, else each
// part that is no extension's, which may be none.
QList<QByteArray> movedOf(const QByteArray& path, const QByteArray& entry);

} // namespace ChromiumOrigins
