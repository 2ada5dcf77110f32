/*
 * Holds the scan's progress, its resulting tree and the current selection beside the disk figures,
 * and tells watchers which part was written. The single-value setters hand their value to
 * assign(), which stores it and then emits changed() with the matching Field; setDiskFigures()
 * does the same for its three values at once. The signal carries no value, so a watcher uses the
 * Field to choose the getter to read.
 */
#pragma once

#include "Models/FileNode.h"
#include "Models/ScanPhase.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The one observable record of the space map's scan and of the system volume's figures.
// Main thread only. Every assignment is announced, also one that keeps the old value, so
// whatever watches the state redraws.
class ScanState : public QObject
{
    Q_OBJECT
public:
    // One value for each stored member. A new member needs its own value here, or watchers could
    // not tell which getter to read again.
    enum class Field {
        isScanning,
        isPaused,
        phase,
        rootNode,
        sourcePath,
        errorMessage,
        filesProcessed,
        foldersProcessed,
        bytesProcessed,
        currentPath,
        thumbnailsDone,
        thumbnailsTotal,
        selectedFolder,
        selectedFile,
        breadcrumb,
        diskTotal,
        diskUsed,
        diskFree,
    };
    // Registers the names with Qt's meta-object system, so a field can be printed by name in debug
    // output.
    Q_ENUM(Field)

    using NodeRef = std::shared_ptr<FileNode>;

    explicit ScanState(QObject* parent = nullptr);

    // Clears the scan's part; the source path and the disk figures stay.
    void reset();

    bool isScanning() const { return isScanning_; }
    bool isPaused() const { return isPaused_; }
    // The getters that return a reference expose the live member; a caller that needs the value
    // beyond the next setter call must copy it.
    const ScanPhase& phase() const { return phase_; }
    const NodeRef& rootNode() const { return rootNode_; }
    const QString& sourcePath() const { return sourcePath_; }
    // Separate from the message inside phase(): setting one does not touch the other.
    const std::optional<QString>& errorMessage() const { return errorMessage_; }
    int filesProcessed() const { return filesProcessed_; }
    int foldersProcessed() const { return foldersProcessed_; }
    qint64 bytesProcessed() const { return bytesProcessed_; }
    const QString& currentPath() const { return currentPath_; }
    int thumbnailsDone() const { return thumbnailsDone_; }
    int thumbnailsTotal() const { return thumbnailsTotal_; }
    const NodeRef& selectedFolder() const { return selectedFolder_; }
    const NodeRef& selectedFile() const { return selectedFile_; }
    const std::vector<NodeRef>& breadcrumb() const { return breadcrumb_; }
    qint64 diskTotal() const { return diskTotal_; }
    qint64 diskUsed() const { return diskUsed_; }
    qint64 diskFree() const { return diskFree_; }

    void setIsScanning(bool value) { assign(isScanning_, value, Field::isScanning); }
    void setIsPaused(bool value) { assign(isPaused_, value, Field::isPaused); }
    void setPhase(const ScanPhase& value) { assign(phase_, value, Field::phase); }
    // Replacing the root leaves the selection and the breadcrumb as they are. Their shared
    // pointers keep the old nodes alive until those fields are set too, as reset() does.
    void setRootNode(NodeRef value) { assign(rootNode_, std::move(value), Field::rootNode); }
    void setSourcePath(const QString& value) { assign(sourcePath_, value, Field::sourcePath); }
    void setErrorMessage(std::optional<QString> value)
    {
        assign(errorMessage_, std::move(value), Field::errorMessage);
    }
    // Takes the running total, not an increment: passing 10 and then 15 leaves 15.
    void setFilesProcessed(int value) { assign(filesProcessed_, value, Field::filesProcessed); }
    void setFoldersProcessed(int value)
    {
        assign(foldersProcessed_, value, Field::foldersProcessed);
    }
    void setBytesProcessed(qint64 value) { assign(bytesProcessed_, value, Field::bytesProcessed); }
    void setCurrentPath(const QString& value) { assign(currentPath_, value, Field::currentPath); }
    void setThumbnailsDone(int value) { assign(thumbnailsDone_, value, Field::thumbnailsDone); }
    void setThumbnailsTotal(int value) { assign(thumbnailsTotal_, value, Field::thumbnailsTotal); }
    void setSelectedFolder(NodeRef value)
    {
        assign(selectedFolder_, std::move(value), Field::selectedFolder);
    }
    void setSelectedFile(NodeRef value)
    {
        assign(selectedFile_, std::move(value), Field::selectedFile);
    }
    void setBreadcrumb(std::vector<NodeRef> value)
    {
        assign(breadcrumb_, std::move(value), Field::breadcrumb);
    }
    // The three are always written together, so no reader sees a mixed triple.
    void setDiskFigures(qint64 total, qint64 used, qint64 free);

Q_SIGNALS:
    // Emitted after the member is written, so a slot that calls the getter sees the new value.
    void changed(ScanState::Field field);

private:
    // Two type parameters let the value's type and category differ from the member's: a const
    // reference is copied, while a node passed with std::move is moved without touching its
    // reference count.
    template <typename T, typename V> void assign(T& member, V&& value, Field field)
    {
        member = std::forward<V>(value);
        Q_EMIT changed(field);
    }

    bool isScanning_ = false;
    bool isPaused_ = false;
    // Starts as idle with an empty message, from the default arguments of ScanPhase.
    ScanPhase phase_;
    NodeRef rootNode_;
    QString sourcePath_;
    std::optional<QString> errorMessage_;
    int filesProcessed_ = 0;
    int foldersProcessed_ = 0;
    // Needs 64 bits, since a 32-bit int would overflow at 2 GiB, far less than a disk holds.
    qint64 bytesProcessed_ = 0;
    QString currentPath_;
    int thumbnailsDone_ = 0;
    int thumbnailsTotal_ = 0;
    // Null means that no folder is selected, both at the start and after reset().
    NodeRef selectedFolder_;
    NodeRef selectedFile_;
    std::vector<NodeRef> breadcrumb_;
    // The three figures read 0 until setDiskFigures() first runs, so a reader working out a share
    // must check the total before dividing by it.
    qint64 diskTotal_ = 0;
    qint64 diskUsed_ = 0;
    qint64 diskFree_ = 0;
};
