/*
 * Checks the state of the Mac and sends a notification for each limit that is passed. sprawdz
 * settles the first-run date and the last cleanup on the calling thread, then hands the three
 * checks to a pool thread. Each check asks wolnoWyslac first, so the disk or the Trash is measured
 * only when a notification may go out. The sent date is written after delivery, and the next run
 * reads it back to keep the interval. The new-version notification at the end has neither switch
 * nor interval.
 */
#include "Services/Updates/PowiadomieniaStanu.h"

#include "Foundation/ByteCountText.h"
#include "Foundation/Clock.h"
#include "Foundation/WorkerPool.h"
#include "Platform/HandedOver.h"
#include "Platform/Paths.h"
#include "Platform/Settings.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/CleanupJournal.h"
#include "Services/Core/DiskSpaceService.h"
#include "Services/FileWalk/TreeWalk.h"
#include "Services/Updates/PowiadomieniaSystemowe.h"

#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

namespace PowiadomieniaStanu
{

namespace
{

const QString category = QStringLiteral("powiadomienia");
constexpr qint64 gib = qint64(1) << 30;
// In binary units: 15 * 2^30 is 16,106,127,360 bytes.
constexpr qint64 lowSpace = 15 * gib;
constexpr qint64 largeTrash = 5 * gib;
constexpr int reminderDays = 14;

void log(const QString& message)
{
    AppLogger::shared().write(QStringLiteral("INFO"), category, message);
}

// In seconds, to match secsTo: one day, 7 days and 14 days. The zero after the switch would mean
// no wait at all.
qint64 minimumInterval(Rodzaj rodzaj)
{
    switch (rodzaj) {
    case Rodzaj::miejsce:
        return 86'400;
    case Rodzaj::kosz:
        return 604'800;
    case Rodzaj::porzadki:
        return 1'209'600;
    }
    return 0;
}

// Only a stored date is a date: anything else at the key counts as absent.
std::optional<QDateTime> storedDate(const QString& key)
{
    const std::optional<QVariant> value = Platform::settings().value(key);
    if (!value || value->typeId() != QMetaType::QDateTime || !value->toDateTime().isValid())
        return std::nullopt;
    return value->toDateTime();
}

// The switch is looked at before the date, so a kind that is off is logged as such whatever its
// last date. With no usable date stored the kind may go out. For kosz, three days since the last
// one is 259,200 s, less than 604,800, and is refused; exactly 604,800 is allowed.
bool wolnoWyslac(Rodzaj rodzaj, const QDateTime& now)
{
    if (!czyWlaczone(rodzaj)) {
        log(rawValue(rodzaj) + QStringLiteral(": wyłączone w Ustawieniach, pomijam"));
        return false;
    }
    const std::optional<QDateTime> last = storedDate(lastSentKey(rodzaj));
    if (!last)
        return true;
    // A date in the future keeps the kind silent until the interval has passed after it.
    if (last->secsTo(now) < minimumInterval(rodzaj)) {
        log(rawValue(rodzaj)
            + QStringLiteral(": pominięte, ostatnie powiadomienie było za niedawno"));
        return false;
    }
    return true;
}

// The date stored once the centre took the notification is the check's own time: the
// delivery ends after the run, when its clock may be gone.
void wyslij(Rodzaj rodzaj, const QString& tytul, const QString& tresc, const QString& opis,
    const Clock& clock)
{
    const QString id = identifier(rodzaj);
    const QString key = lastSentKey(rodzaj);
    const QDateTime sent = clock.now();
    // The callback runs only on delivery. After a refusal or a failure the old date stays, so the
    // next check may try again at once. It captures copies of the key and the time, nothing that
    // belongs to the check.
    PowiadomieniaSystemowe::wyslij(id, tytul, tresc, id, { { QStringLiteral("rodzaj"), id } }, opis,
        category, [key, sent] { Platform::settings().setValue(key, sent); });
}

void sprawdzMiejsce(const Clock& clock)
{
    if (!wolnoWyslac(Rodzaj::miejsce, clock.now()))
        return;
    const DiskSpaceInfo space = DiskSpaceService::get();
    const QString wolne = OV3::Format::fileSize(space.free);
    if (!maloMiejsca(space)) {
        // A result in order is only logged; the stored date is untouched, so the interval runs
        // from notifications that were really sent.
        log(QStringLiteral("miejsce: w porządku (wolne %1), nie wysyłam").arg(wolne));
        return;
    }
    wyslij(Rodzaj::miejsce, QStringLiteral("Na Macu kończy się miejsce"),
        QStringLiteral("Zostało %1. Otwórz Zorbelin, żeby posprzątać.").arg(wolne),
        QStringLiteral("o miejscu na dysku (wolne %1)").arg(wolne), clock);
}

void sprawdzKosz(const Clock& clock)
{
    if (!wolnoWyslac(Rodzaj::kosz, clock.now()))
        return;
    // This walks the whole Trash, which is why it comes after the test above.
    const qint64 size = rozmiarKosza();
    const QString rozmiar = OV3::Format::fileSize(size);
    if (!duzyKosz(size)) {
        log(QStringLiteral("kosz: w porządku (%1), nie wysyłam").arg(rozmiar));
        return;
    }
    wyslij(Rodzaj::kosz, QStringLiteral("Kosz zajmuje %1").arg(rozmiar),
        QStringLiteral("Opróżnij go w Zorbelin, jeśli niczego z niego nie potrzebujesz."),
        QStringLiteral("o Koszu (%1)").arg(rozmiar), clock);
}

void sprawdzPorzadki(const std::optional<QDateTime>& lastCleanup, const Clock& clock)
{
    const QDateTime now = clock.now();
    if (!wolnoWyslac(Rodzaj::porzadki, now))
        return;
    // The last cleanup counts first, then the first run. With neither, the reference is now, which
    // gives 0 days and no reminder.
    const QDateTime reference = lastCleanup.value_or(storedDate(firstRunKey).value_or(now));
    // Calendar days in the user's time zone, not periods of 24 hours.
    const qint64 dni = reference.toLocalTime().date().daysTo(now.toLocalTime().date());
    // A cleanup on 1 March gives 13 on 14 March, still quiet, and 14 on 15 March, when the
    // reminder goes out. A reference in the future gives a negative number and stays quiet too.
    if (dni < reminderDays) {
        log(QStringLiteral("porządki: ostatnie %1 dni temu, jeszcze nie przypominam").arg(dni));
        return;
    }
    // Counted from the first run, the days are no cleanup's age: the body must not claim one.
    const QString tresc = lastCleanup
        ? QStringLiteral("Ostatnie sprzątanie było %1 dni temu. Zajmie to minutę.").arg(dni)
        : QStringLiteral("Od pierwszego uruchomienia Zorbelin minęło %1 dni, a Mac nie był "
                         "jeszcze sprzątany. Zajmie to minutę.")
              .arg(dni);
    wyslij(Rodzaj::porzadki, QStringLiteral("Czas na porządki na Macu"), tresc,
        QStringLiteral("o porządkach (%1 dni)").arg(dni), clock);
}

} // namespace

QString identifier(Rodzaj rodzaj)
{
    return QStringLiteral("orvelune.stan.") + rawValue(rodzaj);
}

std::optional<Rodzaj> fromIdentifier(const QString& text)
{
    // Must equal the prefix that identifier() writes, or clicks would no longer find their kind.
    // "orvelune.stan.kosz" leaves "kosz" for the name lookup; "orvelune.update.available" lacks
    // the prefix and gives none.
    const QString prefix = QStringLiteral("orvelune.stan.");
    if (!text.startsWith(prefix))
        return std::nullopt;
    return names.fromRaw(QStringView(text).mid(prefix.size()));
}

// For kosz this is "orvelune.powiadomienia.kosz.wlaczone". The text is the key of a stored
// setting: changing it, or a case name, would lose the user's choice and turn the kind on again.
QString switchKey(Rodzaj rodzaj)
{
    return QStringLiteral("orvelune.powiadomienia.") + rawValue(rodzaj)
        + QStringLiteral(".wlaczone");
}

QString lastSentKey(Rodzaj rodzaj)
{
    return QStringLiteral("orvelune.powiadomienia.") + rawValue(rodzaj)
        + QStringLiteral(".ostatnie");
}

// Either limit is enough: 40 GiB free of 500 is above 15 GiB but only 8 percent, and 12 GiB of 100
// is 12 percent but below 15 GiB. An unknown total of 0 leaves only the first limit and avoids the
// division. The doubles matter, as whole-number division would give 0 for a partly used disk.
bool maloMiejsca(const DiskSpaceInfo& space)
{
    return space.free < lowSpace
        || (space.total > 0 && double(space.free) / double(space.total) < 0.1);
}

bool duzyKosz(qint64 bytes)
{
    return bytes > largeTrash;
}

bool czyWlaczone(Rodzaj rodzaj)
{
    return Platform::settings().boolValue(switchKey(rodzaj), true);
}

qint64 rozmiarKosza()
{
    const QByteArray trash
        = QFile::encodeName(Platform::paths().home() + QStringLiteral("/.Trash"));
    qint64 total = 0;
    // Packages are entered: what they hold is in the Trash too.
    FileWalk::walk(
        trash, FileWalk::RootLink::refuse, {}, [&total](const FileWalk::WalkEntry& entry) {
            // Folders and links add nothing of their own; only regular files whose facts could be
            // read are counted, by the space allocated to them.
            if (entry.facts.readable && entry.facts.isRegular)
                total += entry.facts.allocatedSize;
            return FileWalk::WalkStep::next;
        });
    return total;
}

QFuture<void> sprawdz(CleanupJournal* journal)
{
    return sprawdz(journal, Clock::system());
}

// The clock is captured by reference and must live until the future has ended. The journal is used
// only before this returns and may be null, in which case the last cleanup is unknown.
QFuture<void> sprawdz(CleanupJournal* journal, const Clock& clock)
{
    // Stored before the checks start, because sprawdzPorzadki falls back on it. A valid date is
    // left alone, so later runs do not move it.
    if (!storedDate(firstRunKey))
        Platform::settings().setValue(firstRunKey, clock.now());
    std::optional<QDateTime> lastCleanup;
    if (journal) {
        if (const auto entry = journal->lastCleanup())
            lastCleanup = entry->date;
    }
    log(QStringLiteral("sprawdzam stan Maca"));
    QThreadPool& pool = WorkerPool::named(QStringLiteral("PowiadomieniaStanu"),
        { .maxThreads = 1, .keepThreads = false, .priority = QThread::LowPriority });
    // One task holds all three checks, so they cannot overlap within a run and the future covers
    // them together.
    return QtConcurrent::run(&pool, HandedOver([lastCleanup, &clock] {
        sprawdzMiejsce(clock);
        sprawdzKosz(clock);
        sprawdzPorzadki(lastCleanup, clock);
    }));
}

} // namespace PowiadomieniaStanu

namespace PowiadomieniaAktualizacji
{

// No callback is passed, so nothing is remembered about the delivery. The category is the one
// DelegatPowiadomien::kliknieto compares first.
void wyslij(const QString& wersja)
{
    PowiadomieniaSystemowe::wyslij(identifier,
        QStringLiteral("Jest nowa wersja Zorbelin ") + wersja,
        QStringLiteral("Kliknij, żeby zobaczyć, co się zmieniło, i zainstalować."), category,
        { { QStringLiteral("wersja"), wersja } }, QStringLiteral("o aktualizacji ") + wersja,
        QStringLiteral("update"));
}

} // namespace PowiadomieniaAktualizacji
