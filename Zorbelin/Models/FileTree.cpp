/*
 * Builds and changes a tree of nodes whose memory comes from an arena of large blocks. Nodes,
 * names and child lists are cut from these blocks and are not freed singly; the blocks are
 * released with the tree. Allocation takes a lock, whereas the methods that change nodes take
 * none. Changes are not announced one by one: a caller makes its additions, size updates and
 * sorting, then calls commit() once.
 */
#include "Models/FileTree.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace
{
constexpr qsizetype blockSize = 1 << 20;
// A node is most of what a scanned tree costs beyond its names.
static_assert(sizeof(FileNode) <= 48);
} // namespace

std::shared_ptr<FileNode> FileTree::create(const QByteArray& path)
{
    std::shared_ptr<FileTree> tree(new FileTree);
    tree->rootPath_ = path;
    QByteArray name = path;
    // "/home/user/" is named "user"; the size test keeps "/" from becoming empty.
    while (name.size() > 1 && name.endsWith('/'))
        name.chop(1);
    const qsizetype slash = name.lastIndexOf('/');
    if (slash >= 0 && slash + 1 < name.size())
        name = name.mid(slash + 1);
    char* copy = static_cast<char*>(tree->allocate(name.size(), 1));
    std::memcpy(copy, name.constData(), name.size());
    FileNode& root = tree->root_;
    root.name_ = copy;
    root.nameLength_ = static_cast<quint16>(std::min<qsizetype>(name.size(), 0xffff));
    root.flags_ = FileNode::Directory;
    // The slot shared with the date: pathBytes() and tree() read the address here after climbing
    // to the root.
    root.extra_.tree = tree.get();
    // The returned pointer shares ownership of the whole tree while pointing at its root, so
    // holding the root keeps every node alive.
    return { tree, &tree->root_ };
}

FileTree::~FileTree() = default;

std::shared_ptr<FileNode> FileTree::holder(const FileNode* node)
{
    // Works only while a shared pointer owns the tree, as after create(); the node must belong to
    // this tree.
    return { shared_from_this(), const_cast<FileNode*>(node) };
}

void* FileTree::allocate(qsizetype bytes, qsizetype alignment)
{
    std::lock_guard lock(arenaMutex_);
    // A large piece (a wide folder's children list) gets a block of its own, so the rest of
    // the current block still serves the pieces after it.
    if (bytes > blockSize / 4) {
        // Above 262144 bytes. The cursor is left alone and still points into the earlier block.
        blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(bytes));
        arenaBytes_ += bytes;
        return blocks_.back().get();
    }
    auto padding = [&] {
        // Name pieces can leave the cursor anywhere: at address 13 with alignment 8 the remainder
        // is 5, so 3 bytes are skipped.
        const auto misalignment = reinterpret_cast<quintptr>(cursor_) % alignment;
        return misalignment ? alignment - static_cast<qsizetype>(misalignment) : qsizetype(0);
    };
    if (!cursor_ || remaining_ < bytes + padding()) {
        // The extra alignment bytes ensure that the piece fits however much padding the new
        // block's start needs.
        const qsizetype size = std::max(blockSize, bytes + alignment);
        blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
        cursor_ = blocks_.back().get();
        remaining_ = size;
        arenaBytes_ += size;
    }
    // Computed again, since the cursor may have moved to a new block.
    const qsizetype pad = padding();
    void* result = cursor_ + pad;
    cursor_ += pad + bytes;
    remaining_ -= pad + bytes;
    return result;
}

qsizetype FileTree::arenaBytes() const
{
    std::lock_guard lock(arenaMutex_);
    return arenaBytes_;
}

FileTree::Entries FileTree::allocateNodes(quint32 count, qsizetype nameBytes)
{
    const qsizetype nodeBytes = sizeof(FileNode) * count;
    auto* base = static_cast<std::byte*>(allocate(nodeBytes + nameBytes, alignof(FileNode)));
    Entries entries;
    entries.nodes = reinterpret_cast<FileNode*>(base);
    // The block is raw memory, so each node must be constructed in place before its fields are
    // used.
    for (quint32 i = 0; i < count; ++i)
        new (entries.nodes + i) FileNode;
    entries.names = reinterpret_cast<char*>(base + nodeBytes);
    return entries;
}

FileNode** FileTree::allocateList(quint32 count)
{
    return static_cast<FileNode**>(allocate(sizeof(FileNode*) * count, alignof(FileNode*)));
}

FileTree::Entries FileTree::allocateEntries(quint32 count, qsizetype nameBytes)
{
    // The order list stands between the nodes and the names, aligned as the nodes end.
    static_assert(sizeof(FileNode) % alignof(FileNode*) == 0);
    const qsizetype orderBytes = sizeof(FileNode*) * count;
    Entries entries = allocateNodes(count, orderBytes + nameBytes);
    // allocateNodes() put names right after the nodes; the order list takes that place and the
    // names move behind it. With 10 nodes of 48 bytes and 8-byte pointers, the list starts at 480
    // and the names at 560.
    entries.order = reinterpret_cast<FileNode**>(entries.names);
    entries.names += orderBytes;
    return entries;
}

void FileTree::initEntry(
    FileNode* node, FileNode* parent, const char* name, quint16 length, bool isDirectory)
{
    node->parent_ = parent;
    // The name is not copied, so its bytes must live as long as the node.
    node->name_ = name;
    node->nameLength_ = length;
    node->flags_ = isDirectory ? FileNode::Directory | FileNode::HasChildren : 0;
}

void FileTree::setMeasurement(FileNode* node, qint64 size, std::optional<qint64> mtimeNs)
{
    node->size_ = size;
    setDate(node, mtimeNs);
}

void FileTree::setDate(FileNode* node, std::optional<qint64> mtimeNs)
{
    if (mtimeNs) {
        node->extra_.mtimeNs = *mtimeNs;
        node->flags_ |= FileNode::HasDate;
    } else {
        // Only the flag is cleared and the slot stays untouched, so the root keeps its tree's
        // address. Giving the root a date would overwrite that address.
        node->flags_ &= ~FileNode::HasDate;
    }
}

void FileTree::ensureChildrenList(FileNode* folder)
{
    folder->flags_ |= FileNode::HasChildren;
}

void FileTree::attachChildren(FileNode* folder, FileNode** order, quint32 count)
{
    folder->flags_ |= FileNode::HasChildren;
    // The list is adopted without a copy, so it must stay valid as long as the tree does.
    folder->children_ = order;
    folder->childCount_ = count;
    // An attached list has no spare room; with the flag left set, addChild() could write past its
    // end.
    folder->flags_ &= ~FileNode::GrownList;
}

FileNode* FileTree::addChild(FileNode* folder, QByteArrayView name, bool isDirectory)
{
    Entries entry = allocateNodes(1, name.size());
    std::memcpy(entry.names, name.data(), name.size());
    initEntry(entry.nodes, folder, entry.names, static_cast<quint16>(name.size()), isDirectory);
    ensureChildrenList(folder);
    const quint32 count = folder->childCount_;
    // Capacity is worked out from the count: a grown list of 5 has room for 8, while an attached
    // list of 5 is full.
    const quint32 room
        = folder->flags_ & FileNode::GrownList ? std::bit_ceil(std::max<quint32>(4, count)) : count;
    if (count == room) {
        // An attached list of 3 moves to room for 4, and a full grown list of 4 to room for 8. The
        // old list stays in the arena unused.
        const quint32 capacity = std::bit_ceil(std::max<quint32>(4, count + 1));
        auto** grown
            = static_cast<FileNode**>(allocate(sizeof(FileNode*) * capacity, alignof(FileNode*)));
        std::copy_n(folder->children_, count, grown);
        folder->children_ = grown;
        folder->flags_ |= FileNode::GrownList;
    }
    // The child goes last with size 0; neither the order nor the folder sizes are adjusted here.
    folder->children_[folder->childCount_++] = entry.nodes;
    return entry.nodes;
}

void FileTree::addSize(FileNode* node, qint64 bytes)
{
    // The node itself is included, so for a child whose size is already set, start at its parent
    // or it is counted twice.
    for (; node; node = node->parent_)
        node->size_ += bytes;
}

void FileTree::sortChildren(FileNode* folder)
{
    // Largest first; children of equal size keep their present order.
    std::stable_sort(folder->children_, folder->children_ + folder->childCount_,
        [](const FileNode* a, const FileNode* b) { return a->size_ > b->size_; });
}

void FileTree::setThumbnail(const FileNode* node, const QImage& image)
{
    // The node's address can serve as the key because arena nodes never move.
    thumbnails_.insert(node, image);
}

void FileTree::commit()
{
    // Raised before the signal, so receivers are handed the new number.
    ++version_;
    Q_EMIT changed(version_);
}
