#include "Services/DiskTree/TreeMapExport.h"

#include "Foundation/CancellationToken.h"
#include "Foundation/Clock.h"
#include "Foundation/MainThread.h"
#include "Foundation/WorkerPool.h"
#include "Models/TreeMapExportState.h"
#include "Platform/FileDialogs.h"
#include "Platform/HandedOver.h"
#include "Platform/OwnFile.h"
#include "Platform/Paths.h"
#include "Platform/SystemErrorText.h"
#include "Platform/Thumbnailer.h"
#include "Platform/Workspace.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/WorkspaceOpening.h"
#include "Services/DiskTree/DirectoryScanner.h"
#include "Services/DiskTree/HTMLExporter.h"
#include "Services/DiskTree/ThumbnailService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFuture>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <cerrno>

namespace TreeMapExport
{

namespace
{

using Phase = TreeMapExportState::Phase;

// Pages are built on a pool of their own, so they never wait behind other background work.
QThreadPool& pagePool()
{
    return WorkerPool::named(QStringLiteral("tree-map-pages"), { .maxThreads = 1 });
}

// One export, from the walk to the saved page. Every write to the shared state is made
// only while the state still holds this export's token, so an export that was cancelled,
// or reset and followed by another, can never change the newer one's overlay.
class ExportTask : public TreeMapExportState::Task, public std::enable_shared_from_this<ExportTask>
{
public:
    ExportTask(TreeMapExportState& state, Environment environment, QString root, QString reportName,
        bool includeThumbnails, std::shared_ptr<CancellationToken> token)
        : state_(&state)
        , environment_(std::move(environment))
        , root_(std::move(root))
        , reportName_(std::move(reportName))
        , includeThumbnails_(includeThumbnails)
        , token_(std::move(token))
    {
    }

    void start()
    {
        scanner_ = std::make_shared<DirectoryScanner>(token_);
        auto weak = weak_from_this();
        scanner_->scan(
            root_,
            [weak](const ScanProgressInfo& info) {
                onMainThread(weak, [info](ExportTask& task) {
                    if (task.current())
                        task.state_->setPhase(Phase::scanning(info.currentPath, info.scanned));
                });
            },
            [self = shared_from_this()](ScanResult result) { self->walked(std::move(result)); });
    }

    void cancel() override
    {
        stopped_ = true;
        scanner_.reset();
    }

private:
    // A job for the main thread, dropped once the export is gone.
    static void onMainThread(std::weak_ptr<ExportTask> weak, std::function<void(ExportTask&)> job)
    {
        auto* context = QCoreApplication::instance();
        postTo(context, [weak = std::move(weak), job = std::move(job)] {
            if (auto task = weak.lock())
                job(*task);
        });
    }

    bool owned() const { return state_ && state_->token() == token_; }
    bool cancelled() const { return stopped_ || token_->isCancelled(); }
    bool current() const { return owned() && !cancelled(); }

    void endCancelled()
    {
        tree_.reset();
        if (!owned())
            return;
        state_->setPhase(Phase::cancelled());
        state_->setIsActive(false);
    }

    void walked(ScanResult result)
    {
        scanner_.reset();
        if (result.cancelled || cancelled())
            return endCancelled();
        tree_ = std::move(result.root);
        if (!includeThumbnails_)
            return thumbnailsMade();
        thumbnails_ = std::make_shared<ThumbnailService>(environment_.thumbnailer);
        auto weak = weak_from_this();
        thumbnails_->generate(
            tree_, token_,
            [weak](int done, int total) {
                onMainThread(weak, [done, total](ExportTask& task) {
                    if (task.current())
                        task.state_->setPhase(Phase::thumbnails(done, total));
                });
            },
            [self = shared_from_this()] { self->thumbnailsMade(); });
    }

    void thumbnailsMade()
    {
        thumbnails_.reset();
        if (cancelled())
            return endCancelled();
        if (!owned())
            return;
        state_->setPhase(Phase::writing());
        HTMLExporter::Context context { tree_, root_, environment_.logoCandidates };
        // The pool lets go of the tree before the page comes back, so the tree always dies
        // on this thread.
        QtConcurrent::run(&pagePool(), HandedOver([context]() mutable {
            const QString page = HTMLExporter::exportReport(context);
            context.root.reset();
            return page;
        })).then(state_.data(), [self = shared_from_this()](const QString& page) {
            self->save(page);
        });
    }

    void save(const QString& page)
    {
        tree_.reset();
        if (cancelled())
            return endCancelled();
        if (!owned())
            return;
        const QDateTime now = environment_.clock->now();
        const std::optional<QString> target = environment_.dialogs->save({
            QStringLiteral("Zapisz raport drzewa katalogów"),
            QStringLiteral(
                "Raport jest lokalnym plikiem HTML. Możesz go otworzyć w przeglądarce bez "
                "wysyłania danych poza Maca."),
            suggestedFileName(reportName_, now),
            { QStringLiteral("html") },
            {},
        });
        // The panel is modal: the export may have been cancelled or replaced meanwhile.
        if (!owned())
            return;
        if (!target) {
            state_->setPhase(Phase::idle());
        } else if (const std::optional<QString> error = write(*target, page)) {
            state_->setPhase(Phase::failed(QStringLiteral("Zapis nieudany: ") + *error));
        } else {
            state_->setPhase(Phase::finished(*target));
            // Said before the hand-over: the browser may open late, elsewhere, or not at all.
            OpenFailureNotice::shared().confirm(QStringLiteral("Zapisano raport"),
                QStringLiteral("Raport jest tutaj: ") + QDir::toNativeSeparators(*target)
                    + QStringLiteral(". Otwieram go w przeglądarce."));
            WorkspaceOpening::openFile(*environment_.workspace, *target);
        }
        scheduleDismissal();
    }

    // A finished export shows its result for 2 s; a dismissed panel leaves the empty overlay
    // as long.
    void scheduleDismissal()
    {
        environment_.clock->after(
            std::chrono::seconds(2), state_.data(), [self = shared_from_this()] {
                if (!self->owned())
                    return;
                if (self->state_->phase().kind == Phase::Kind::done)
                    self->state_->reset();
                if (self->state_->phase().kind == Phase::Kind::idle)
                    self->state_->setIsActive(false);
            });
    }

    // Through a temporary file beside the target, so a file already there stays whole when
    // the write fails. The failure described in Polish, or nothing; the system's own words
    // go to the log.
    static std::optional<QString> write(const QString& path, const QString& page)
    {
        // Refused before any call, so no error number tells it.
        if (QFileInfo(path).isDir())
            return failure(path, EISDIR, Platform::systemErrorText(EISDIR));
        // A link or a FIFO at the chosen name is refused, never written through.
        errno = 0;
        const std::optional<QString> refused
            = Platform::FileSystem::writeOwnFile(path, page.toUtf8());
        if (refused)
            return failure(path, errno, *refused);
        return std::nullopt;
    }

    static QString failure(const QString& path, int error, const QString& text)
    {
        AppLogger::shared().write(QStringLiteral("INFO"), QStringLiteral("export"),
            QStringLiteral("Zapis raportu nieudany: ") + path + QStringLiteral(": ")
                + Platform::systemErrorLogText(error != 0 ? error : EIO));
        return text;
    }

    QPointer<TreeMapExportState> state_;
    Environment environment_;
    QString root_;
    QString reportName_;
    bool includeThumbnails_;
    std::shared_ptr<CancellationToken> token_;
    bool stopped_ = false;
    std::shared_ptr<DirectoryScanner> scanner_;
    std::shared_ptr<ThumbnailService> thumbnails_;
    std::shared_ptr<FileNode> tree_;
};

} // namespace

Environment Environment::standard()
{
    return { &Clock::system(), Platform::Seam<Platform::FileDialogs>::current(),
        Platform::Seam<Platform::Workspace>::current(),
        Platform::Seam<Platform::Thumbnailer>::current(), {} };
}

QString suggestedFileName(const QString& reportName, const QDateTime& at)
{
    // No colon: the Finder shows one in a name as a slash.
    return QStringLiteral("Raport o zajętości dysku - ") + reportName + QStringLiteral(" - ")
        + at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH.mm")) + QStringLiteral(".html");
}

void runSelectedFolderInteractive(bool includeThumbnails)
{
    runSelectedFolderInteractive(
        includeThumbnails, TreeMapExportState::shared(), Environment::standard());
}

void runSelectedFolderInteractive(
    bool includeThumbnails, TreeMapExportState& state, const Environment& environment)
{
    Platform::OpenPanelRequest request;
    request.title = QStringLiteral("Wybierz katalog do raportu");
    request.message = QStringLiteral("Zorbelin przeskanuje tylko wybrany katalog. Do takiego "
                                     "raportu nie trzeba Pełnego Dostępu do Dysku.");
    request.prompt = QStringLiteral("Skanuj");
    request.startFolder = Platform::paths().home();
    request.chooseFolders = true;
    request.chooseFiles = false;
    const std::optional<QStringList> chosen = environment.dialogs->open(request);
    if (!chosen || chosen->isEmpty())
        return;
    const QString folder = QDir::cleanPath(chosen->first());
    run(folder, QFileInfo(folder).fileName(), includeThumbnails, state, environment);
}

void run(const QString& root, const QString& reportName, bool includeThumbnails)
{
    run(root, reportName, includeThumbnails, TreeMapExportState::shared(), Environment::standard());
}

void run(const QString& root, const QString& reportName, bool includeThumbnails,
    TreeMapExportState& state, const Environment& environment)
{
    auto token = std::make_shared<CancellationToken>();
    state.setToken(token);
    state.setIsActive(true);
    state.setPhase(Phase::scanning(root, 0));
    auto task = std::make_shared<ExportTask>(
        state, environment, root, reportName, includeThumbnails, token);
    state.setOperationTask(task);
    task->start();
}

} // namespace TreeMapExport
