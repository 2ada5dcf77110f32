#pragma once

#include "Services/Core/DiskSpaceInfo.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

class CancellationToken;
class DirectoryScanner;
class ScanState;

// Runs one disk scan of the space map from start to end, writing its progress and result
// into the shared scan state. One orchestrator per scan; it keeps itself alive until its
// scan has ended. Should the state be destroyed first, the walk is cancelled and nothing
// more is written or reported.
class ScanOrchestrator : public QObject, public std::enable_shared_from_this<ScanOrchestrator>
{
    Q_OBJECT
public:
    // What the scan needs of the application: the system volume's figures (the disk-space
    // service when not given) and the sender of the usage event of a finished scan (none
    // when not given).
    struct Services {
        std::function<DiskSpaceInfo()> readDisk;
        std::function<void(const QString& name, const QVariantMap& data)> logEvent;
    };

    static std::shared_ptr<ScanOrchestrator> create(
        ScanState* state, std::shared_ptr<CancellationToken> token, Services services);

    // Main thread. A scan started while another orchestrator of the same state is still
    // winding down begins only once that one has ended, so a cancelled scan never writes
    // into a newer one. onFinished runs once the state shows done or cancelled and the log
    // session is closed.
    void startScan(const QString& rootPath, bool generateThumbnails,
        std::function<void(const QStringList&)> onPermissionDenied,
        std::function<void()> onFinished = {});

private:
    ScanOrchestrator(ScanState* state, std::shared_ptr<CancellationToken> token, Services services);
    void begin(const QString& rootPath, bool generateThumbnails,
        std::function<void(const QStringList&)> onPermissionDenied,
        std::function<void()> onFinished);
    void end(std::function<void()> onFinished);
    void close(std::function<void()> onFinished);
    // The state went away mid-scan: only the log session is closed.
    bool abandoned();

    QPointer<ScanState> state_;
    std::shared_ptr<CancellationToken> token_;
    Services services_;
    std::shared_ptr<DirectoryScanner> scanner_;
};
