#pragma once

#include "Models/FileNode.h"

#include <QHash>
#include <QImage>
#include <QObject>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

// The arena that owns every node of one scanned tree. Holders keep a node through an
// aliasing shared_ptr of its tree, so the tree dies with its last holder. Allocation is
// safe from any thread; every change of nodes that are attached to the tree happens on
// the tree's own thread and is announced with changed().
class FileTree : public QObject, public std::enable_shared_from_this<FileTree>
{
    Q_OBJECT
public:
    // A new tree whose root is the folder at path, without a children list.
    static std::shared_ptr<FileNode> create(const QByteArray& path);
    static std::shared_ptr<FileNode> create(const QString& path) { return create(path.toUtf8()); }

    ~FileTree() override;

    FileNode* root() { return &root_; }
    const QByteArray& rootPath() const { return rootPath_; }
    std::shared_ptr<FileNode> holder(const FileNode* node);

    // Nodes for one folder's entries, made off the tree's thread and not yet attached.
    struct Entries {
        FileNode* nodes = nullptr;
        FileNode** order = nullptr;
        char* names = nullptr;
    };
    // One lock for a whole folder: its nodes, its children list and its names.
    Entries allocateEntries(quint32 count, qsizetype nameBytes);
    // Nodes and names alone (order is null), for a folder taken in batches; its children
    // list comes last, once the batches are counted.
    Entries allocateNodes(quint32 count, qsizetype nameBytes);
    FileNode** allocateList(quint32 count);
    // name must already lie in the arena (Entries::names); a folder gets an empty list.
    static void initEntry(
        FileNode* node, FileNode* parent, const char* name, quint16 length, bool isDirectory);
    // Only for entries not yet attached: their own size and date, without any roll-up.
    static void setMeasurement(FileNode* node, qint64 size, std::optional<qint64> mtimeNs);

    // Changes on the tree's thread.
    static void ensureChildrenList(FileNode* folder);
    // Replaces an empty folder's list with entries already laid out in listing order.
    static void attachChildren(FileNode* folder, FileNode** order, quint32 count);
    // Appends one new child and gives it its size, for trees built by hand.
    FileNode* addChild(FileNode* folder, QByteArrayView name, bool isDirectory);
    // Adds bytes to node and every ancestor.
    static void addSize(FileNode* node, qint64 bytes);
    static void setDate(FileNode* node, std::optional<qint64> mtimeNs);
    // Largest first; equal sizes keep their order.
    static void sortChildren(FileNode* folder);

    QImage thumbnail(const FileNode* node) const { return thumbnails_.value(node); }
    void setThumbnail(const FileNode* node, const QImage& image);

    quint64 version() const { return version_; }
    // Announces the changes made since the last announcement.
    void commit();

    // A tree grows until whoever builds it says it is settled: after that nothing changes
    // its nodes any more, so they may be read from any thread. A tree built by hand never
    // settles unless told to.
    bool isSettled() const { return settled_.load(std::memory_order_acquire); }
    void markSettled() { settled_.store(true, std::memory_order_release); }

    // Bytes held by the arena, for memory measurements.
    qsizetype arenaBytes() const;

Q_SIGNALS:
    void changed(quint64 version);

private:
    FileTree() = default;
    void* allocate(qsizetype bytes, qsizetype alignment);

    FileNode root_;
    QByteArray rootPath_;
    QHash<const FileNode*, QImage> thumbnails_;
    quint64 version_ = 0;
    std::atomic<bool> settled_ { false };

    mutable std::mutex arenaMutex_;
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* cursor_ = nullptr;
    qsizetype remaining_ = 0;
    qsizetype arenaBytes_ = 0;
};
