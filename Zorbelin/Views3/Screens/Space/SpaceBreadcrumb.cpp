/*
 * Picks the entries shown for a folder path, folding the middle of a long one.
 */
#include "Views3/Screens/Space/SpaceBreadcrumb.h"

namespace SpaceBreadcrumb
{

std::vector<Entry> displayed(const std::vector<std::shared_ptr<FileNode>>& path)
{
    std::vector<Entry> entries;
    if (path.size() < foldingLength) {
        for (const auto& node : path)
            entries.push_back({ Entry::Kind::node, node });
        return entries;
    }
    const auto n = path.size();
    entries.push_back({ Entry::Kind::node, path.front() });
    // n is at least 5 here, so the four entries are distinct: A B C D E becomes A, "…" opening C,
    // D, E.
    entries.push_back({ Entry::Kind::ellipsis, path[n - 3] });
    entries.push_back({ Entry::Kind::node, path[n - 2] });
    entries.push_back({ Entry::Kind::node, path[n - 1] });
    return entries;
}

} // namespace SpaceBreadcrumb
