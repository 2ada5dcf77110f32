#pragma once

#include <QString>

// How a path is shown to the user: the home folder as "~", but only as the whole path or
// the start of one followed by "/". "/Users/al" never turns "/Users/alan/x" into "~an/x", a
// place that does not exist, nor "/Volumes/b/Users/al" into "/Volumes/b~". A home of "/" or
// an empty one leaves every path as it is.
QString withHomeAsTilde(const QString& path, QString home);
