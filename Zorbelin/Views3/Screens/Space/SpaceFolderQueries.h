#pragma once

#include <QString>

#include <vector>

class FileNode;

// What the space map's folder list shows of a tree: the order of a folder's items, the
// search below it and the second line of each row. Main thread, on a tree that may still
// be growing; nothing here keeps state between calls.
namespace SpaceFolderQueries
{

// A search never looks at more nodes than this nor collects more results, so one drawing
// of the list stays bounded however large the tree is.
inline constexpr int searchVisitBudget = 200000;
inline constexpr int searchResultLimit = 500;

// Largest first; equal sizes by name as the file manager orders them (numbers by value).
std::vector<FileNode*> listedChildren(const FileNode* folder);

// The search text without surrounding white space; a search runs only from two characters.
QString query(const QString& typed);
bool isActive(const QString& typed);

// Every node below folder whose name contains the query, ignoring letter case; largest
// first, equal sizes in the order the depth-first walk met them.
std::vector<FileNode*> search(const FileNode* folder, const QString& query);

// Where a search result lies seen from the folder at basePath: the folders between,
// joined by "/", or "tutaj" directly inside it.
QString relativeLocation(const QString& basePath, const FileNode& node);

// "3 elementy" for a folder with items, a warning for system folders, the kind of a file.
QString subtitle(const FileNode& node);

bool isTechnicalName(const QString& name);

} // namespace SpaceFolderQueries
