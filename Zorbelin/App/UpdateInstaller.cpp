#include "App/UpdateInstaller.h"

#include "Foundation/MainThread.h"
#include "Foundation/ProgressRelay.h"
#include "Foundation/WorkerPool.h"
#include "Platform/BundleInfo.h"
#include "Platform/FileSystem.h"
#include "Platform/HandedOver.h"
#include "Platform/HttpTransport.h"
#include "Platform/ScratchFolder.h"
#include "Platform/Workspace.h"
#include "Services/Core/AppLogger.h"
#include "Services/Updates/UpdateDownloadRules.h"
#include "Services/Updates/UpdateImage.h"

#include <QFile>
#include <QPointer>
#include <QScopeGuard>
#include <QThreadPool>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>

using Platform::FileSystem::ScratchFolder;

namespace
{

const QString category = QStringLiteral("update");

// The program's image is a few tens of megabytes; a body past this is no image of it, and
// the bound keeps a wrong or hostile server from filling the disk.
constexpr qint64 kLargestImage = 512LL * 1024 * 1024;
// The folder each finished download is kept in, for the user to open by hand.
constexpr char kKeptImagePrefix[] = "Zorbelin-update-";

QString savingFailed()
{
    return QStringLiteral("Nie udało się zapisać pobranego pliku.");
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The attach tool blocks for as long as it takes; it waits behind nobody's walk. A named
// pool, so the way out waits for it too.
QThreadPool& attachPool()
{
    return WorkerPool::named(QStringLiteral("update-attach"), { .maxThreads = 1 });
}

} // namespace

// One run's files: the private folder the bytes arrive in and the open file they go to.
// The transfer's handler holds it until the run has moved the file or given up.
struct UpdateInstaller::Download {
    std::optional<ScratchFolder> folder;
    Platform::Descriptor file;
    QString nazwa;
};

QString UpdateInstaller::progressText(double progress)
{
    const int percent = std::clamp(int(std::trunc(progress * 100)), 0, 100);
    return QStringLiteral("Pobieram… ") + QString::number(percent) + QStringLiteral(" %");
}

UpdateInstaller& UpdateInstaller::shared()
{
    static UpdateInstaller* installer = new UpdateInstaller(AppLogger::shared());
    return *installer;
}

UpdateInstaller::UpdateInstaller(AppLogger& logger, QObject* parent)
    : QObject(parent)
    , logger_(logger)
{
}

UpdateInstaller::~UpdateInstaller()
{
    if (task_)
        task_->cancel();
}

void UpdateInstaller::setPhase(const Phase& phase)
{
    if (phase_ == phase)
        return;
    phase_ = phase;
    Q_EMIT phaseChanged();
}

void UpdateInstaller::logFailure(const QString& message, const QString& logCategory)
{
    // An ERROR line as any other, but not one the error-report centre offers a report for:
    // the sheet and the settings screen already show the failure, with their retry.
    logger_.write(QStringLiteral("ERROR"), logCategory, message);
}

void UpdateInstaller::downloadAndOpen(const QUrl& url)
{
    if (phase_.isUnderWay())
        return;
    const QString domain = Platform::bundleInfo().downloadDomain();
    if (!UpdateDownloadRules::isAllowed(url, domain)) {
        setPhase(Phase::failed(QStringLiteral("Nieprawidłowy adres pliku.")));
        logFailure(QStringLiteral("update download rejected: bad url host=")
                + (url.host().isEmpty() ? QStringLiteral("-") : url.host()),
            category);
        return;
    }
    const quint64 run = ++run_;
    cancelled_ = false;
    const QString nazwa = UpdateDownloadRules::imageName(url);
    setPhase(Phase::downloading(0));
    logger_.write(
        QStringLiteral("INFO"), category, QStringLiteral("update download start url=") + nazwa);

    // One image at most: what an earlier download kept for the user, in this run or one
    // before it, goes before another comes.
    ScratchFolder::removeKept(kKeptImagePrefix);
    std::optional<ScratchFolder> folder = ScratchFolder::make();
    // Locked while this run lives: a check in any copy of the program removes the file only
    // once a kill has left it behind.
    Platform::Descriptor file = folder ? folder->createFileInUse(UpdateDownloadRules::kPartialName)
                                       : Platform::Descriptor();
    if (!file) {
        const int error = errno;
        setPhase(Phase::failed(savingFailed()));
        logFailure(QStringLiteral("update move failed: ") + systemError(error), category);
        return;
    }
    auto download
        = std::make_shared<Download>(Download { std::move(folder), std::move(file), nazwa });

    Platform::HttpDownloadRequest request;
    request.url = url;
    request.file = download->file.get();
    request.largestBody = kLargestImage;
    request.allowRedirect
        = [domain](const QUrl& target) { return UpdateDownloadRules::isAllowed(target, domain); };

    const QPointer<UpdateInstaller> self(this);
    ProgressRelay<double> relay(this, [this, run](const double& fraction) {
        if (run == run_ && !cancelled_ && phase_.kind == Phase::Kind::downloading)
            setPhase(Phase::downloading(fraction));
    });
    auto progress = [relay](qint64 received, qint64 total) mutable {
        if (total > 0)
            relay.report(std::clamp(double(received) / double(total), 0.0, 1.0));
    };
    auto done = [self, run, download, relay](const Platform::HttpReply& reply) mutable {
        onMainThread([self, run, download, reply, relay]() mutable {
            relay.finish();
            if (self)
                self->finished(run, download, reply);
        });
    };
    task_ = Platform::httpTransport().download(request, std::move(progress), std::move(done));
}

void UpdateInstaller::cancel()
{
    if (task_) {
        cancelled_ = true;
        std::exchange(task_, nullptr)->cancel();
    }
    setPhase(Phase::idle());
}

void UpdateInstaller::finished(
    quint64 run, const std::shared_ptr<Download>& download, const Platform::HttpReply& reply)
{
    // The transport may keep its handler, and with it this run's files, for as long as it
    // likes: the partial download goes as soon as the run is done with it.
    const auto dropFiles = qScopeGuard([&download] {
        download->file.reset();
        download->folder.reset();
    });
    // A newer run has started since: this one's end is only logged.
    const bool current = run == run_;
    if (current)
        task_.reset();
    if (reply.error != Platform::HttpTransportError::None) {
        logFailure(QStringLiteral("update download failed: ") + reply.errorDescription, category);
        if (current)
            setPhase(Phase::failed(cancelled_
                    ? QString()
                    : UpdateDownloadRules::opis(UpdateDownloadRules::urlErrorCode(reply.error))));
        return;
    }
    if (!current)
        return;
    if (cancelled_) {
        // It ended well just as it was cancelled; what the user cancelled is not opened.
        logFailure(QStringLiteral("update download failed: cancelled"), category);
        setPhase(Phase::failed(QString()));
        return;
    }
    if (reply.status != 200) {
        setPhase(Phase::failed(
            QStringLiteral("Serwer nie udostępnił pliku. Spróbuj ponownie za chwilę.")));
        return;
    }
    otworz(download);
}

void UpdateInstaller::otworz(const std::shared_ptr<Download>& download)
{
    setPhase(Phase::opening());
    const QString folderName = QString::fromLatin1(kKeptImagePrefix)
        + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    std::optional<ScratchFolder> folder = ScratchFolder::make(folderName);
    const QByteArray name = QFile::encodeName(download->nazwa);
    if (!folder
        || !Platform::FileSystem::moveWithoutReplacingAt(download->folder->descriptor(),
            UpdateDownloadRules::kPartialName, folder->descriptor(), name.constData())) {
        const int error = errno;
        setPhase(Phase::failed(savingFailed()));
        logFailure(QStringLiteral("update move failed: ") + systemError(error), category);
        return;
    }
    // Held until it has its own name, so no check takes it for a download left behind.
    download->file.reset();
    // The image stays for the user to open by hand should the hand-off fail.
    folder->keep();
    const QString image = folder->filePath(download->nazwa);
    const quint64 run = run_;
    const QPointer<UpdateInstaller> self(this);
    (void)QtConcurrent::run(&attachPool(), HandedOver([self, run, image] {
        const ZnalezionyInstalator found = UpdateImage::przygotujInstalator(image);
        onMainThread([self, run, found] {
            if (self)
                self->handOff(run, found);
        });
    }));
}

void UpdateInstaller::handOff(quint64 run, const ZnalezionyInstalator& found)
{
    // Cancelled while opening and started anew: the newer run owns the phase.
    if (run != run_)
        return;
    QString failure;
    if (found.instalator && found.wolumin) {
        logger_.write(QStringLiteral("INFO"), category, QStringLiteral("update opening installer"));
        const std::optional<int> startError
            = Platform::workspace().openApplication(*found.instalator);
        if (!startError) {
            setPhase(Phase::idle());
            return;
        }
        failure = QStringLiteral("Nie udało się otworzyć instalatora.");
        logFailure(QStringLiteral("update open failed: ") + failure + QStringLiteral(" (")
                + qt_error_string(*startError) + QLatin1Char(')'),
            category);
    } else {
        failure = found.blad.value_or(QStringLiteral("Nie udało się otworzyć instalatora."));
        logFailure(QStringLiteral("update open failed: ") + failure, category);
    }
    // The sheet's text is the one answer: the image is not shown in a file manager as well,
    // which on a desktop without one answering over D-Bus opened its folder in the browser.
    setPhase(Phase::failed(failure));
}
