#pragma once

#include <QString>
#include <QStringList>

// The path with links resolved as far as it exists; the rest as written.
QString resolvedAsFarAsItExists(const QString& path);

// Every absolute path written in a shell script's text, as far as a word goes.
QStringList absolutePathsIn(const QString& script);
