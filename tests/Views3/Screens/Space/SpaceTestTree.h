#pragma once

#include "Models/FileTree.h"

#include <QByteArray>

#include <memory>

// A tree built by hand for the space map's tests: folders and files with the sizes given,
// rolled up to every ancestor as a scan would.
class SpaceTestTree
{
public:
    explicit SpaceTestTree(const QString& rootPath = QStringLiteral("/data"))
        : root(FileTree::create(rootPath))
    {
        FileTree::ensureChildrenList(root.get());
    }

    FileNode* folder(FileNode* parent, const QByteArray& name)
    {
        return tree().addChild(parent ? parent : root.get(), name, true);
    }

    FileNode* file(FileNode* parent, const QByteArray& name, qint64 size)
    {
        FileNode* node = tree().addChild(parent ? parent : root.get(), name, false);
        FileTree::addSize(node, size);
        return node;
    }

    FileTree& tree() const { return root->tree(); }

    std::shared_ptr<FileNode> root;
};
