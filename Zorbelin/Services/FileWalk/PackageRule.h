#pragma once

#include <QByteArrayView>

namespace FileWalk
{

// A folder the file manager shows as one document (an application, a library package):
// walks that count what a person sees do not enter it.
bool isPackageName(QByteArrayView name);
// The extension after the last dot; a name that only begins with a dot has none.
QByteArrayView pathExtension(QByteArrayView name);

} // namespace FileWalk
