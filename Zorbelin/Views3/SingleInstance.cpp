#include "Views3/SingleInstance.h"

#include "Foundation/WayOut.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>

#include <cstdio>

namespace
{

const QByteArray kShowRequest = QByteArrayLiteral("show\n");

QString instanceFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

QString lockPath()
{
    return instanceFolder() + QStringLiteral("/pl.orvelune.zorbelin.lock");
}

QString socketPath()
{
    return instanceFolder() + QStringLiteral("/pl.orvelune.zorbelin.socket");
}

} // namespace

SingleInstance::SingleInstance(std::function<void()> onShow, QObject* parent)
    : QObject(parent)
    , onShow_(std::move(onShow))
{
}

SingleInstance::~SingleInstance()
{
    if (server_)
        server_->close();
}

bool SingleInstance::claim()
{
    lock_ = std::make_unique<QLockFile>(lockPath());
    // Never stale by age: a copy runs for days. A lock whose process is gone is stale.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        // The folder cannot hold a lock at all: run rather than not at all.
        if (lock_->error() != QLockFile::LockFailedError)
            return true;
        // Even a copy that does not answer (stuck, or still starting) is not joined by a
        // second one, which would write the same journal beside it. A copy that is quitting
        // takes no request any more: its end is waited for, and this start runs then.
        if (askRunningCopy() || !lock_->tryLock(0))
            return false;
    }
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a copy that was killed is ours to replace: the lock says none runs.
    QLocalServer::removeServer(socketPath());
    server_->listen(socketPath());
    // A request handed to a copy on its way out would be lost with it: from then on the
    // socket is gone, and a new start waits for the lock instead.
    WayOut::whenBegun([server = QPointer<QLocalServer>(server_)] {
        if (server)
            server->close();
    });
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine())
                    return;
                const bool show = socket->readLine() == kShowRequest;
                socket->disconnectFromServer();
                if (show && onShow_)
                    onShow_();
            });
        }
    });
    return true;
}

bool SingleInstance::askRunningCopy()
{
    // The running copy may have taken its lock a moment ago and not be listening yet; one
    // that is quitting listens no more, and lets go of the lock once it has ended.
    const QDeadlineTimer deadline(quittingCopyWaitMs);
    bool told = false;
    for (QLockFile probe(lockPath()); !deadline.hasExpired(); QThread::msleep(50)) {
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(1000)) {
            socket.write(kShowRequest);
            const bool sent = socket.waitForBytesWritten(2000);
            // Its answer is to hang up once it has read the request.
            if (sent)
                socket.waitForDisconnected(2000);
            return true;
        }
        probe.setStaleLockTime(0);
        if (probe.tryLock(0)) {
            // Gone: this start takes its place.
            probe.unlock();
            return false;
        }
        if (!told) {
            told = true;
            std::fputs(
                "Zorbelin: poprzednia kopia się zamyka; ta poczeka na jej koniec.\n", stderr);
        }
    }
    return true;
}
