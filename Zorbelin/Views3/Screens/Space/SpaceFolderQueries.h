#pragma once

#include <QString>

#include <atomic>
#include <vector>

class FileNode;

// What the space map's folder list shows of a tree: the order of a folder's items, the
// search below it and the second line of each row. Main thread, on a tree that may still
// be growing; nothing here keeps state between calls.
namespace SpaceFolderQueries
{

// A search of a tree that is still growing runs on the main thread and looks at no more
// nodes than this, so one drawing of the list stays bounded however large the tree is. A
// settled tree is searched whole, off the main thread. Either keeps only the largest
// results.
inline constexpr int searchVisitBudget = 200000;
inline constexpr int searchResultLimit = 500;

struct Found {
    // The largest matches, at most searchResultLimit of them.
    std::vector<FileNode*> nodes;
    // Every match the search met, also those beyond the limit.
    qint64 matches = 0;
    // False when the search stopped before it had looked at every node below the folder.
    bool wholeTree = true;
};

// Largest first; equal sizes by name as the file manager orders them (numbers by value).
std::vector<FileNode*> listedChildren(const FileNode* folder);

// The search text without surrounding white space; a search runs only from two characters.
QString query(const QString& typed);
bool isActive(const QString& typed);

// The nodes below folder whose name contains the query, ignoring letter case; largest
// first, equal sizes in the order the depth-first walk met them. visitBudget 0 looks at
// every node; a set stop flag ends the search early, as one that did not see the whole tree.
Found search(const FileNode* folder, const QString& query, int visitBudget = searchVisitBudget,
    const std::atomic<bool>* stop = nullptr);

// Where a search result lies seen from the folder at basePath: the folders between,
// joined by "/", or "tutaj" directly inside it.
QString relativeLocation(const QString& basePath, const FileNode& node);

// "3 elementy" for a folder with items, a warning for system folders, the kind of a file.
QString subtitle(const FileNode& node);

bool isTechnicalName(const QString& name);

} // namespace SpaceFolderQueries
