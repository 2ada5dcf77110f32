#pragma once

#include <QString>

// The disk utility and the system report tool at their macOS paths, as the engines ask them.
inline const QString diskutil = QStringLiteral("/usr/sbin/diskutil");
inline const QString profiler = QStringLiteral("/usr/sbin/system_profiler");
