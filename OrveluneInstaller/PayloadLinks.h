#pragma once

#include <QByteArray>

// Whether every link below the bundle leads to a place inside it, through whatever links
// lie on the way: a link out of the bundle (into the user's documents, a system library)
// would carry the installed application outside what was sealed and checked. A link that
// names an absolute path never stays inside once the bundle is moved into place, and a
// chain of links that does not end is refused too. False also when the bundle cannot be
// read. Safe on any thread.
bool payloadLinksStayInside(const QByteArray& bundlePath);
