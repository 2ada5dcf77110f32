#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

// The locations whose reading makes macOS ask the user for access to music, media, photos,
// contacts, calendars or reminders. Every walker asks before it enters a folder or reads an
// item and skips what is protected, so no scan ever raises such a prompt.
namespace TCCPromptGuard
{

// True when the caller must neither enter nor read the item at this absolute path. Case-
// sensitive and unresolved; reads nothing on disk; safe from any number of threads.
bool isProtected(const QString& path);

// The same answer for the entries of one walk, decided on their raw paths (UTF-8 as the file
// system gives them) and mostly once per walk: a walk that never enters what it leaves out
// meets a protected place first as itself, so below an unprotected root an entry is protected
// only when it is a library package or one of the listed home locations exactly. Only a walk
// that leaves protected entries out before entering them may use it.
class ProtectedBelow
{
public:
    explicit ProtectedBelow(const QByteArray& root);

    // True when the entry at `path` (below the root) must be left out.
    bool contains(QByteArrayView path) const;

private:
    bool everything_ = false;
    // The listed home locations, by length for a quick miss.
    std::vector<QByteArray> exact_;
    std::vector<bool> lengths_;
};

} // namespace TCCPromptGuard
