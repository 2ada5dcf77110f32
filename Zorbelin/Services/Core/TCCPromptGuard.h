#pragma once

#include <QString>

// The locations whose reading makes macOS ask the user for access to music, media, photos,
// contacts, calendars or reminders. Every walker asks before it enters a folder or reads an
// item and skips what is protected, so no scan ever raises such a prompt.
namespace TCCPromptGuard
{

// True when the caller must neither enter nor read the item at this absolute path. Case-
// sensitive and unresolved; reads nothing on disk; safe from any number of threads.
bool isProtected(const QString& path);

} // namespace TCCPromptGuard
