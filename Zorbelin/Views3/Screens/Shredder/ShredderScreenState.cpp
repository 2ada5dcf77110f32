/*
 * Keeps the list of files to shred and the flags and messages the screen shows. A dropped or
 * picked path goes through addPath(), which checks it and has it measured on a worker pool, then
 * through measured() on the main thread, which appends the item. runShred() hands the selected
 * items to the store, and runEnded() drops from the queue what no longer exists. The members are
 * used on the main thread only; the pool's work gets a copy of the path. Changes to the list emit
 * queueChanged() before changed(), so the rows are right when the rest is redrawn.
 */
#include "Views3/Screens/Shredder/ShredderScreenState.h"

#include "App/ShredStore.h"
#include "Foundation/ByteCountText.h"
#include "Foundation/HomeTilde.h"
#include "Foundation/MainThread.h"
#include "Foundation/OV3Format.h"
#include "Foundation/WorkerPool.h"
#include "Platform/FileDialogs.h"
#include "Platform/FileSystem.h"
#include "Platform/HandedOver.h"
#include "Services/Core/AppLogger.h"
#include "Services/FileWalk/RawPath.h"
#include "Services/Shredder/ShredPath.h"
#include "Views3/Screens/Shredder/ShredTexts.h"

#include <QFile>
#include <QMimeData>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>

using namespace std::chrono_literals;

namespace
{

const QString kCategory = QStringLiteral("shredder");

} // namespace

ShredderScreenState::ShredderScreenState(Services services, QObject* parent)
    : QObject(parent)
    , services_(std::move(services))
{
    // Measuring a folder can take long, so it gets a small pool of its own, two threads wide,
    // unless the caller supplies one.
    if (!services_.measurePool)
        services_.measurePool
            = &WorkerPool::named(QStringLiteral("shredder-measure"), { .maxThreads = 2 });
    ShredStore* store = services_.store;
    // A run that began before this screen is shown with its items, so what it fails to
    // remove stays on the queue at its end.
    if (store->shredding())
        items_ = store->items();
    connect(store, &ShredStore::changed, this, &ShredderScreenState::changed);
    connect(store, &ShredStore::progressChanged, this, &ShredderScreenState::progressChanged);
    connect(store, &ShredStore::finished, this, &ShredderScreenState::runEnded);
}

ShredderScreenState::~ShredderScreenState() = default;

AppLogger& ShredderScreenState::logger() const
{
    return services_.logger ? *services_.logger : AppLogger::shared();
}

Clock& ShredderScreenState::clock() const
{
    return services_.clock ? *services_.clock : Clock::system();
}

bool ShredderScreenState::shredding() const
{
    return services_.store->shredding();
}

const ShredProgress& ShredderScreenState::progress() const
{
    return services_.store->progress();
}

QList<ShredItemPtr> ShredderScreenState::selected() const
{
    QList<ShredItemPtr> chosen;
    for (const ShredItemPtr& item : items_)
        if (item->selected())
            chosen.append(item);
    return chosen;
}

qint64 ShredderScreenState::selectedBytes() const
{
    qint64 sum = 0;
    for (const ShredItemPtr& item : items_)
        if (item->selected())
            sum += item->size();
    return sum;
}

bool ShredderScreenState::allSelected() const
{
    // Without the first test an empty queue would count as fully selected, as all_of() is true for
    // an empty range.
    return !items_.isEmpty()
        && std::all_of(items_.begin(), items_.end(), [](const auto& i) { return i->selected(); });
}

ShredderScreenState::Layout ShredderScreenState::layout() const
{
    // Asked before the queue, because the items stay in items_ while they are being shredded.
    if (shredding())
        return Layout::shredding;
    return items_.isEmpty() ? Layout::empty : Layout::queue;
}

bool ShredderScreenState::canShred() const
{
    return !shredding()
        && std::any_of(items_.begin(), items_.end(), [](const auto& i) { return i->selected(); });
}

QString ShredderScreenState::progressLine() const
{
    const ShredProgress& p = progress();
    return OV3::Format::count(p.processed) + QStringLiteral(" z ") + OV3::Format::count(p.total)
        + QStringLiteral(" · rozmiar usuniętych danych: ") + OV3::Format::fileSize(p.bytesFreed);
}

QString ShredderScreenState::currentPathText() const
{
    const QString& path = progress().currentPath;
    return path.isEmpty() ? QStringLiteral(" ") : withHomeAsTilde(path, services_.home);
}

QString ShredderScreenState::footerHeadline() const
{
    return QStringLiteral("Zaznaczono ") + OV3::Format::count(selected().size())
        + QStringLiteral(" · ") + OV3::Format::fileSize(selectedBytes());
}

// Compares raw bytes, so callers have to pass a standardized path for two spellings of one place
// to match.
bool ShredderScreenState::queued(const QByteArray& path) const
{
    return std::any_of(items_.begin(), items_.end(),
        [&](const ShredItemPtr& item) { return item->nativePath() == path; });
}

// Standardizes, checks, looks for a duplicate and then measures in the background. The item is not
// in the queue when this returns; measured() puts it there or refuses it.
void ShredderScreenState::addPath(const QByteArray& path)
{
    const QByteArray standard = ShredPath::standardized(path);
    const FileShredder::Verdict verdict = FileShredder::isSafeToShred(standard);
    if (!verdict.ok) {
        reject(standard, verdict.reason);
        return;
    }
    // A path already queued is passed over without a message. One still being measured is not in
    // items_ yet, so measured() has to look again.
    if (queued(standard))
        return;
    endRejection(BannerEnd::accepted);
    // Balanced by the decrement at the top of measured(), which runs for a failed measurement as
    // well.
    ++measuring_;
    // The screen may close while the pool works, so the pointer is carried along and tested once
    // back on the main thread.
    QPointer<ShredderScreenState> self(this);
    (void)QtConcurrent::run(services_.measurePool, HandedOver([standard] {
        return FileShredder::makeItem(standard);
    })).then([self, standard](ShredItemPtr item) {
        // Posted, never run inside addPath(): the caller sees the queue as it left it.
        onMainThread([self, standard, item = std::move(item)]() mutable {
            if (self)
                self->measured(standard, std::move(item));
        });
    });
}

void ShredderScreenState::measured(const QByteArray& path, ShredItemPtr item)
{
    --measuring_;
    // No item came back, so there is nothing to queue. This is shown directly and not added to the
    // batch's refusals, because the batch may have ended before the measurement did.
    if (!item) {
        showRejection(QStringLiteral("Nie znaleziono pliku: ")
            + FileWalk::RawPath::display(FileWalk::RawPath::lastComponent(path)));
        return;
    }
    // A volume mounted below that the safety check could not see (a file system of its
    // own that the mount table does not list) is refused as a volume is.
    if (item->holdsOtherVolume()) {
        reject(path, QStringLiteral("Nie można zniszczyć całego wolumenu"));
        return;
    }
    // Another drop of the same place may have been measured first.
    if (queued(path)) {
        // The queue is the same, but measuring_ has gone down.
        Q_EMIT changed();
        return;
    }
    // A newly queued file takes the place of the last run's result.
    endResult(BannerEnd::accepted);
    items_.append(std::move(item));
    Q_EMIT queueChanged(QueueChange::appended);
    Q_EMIT changed();
}

// Within a batch the refusal is collected for endRefusals(); outside one it is shown at once. It
// is logged in both cases.
void ShredderScreenState::reject(const QByteArray& path, const std::optional<QString>& reason)
{
    const QString text = reason.value_or(QStringLiteral("Tego pliku nie można usunąć."));
    if (refusals_) {
        const QString name = FileWalk::RawPath::display(FileWalk::RawPath::lastComponent(path));
        // A path without a last component is listed by its whole path, so that its line still
        // names something.
        refusals_->append({ name.isEmpty() ? FileWalk::RawPath::display(path) : name, text });
    } else
        showRejection(text);
    logger().write(QStringLiteral("INFO"), kCategory,
        QStringLiteral("Niszczarka 3.0: odrzucono '") + FileWalk::RawPath::display(path)
            + QStringLiteral("' - ") + reason.value_or(QStringLiteral("brak powodu")));
}

QList<QByteArray> ShredderScreenState::droppedPaths(const QMimeData& data)
{
    QList<QByteArray> paths;
    const QByteArray list = data.data(QStringLiteral("text/uri-list"));
    for (QByteArray line : list.split('\n')) {
        // The list's lines end in CR and LF; splitting at LF leaves the CR, which this removes.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // Decoded by hand: QUrl would turn a name that is not UTF-8 into another name.
        static const QByteArray scheme("file://");
        if (!line.startsWith(scheme))
            continue;
        QByteArray rest = line.mid(scheme.size());
        // Drops nine characters and keeps the slash: "localhost/tmp/a" becomes "/tmp/a". With
        // another host the rest does not begin with a slash and is skipped below.
        if (rest.startsWith("localhost/"))
            rest = rest.mid(9);
        if (!rest.startsWith('/'))
            continue;
        // The cut comes before decoding, so an escaped sign in a name survives: "/tmp/a%23b" has
        // no "#" to cut at and becomes "/tmp/a#b".
        const qsizetype end = rest.indexOf('?') >= 0 ? rest.indexOf('?') : rest.indexOf('#');
        const QByteArray path = QByteArray::fromPercentEncoding(end >= 0 ? rest.left(end) : rest);
        // A decoded %00 cannot be part of a file name, and C calls would take the path to end
        // there.
        if (!path.isEmpty() && !path.contains('\0'))
            paths.append(path);
    }
    return paths;
}

bool ShredderScreenState::acceptsDrag(const QMimeData& data) const
{
    return !shredding() && !droppedPaths(data).isEmpty();
}

// True means that the files were taken on, not that they were accepted; refusals show up later.
bool ShredderScreenState::handleDrop(const QMimeData& data)
{
    if (shredding())
        return false;
    const QList<QByteArray> paths = droppedPaths(data);
    if (paths.isEmpty())
        return false;
    // Each as its own turn of the event loop, as each dropped file arrives on its own.
    QPointer<ShredderScreenState> self(this);
    // Opens the batch, then comes one turn for each path, then the closing turn. They are posted
    // in that order, so the refusals of one drop are gathered into one banner.
    onMainThread([self] {
        if (self)
            self->beginRefusals();
    });
    for (const QByteArray& path : paths)
        onMainThread([self, path] {
            if (self)
                self->addPath(path);
        });
    onMainThread([self] {
        if (self)
            self->endRefusals();
    });
    return true;
}

void ShredderScreenState::pickFiles()
{
    if (shredding())
        return;
    Platform::OpenPanelRequest request;
    request.title = QStringLiteral("Wybierz pliki lub foldery do zniszczenia");
    request.prompt = QStringLiteral("Dodaj");
    request.startFolder = services_.home;
    request.chooseFiles = true;
    request.chooseFolders = true;
    request.allowsMultipleSelection = true;
    const auto chosen = Platform::fileDialogs().open(request);
    if (!chosen)
        return;
    // Here the batch opens and closes within one turn, around direct calls of addPath().
    beginRefusals();
    for (const QString& path : *chosen)
        addPath(QFile::encodeName(path));
    endRefusals();
}

void ShredderScreenState::beginRefusals()
{
    // An empty list, as opposed to no list, is what makes reject() collect.
    refusals_.emplace();
}

void ShredderScreenState::endRefusals()
{
    if (!refusals_)
        return;
    // Takes the list out and closes the batch before anything is shown, so whatever answers
    // changed() finds no batch open.
    const QList<Refusal> refusals = *std::exchange(refusals_, std::nullopt);
    // A single refusal is shown by its reason alone. Two or more get a line each with the name in
    // front, and none leaves the banner as it is.
    if (refusals.size() == 1) {
        showRejection(refusals.first().reason);
    } else if (!refusals.isEmpty()) {
        QStringList lines;
        for (const Refusal& refusal : refusals)
            lines.append(refusal.name + QStringLiteral(": ") + refusal.reason);
        showRejection(lines.join(u'\n'));
    }
}

void ShredderScreenState::showRejection(const QString& text)
{
    rejection_ = text;
    // The recorded end belonged to the previous rejection.
    rejectionEnd_.reset();
    // The timer dies with this object, and with every new rejection or dismissal.
    rejectionDismiss_ = clock().start(4s, false, [this] { endRejection(BannerEnd::timedOut); });
    Q_EMIT changed();
}

void ShredderScreenState::dismissRejection()
{
    endRejection(BannerEnd::dismissed);
}

void ShredderScreenState::endRejection(BannerEnd why)
{
    rejectionDismiss_.reset();
    if (!rejection_)
        return;
    rejection_.reset();
    // Set before the signal, because the screen reads it at once to choose how the banner leaves.
    rejectionEnd_ = why;
    Q_EMIT changed();
}

void ShredderScreenState::dismissResult()
{
    endResult(BannerEnd::dismissed);
}

// A result has no timer: it stays until it is dismissed, another file is queued or a new run
// starts.
void ShredderScreenState::endResult(BannerEnd why)
{
    if (!lastResult_)
        return;
    lastResult_.reset();
    resultEnd_ = why;
    Q_EMIT changed();
}

void ShredderScreenState::removeFromQueue(const ShredItemPtr& item)
{
    if (!item)
        return;
    const QUuid id = item->id();
    const qsizetype removed
        = items_.removeIf([&](const ShredItemPtr& queued) { return queued->id() == id; });
    // Nothing matched, for instance on a second click on a row that is already leaving, so no
    // signal is sent.
    if (removed == 0)
        return;
    Q_EMIT queueChanged(QueueChange::removed);
    Q_EMIT changed();
}

void ShredderScreenState::selectionChanged()
{
    ++selectionTick_;
    Q_EMIT changed();
}

void ShredderScreenState::toggleAll()
{
    // A partly selected list becomes fully selected: with 2 of 5 chosen all 5 are, and with 5 of 5
    // none.
    const bool to = !allSelected();
    for (const ShredItemPtr& item : items_)
        item->setSelected(to);
    selectionChanged();
}

void ShredderScreenState::clearList()
{
    if (!items_.isEmpty()) {
        items_.clear();
        Q_EMIT queueChanged(QueueChange::cleared);
    }
    endRejection(BannerEnd::cleared);
    Q_EMIT changed();
}

void ShredderScreenState::setDropTargeted(bool targeted)
{
    if (dropTargeted_ == targeted)
        return;
    dropTargeted_ = targeted;
    Q_EMIT changed();
}

void ShredderScreenState::setConfirmShred(bool shown)
{
    // The sheet's callbacks may lower a flag that is already down; this keeps that from causing
    // another refresh.
    if (confirmShred_ == shown)
        return;
    confirmShred_ = shown;
    Q_EMIT changed();
}

void ShredderScreenState::runShred()
{
    // Taken again at this point, so the run gets what is selected now. An empty choice or a run in
    // progress ends the call before any banner is touched.
    const QList<ShredItemPtr> chosen = selected();
    if (chosen.isEmpty() || shredding())
        return;
    endRejection(BannerEnd::runStarted);
    endResult(BannerEnd::runStarted);
    // The store says changed() as the run starts, and the layout follows it.
    services_.store->shred(chosen);
}

void ShredderScreenState::runEnded(const FileShredder::Result& result)
{
    // Goes by what is on disk and not by the result's counts: an item that could not be removed
    // still exists and stays queued for another try.
    const qsizetype removed = items_.removeIf(
        [](const ShredItemPtr& item) { return !Platform::FileSystem::exists(item->nativePath()); });
    QStringList vanished;
    // Kept as bare names, since the banner lists them in a line of text.
    for (const QByteArray& path : result.vanished)
        vanished.append(FileWalk::RawPath::display(FileWalk::RawPath::lastComponent(path)));
    lastResult_ = LastResult { result.shredded, result.bytesFreed, vanished };
    resultEnd_.reset();
    // When nothing left the queue the rows stay as they are, but the result still has to be shown.
    if (removed > 0)
        Q_EMIT queueChanged(QueueChange::shredded);
    Q_EMIT changed();
}
