#include "Services/Shredder/FileShredder.h"

#include "Foundation/WayOut.h"
#include "Platform/Descriptor.h"
#include "Platform/FileSystem.h"
#include "Platform/SystemErrorText.h"
#include "Services/Core/AppLogger.h"
#include "Services/FileWalk/RawPath.h"
#include "Services/Shredder/ShredRemoval.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

namespace FileShredder
{

namespace
{

const QString category = QStringLiteral("shredder");

class ItemRun
{
public:
    ItemRun(const ShredTarget& item, AppLogger& logger, const RunOptions& options)
        : item_(item)
        , logger_(logger)
        , options_(options)
        , shown_(FileWalk::RawPath::display(item.nativePath))
    {
    }

    // Whether the item was already gone when its turn came.
    bool vanished() const { return vanished_; }

    // What went of the item; a removal that was refused or failed outright frees nothing.
    Removal remove()
    {
        const QByteArray name = FileWalk::RawPath::lastComponent(item_.nativePath);
        if (name.isEmpty() || name == "." || name == "..") {
            const Verdict verdict = isSafeToShred(item_.nativePath);
            return verdict.ok ? fail(EINVAL) : refuse(verdict.reason);
        }
        // The folder is opened once; the check and the removal both concern that very
        // folder, so a folder swapped meanwhile cannot lead the removal elsewhere.
        const Platform::Descriptor parent(
            ::open(FileWalk::RawPath::parentOf(item_.nativePath).constData(),
                O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!parent) {
            const int error = errno;
            vanished_ = error == ENOENT;
            return fail(error);
        }
        struct stat st;
        if (::fstat(parent.get(), &st) != 0)
            return fail(errno);
        if (!item_.parent.known || quint64(st.st_dev) != item_.parent.device
            || quint64(st.st_ino) != item_.parent.inode)
            return fail(ESTALE);
        const QByteArray real = Platform::FileSystem::pathOf(parent.get());
        if (real.isEmpty())
            return fail(ESTALE);
        const Verdict verdict = isSafeToShred(FileWalk::RawPath::join(real, name));
        if (!verdict.ok)
            return refuse(verdict.reason);
        if (options_.beforeRemoval)
            options_.beforeRemoval(item_);
        Removal removal = removeMeasured(parent.get(), name.constData(), item_.identity);
        if (!removal.gone) {
            // Nothing went and nothing answers to the name: someone else removed it.
            struct stat left;
            vanished_ = removal.bytesFreed == 0
                && ::fstatat(parent.get(), name.constData(), &left, AT_SYMLINK_NOFOLLOW) != 0
                && errno == ENOENT;
            fail(removal.error);
        }
        return removal;
    }

private:
    // The item stays.
    Removal refuse(const std::optional<QString>& reason)
    {
        logger_.error(QStringLiteral("Niszczarka: pominięto niebezpieczną ścieżkę '") + shown_
                + QStringLiteral("' - ") + reason.value_or(QStringLiteral("brak powodu")),
            category);
        return {};
    }

    Removal fail(int error)
    {
        logger_.error(QStringLiteral("Niszczarka: nie udało się usunąć '") + shown_
                + QStringLiteral("' - ") + Platform::systemErrorLogText(error),
            category);
        return { false, error, 0 };
    }

    const ShredTarget& item_;
    AppLogger& logger_;
    const RunOptions& options_;
    const QString shown_;
    bool vanished_ = false;
};

} // namespace

Result shred(const std::vector<ShredTarget>& items,
    const std::function<void(const ShredProgress&)>& onProgress, const RunOptions& options)
{
    AppLogger& logger = options.logger ? *options.logger : AppLogger::shared();
    Result result;
    const int total = int(items.size());
    int processed = 0;
    for (const ShredTarget& item : items) {
        // The process is quitting: the item under way has ended, and no further one is taken.
        if (WayOut::begun())
            break;
        ++processed;
        // What went counts, also of an item that stayed in part; only an item wholly
        // gone counts as shredded.
        ItemRun run(item, logger, options);
        const Removal removal = run.remove();
        result.shredded += removal.gone ? 1 : 0;
        if (run.vanished())
            result.vanished.push_back(item.nativePath);
        result.bytesFreed += removal.bytesFreed;
        if (onProgress)
            onProgress({ processed, total, FileWalk::RawPath::display(item.nativePath),
                result.bytesFreed });
    }
    return result;
}

} // namespace FileShredder
