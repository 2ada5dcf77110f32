/*
 * Works out what the folder list shows from the tree alone: listedChildren orders one folder,
 * search walks everything below it, and subtitle and relativeLocation word a row's second line.
 * Results are plain pointers into the tree, so they are valid no longer than its nodes. The order
 * by size is shared, but only listedChildren goes on to order equal sizes by name.
 */
#include "Views3/Screens/Space/SpaceFolderQueries.h"

#include "Foundation/FinderNameOrder.h"
#include "Foundation/OV3Plural.h"
#include "Models/FileNode.h"

#include <QCollator>

#include <algorithm>
#include <array>

namespace SpaceFolderQueries
{
namespace
{

// Strictly larger, never equal: the sort needs a strict order, and equal sizes then keep their
// places.
bool largerFirst(const FileNode* a, const FileNode* b)
{
    return a->sizeBytes() > b->sizeBytes();
}

// The file manager's order (finderCollator), so "Zdjęcie 2" comes before "Zdjęcie 10".
// Polish rules, as everything the user reads is Polish; the C locale of a bare session would
// compare code points and ignore numbers. Only items of equal size need their names, so names are
// read for those runs alone.
void orderEqualSizesByName(std::vector<FileNode*>& nodes)
{
    const QCollator collator = finderCollator();
    auto runStart = nodes.begin();
    // Expects nodes sorted by size, so that equal sizes stand together. Sizes 9, 5, 5, 5, 2 give
    // runs of one, three and one, and only the middle run is sorted.
    while (runStart != nodes.end()) {
        auto runEnd = std::find_if(
            runStart, nodes.end(), [size = (*runStart)->sizeBytes()](const FileNode* n) {
                return n->sizeBytes() != size;
            });
        if (runEnd - runStart > 1) {
            // Each name is read once and kept beside its node, not fetched again for every
            // comparison.
            std::vector<std::pair<QString, FileNode*>> named;
            named.reserve(runEnd - runStart);
            for (auto it = runStart; it != runEnd; ++it)
                named.emplace_back((*it)->name(), *it);
            std::stable_sort(named.begin(), named.end(), [&](const auto& a, const auto& b) {
                return collator.compare(a.first, b.first) < 0;
            });
            std::transform(
                named.begin(), named.end(), runStart, [](const auto& p) { return p.second; });
        }
        runStart = runEnd;
    }
}

} // namespace

std::vector<FileNode*> listedChildren(const FileNode* folder)
{
    if (!folder)
        return {};
    const auto children = folder->children();
    // A copy is sorted, so the folder's own order of children stays as it is.
    std::vector<FileNode*> nodes(children.begin(), children.end());
    std::stable_sort(nodes.begin(), nodes.end(), largerFirst);
    orderEqualSizesByName(nodes);
    return nodes;
}

QString query(const QString& typed)
{
    return typed.trimmed();
}

// Counts after trimming: "a " has one character left and is not active, "ab" is.
bool isActive(const QString& typed)
{
    return query(typed).size() >= 2;
}

Found search(
    const FileNode* folder, const QString& typed, int visitBudget, const std::atomic<bool>* stop)
{
    const QString needle = query(typed);
    if (!folder || needle.size() < 2)
        return {};
    const auto children = folder->children();
    // An explicit stack replaces recursion, so a deep tree cannot exhaust the call stack. It
    // starts with the children, so the folder's own name is not matched.
    std::vector<const FileNode*> stack(children.begin(), children.end());
    Found found;
    std::vector<FileNode*> matches;
    int visited = 0;
    while (!stack.empty()) {
        // Checked before a node is taken, and only while nodes remain: a tree of exactly
        // visitBudget nodes still counts as whole. The flag is read at node 0 and then every 4096
        // nodes, so a stop set beforehand ends the search at once. Relaxed order is enough, as
        // nothing but the flag itself is read through it.
        if ((visitBudget > 0 && visited >= visitBudget)
            || (stop && visited % 4096 == 0 && stop->load(std::memory_order_relaxed))) {
            found.wholeTree = false;
            break;
        }
        const FileNode* node = stack.back();
        stack.pop_back();
        ++visited;
        if (node->name().contains(needle, Qt::CaseInsensitive))
            matches.push_back(const_cast<FileNode*>(node));
        const auto below = node->children();
        // Children go on the end and are taken from the end, so the last child is visited first.
        stack.insert(stack.end(), below.begin(), below.end());
    }
    std::stable_sort(matches.begin(), matches.end(), largerFirst);
    // Counted before the cut: 1200 matches report 1200 but keep the 500 largest.
    found.matches = qint64(matches.size());
    if (matches.size() > std::size_t(searchResultLimit))
        matches.resize(searchResultLimit);
    found.nodes = std::move(matches);
    return found;
}

QString relativeLocation(const QString& basePath, const FileNode& node)
{
    const QString path = node.path();
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // An item directly under the root has its slash at 0, and its parent is then "/" rather than
    // an empty text.
    QString parent = slash > 0 ? path.left(slash) : QStringLiteral("/");
    // With basePath "/Dane", the item "/Dane/Zdjęcia/Morze/a.jpg" gives "Zdjęcia/Morze". A parent
    // that does not start with basePath is returned in full.
    if (!basePath.isEmpty() && parent.startsWith(basePath)) {
        parent.remove(0, basePath.size());
        if (parent.startsWith(QLatin1Char('/')))
            parent.remove(0, 1);
    }
    return parent.isEmpty() ? QStringLiteral("tutaj") : parent;
}

// Compares the whole name with letter case, at any depth of the tree.
bool isTechnicalName(const QString& name)
{
    static const std::array<QString, 10> names { QStringLiteral("Library"),
        QStringLiteral("System"), QStringLiteral("private"), QStringLiteral("usr"),
        QStringLiteral("bin"), QStringLiteral("sbin"), QStringLiteral("opt"),
        QStringLiteral("cores"), QStringLiteral("Volumes"),
        QStringLiteral(".PreviousSystemInformation") };
    return std::find(names.begin(), names.end(), name) != names.end();
}

namespace
{

QString fileKind(FileType type)
{
    switch (type) {
    case FileType::image:
        return QStringLiteral("Obraz");
    case FileType::video:
        return QStringLiteral("Wideo");
    case FileType::pdf:
        return QStringLiteral("PDF");
    case FileType::document:
        return QStringLiteral("Dokument");
    case FileType::spreadsheet:
        return QStringLiteral("Arkusz");
    case FileType::presentation:
        return QStringLiteral("Prezentacja");
    case FileType::archive:
        return QStringLiteral("Archiwum");
    case FileType::audio:
        return QStringLiteral("Audio");
    case FileType::folder:
        return QStringLiteral("Folder");
    case FileType::file:
        break;
    }
    return QStringLiteral("Plik");
}

} // namespace

QString subtitle(const FileNode& node)
{
    if (!node.isDirectory())
        return fileKind(node.fileType());
    const QString name = node.name();
    // Library is also among the technical names, so it has to be tested first to get its own text.
    // Likewise, a technical name that starts with a dot gets the system warning, not the text for
    // hidden folders.
    if (name == QStringLiteral("Library"))
        return QStringLiteral("ukryty · dane i ustawienia programów");
    if (isTechnicalName(name))
        return QStringLiteral("folder systemowy · zostaw w spokoju");
    if (name.startsWith(QLatin1Char('.')))
        return QStringLiteral("ukryty folder");
    // Counts direct children only, not everything below.
    if (const auto count = node.children().size())
        return ov3Plural(qint64(count), QStringLiteral("element"), QStringLiteral("elementy"),
            QStringLiteral("elementów"));
    return QStringLiteral("pusty folder");
}

} // namespace SpaceFolderQueries
