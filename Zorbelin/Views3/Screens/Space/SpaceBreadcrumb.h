#pragma once

#include <memory>
#include <vector>

class FileNode;

// The entries of the space map's path row. A long path keeps its first entry and its last
// two and folds the rest into one "…" entry that opens the last folded folder.
namespace SpaceBreadcrumb
{

struct Entry {
    enum class Kind { node, ellipsis };
    Kind kind = Kind::node;
    // For the ellipsis, the folder it opens.
    std::shared_ptr<FileNode> node;

    bool operator==(const Entry&) const = default;
};

// Paths shorter than this are shown whole.
inline constexpr std::size_t foldingLength = 5;

// path is the breadcrumb, or the root alone when the breadcrumb is empty.
std::vector<Entry> displayed(const std::vector<std::shared_ptr<FileNode>>& path);

} // namespace SpaceBreadcrumb
