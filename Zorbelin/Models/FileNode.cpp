/*
 * Answers questions about a node by walking the tree's links. Paths and the owning tree are found
 * by climbing to the node without a parent, whose extra_ slot holds the tree's address instead of
 * a date. The counts go the other way, recursing through the children.
 */
#include "Models/FileNode.h"

#include "Models/FileTree.h"

#include <QLocale>

#include <vector>

QByteArray FileNode::pathBytes() const
{
    std::vector<const FileNode*> chain;
    const FileNode* node = this;
    for (; node->parent_; node = node->parent_)
        chain.push_back(node);
    // The loop stopped at the root, which is not in the chain: its full path comes from the tree,
    // and the names follow from the top down.
    QByteArray path = node->extra_.tree->rootPath();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // A root path of "/" already ends in a slash, so "usr" gives "/usr" and not "//usr".
        if (!path.endsWith('/'))
            path.append('/');
        path.append((*it)->nameBytes());
    }
    return path;
}

FileTree& FileNode::tree() const
{
    const FileNode* node = this;
    while (node->parent_)
        node = node->parent_;
    return *node->extra_.tree;
}

QString FileNode::extension() const
{
    const QByteArrayView name = nameBytes();
    const qsizetype dot = name.lastIndexOf('.');
    // "a.tar.gz" gives "gz", while ".profile" (dot at 0) and "name." (nothing after the dot) give
    // an empty text.
    if (dot <= 0 || dot + 1 >= name.size())
        return {};
    return QString::fromUtf8(name.sliced(dot + 1));
}

FileType FileNode::fileType() const
{
    return isDirectory() ? FileType::folder : FileTypes::fromExtension(extension());
}

std::optional<QDateTime> FileNode::modificationDate() const
{
    // The flag must be tested before reading the union, which in the root holds a pointer.
    if (!(flags_ & HasDate))
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(extra_.mtimeNs / 1'000'000);
}

int FileNode::fileCount() const
{
    int count = 0;
    for (const FileNode* child : children())
        count += child->isDirectory() ? child->fileCount() : 1;
    return count;
}

int FileNode::folderCount() const
{
    int count = 0;
    for (const FileNode* child : children()) {
        // Each subfolder counts as one plus what it contains; the starting folder itself is not
        // counted.
        if (child->isDirectory())
            count += 1 + child->folderCount();
    }
    return count;
}

QString FileNode::dateString() const
{
    const auto date = modificationDate();
    if (!date)
        return QStringLiteral("—");
    return QLocale::system().toString(date->toLocalTime(), QStringLiteral("yyyy-MM-dd"));
}
