#pragma once

#include <QByteArray>

// Paths of the shredder, as bytes: a name that is not valid UTF-8 must still reach the item
// it names.
namespace ShredPath
{

// "." and ".." components, repeated and trailing slashes removed; links are not looked at.
// A relative path is taken from the working folder.
QByteArray standardized(const QByteArray& path);

// Every link on the way followed, component by component, also when its target is missing
// (a link to /System/Library/x resolves though nothing is there); after 40 links the rest
// stays as written. Then a leading "/private" is dropped when the path without it names an
// existing item, and the result is standardised.
QByteArray resolved(const QByteArray& path);

} // namespace ShredPath
