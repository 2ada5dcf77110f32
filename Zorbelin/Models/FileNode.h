#pragma once

#include "Models/FileType.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <optional>
#include <span>

class FileTree;

// One folder or file of a scanned tree. Nodes live in their tree's arena and are changed
// only through the tree (on the thread that owns it), which announces every change; a
// node is therefore kept alive by holding its tree (see FileTree::holder).
class FileNode
{
public:
    FileNode(const FileNode&) = delete;
    FileNode& operator=(const FileNode&) = delete;

    // Stable for the life of the tree; the node's identity in lists and selections.
    quintptr id() const { return reinterpret_cast<quintptr>(this); }

    // The name exactly as the file system gave it; Linux names need not be UTF-8.
    QByteArrayView nameBytes() const { return { name_, nameLength_ }; }
    QString name() const { return QString::fromUtf8(nameBytes()); }
    QByteArray pathBytes() const;
    QString path() const { return QString::fromUtf8(pathBytes()); }

    bool isDirectory() const { return flags_ & Directory; }
    FileType fileType() const;
    // The part of the name after its last dot, unless the dot starts or ends the name.
    QString extension() const;

    qint64 sizeBytes() const { return size_; }
    std::optional<QDateTime> modificationDate() const;
    // Nanoseconds since 1970; meaningful only when modificationDate() has a value.
    qint64 modificationNanoseconds() const { return flags_ & HasDate ? extra_.mtimeNs : 0; }

    // A folder may have no list until its first child arrives; files never have one.
    bool hasChildrenList() const { return flags_ & HasChildren; }
    std::span<FileNode* const> children() const
    {
        return childCount_ ? std::span<FileNode* const>(children_, childCount_)
                           : std::span<FileNode* const>();
    }
    FileNode* parent() const { return parent_; }
    FileTree& tree() const;

    // Kept for the duplicate finder; nothing sets it yet.
    bool isDuplicate() const { return flags_ & Duplicate; }

    // Both walk the whole subtree on every call.
    int fileCount() const;
    int folderCount() const;
    // "yyyy-MM-dd" in local time, or an em dash without a date.
    QString dateString() const;

private:
    friend class FileTree;
    FileNode() = default;

    // GrownList: the children list was made by addChild, with room for the next power of two
    // of children (four at least); any other list holds exactly its children. Implied, not
    // stored, so that a node of a scanned tree takes 48 bytes.
    enum Flag : quint16 {
        Directory = 1,
        HasChildren = 2,
        HasDate = 4,
        Duplicate = 8,
        GrownList = 16
    };

    FileNode* parent_ = nullptr;
    FileNode** children_ = nullptr;
    const char* name_ = nullptr;
    qint64 size_ = 0;
    // Folders never carry a date, so the root keeps its tree's address in the same slot.
    union {
        qint64 mtimeNs;
        FileTree* tree;
    } extra_ { 0 };
    quint32 childCount_ = 0;
    quint16 nameLength_ = 0;
    quint16 flags_ = 0;
};
