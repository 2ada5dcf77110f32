#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The places the duplicate scan covers, kept in the user defaults from one start to the next:
// whether the home folder is scanned, and the extra folders the user added (for example on
// an external disk), kept as bookmarks so each is found again after a rename. No state of
// its own; main thread.
namespace DupScanScope
{

inline const QString scanHomeKey = QStringLiteral("orvelune.dup.scanHome");
inline const QString extraFolderBookmarksKey = QStringLiteral("orvelune.dup.extraFolderBookmarks");

// Asks for one folder; the chosen folder's bookmark is already appended to the stored list
// when it returns. Nothing when the user cancels.
std::optional<QString> pickFolder();
// True when nothing is stored.
bool loadScanHome();
// The stored folders that can still be found, in stored order. Rewrites the stored list when
// a bookmark was dropped or made anew.
QStringList loadFolders();
// Replaces the stored list with the bookmarks of these folders (one that cannot be made is
// left out).
void saveFolders(const QStringList& folders);

} // namespace DupScanScope
