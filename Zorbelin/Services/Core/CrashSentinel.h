#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>

// Records a crash in a marker file, so the next start can propose a report about it. The
// marker holds one of two texts: the uncaught exception with its call stack, or the fatal
// signal's line (which replaces the former when the exception ends in abort()).
namespace CrashSentinel
{

// <Application Support>/Orvelune/crash.marker (the home folder when there is no
// Application Support); the folder itself is the application log's.
QString markerURL();

// Creates the application log (and so its folder) and installs the terminate handler and
// the signal handler for SIGSEGV, SIGABRT, SIGBUS, SIGILL, SIGTRAP and SIGFPE. The marker
// path is fixed from here on.
void install();

// The marker's text trimmed, or none when there is no readable marker; the marker is
// deleted.
std::optional<QString> consumePreviousCrash();

// The signal line "Awaria: <label>\n" written into buffer without allocating, as the
// signal handler needs it; returns the number of bytes (no terminating zero).
std::size_t signalLine(int signalNumber, char* buffer, std::size_t size);

// The exception's marker text: name, reason and the first 25 call-stack lines.
QString exceptionText(const QString& name, const QString& reason, const QStringList& callStack);

} // namespace CrashSentinel
