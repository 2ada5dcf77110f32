/*
 * Turns what the store knows into what the maintenance screen shows: which tasks can run, which
 * buttons are live and which texts appear. The getters ask the store at each call, so views only
 * have to read them again after changed. Actions are handed on to the store. The repair step
 * waiting for confirmation is held here instead, and the methods that alter it emit changed
 * themselves. A step that needs a question goes through pytajOKrok first, then potwierdzKrok or
 * odrzucKrok.
 */
#include "Views3/Screens/Maintenance/MaintenanceScreenState.h"

#include "Foundation/OV3Format.h"
#include "Foundation/OV3Plural.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>

MaintenanceScreenState::MaintenanceScreenState(Services services, QObject* parent)
    : QObject(parent)
    , services_(std::move(services))
{
    // Signal is joined to signal, so each change of the store reaches the views as this object's
    // own change and they need not know the store.
    connect(services_.store, &MaintenanceStore::changed, this, &MaintenanceScreenState::changed);
}

bool MaintenanceScreenState::isRunning(MaintenanceTask task) const
{
    return store().running().contains(task);
}

bool MaintenanceScreenState::anyTaskRunning() const
{
    return !store().running().isEmpty();
}

// A missing tool rules a task out first. After that only the snapshot task has a further
// condition: once the listing is loaded and empty, there is nothing to remove and it is not
// runnable.
bool MaintenanceScreenState::isRunnable(MaintenanceTask task) const
{
    if (!store().toolPresent(task))
        return false;
    // While the first listing runs the snapshot task counts as runnable.
    return task != MaintenanceTask::snapshots || !store().snapshotsLoaded()
        || !store().snapshots().isEmpty();
}

// Keeps the order of MaintenanceTasks::all. The same list decides whether the run-all button is
// live and what it starts, so the two cannot disagree.
QList<MaintenanceTask> MaintenanceScreenState::recommendedTasks() const
{
    QList<MaintenanceTask> tasks;
    for (const MaintenanceTask task : MaintenanceTasks::all())
        if (MaintenanceTasks::recommended(task) && isRunnable(task))
            tasks.append(task);
    return tasks;
}

// Looser than recommendedTasks: a recommended task with its tool present keeps the badge even when
// it has nothing to do.
bool MaintenanceScreenState::showsRecommended(MaintenanceTask task) const
{
    return MaintenanceTasks::recommended(task) && store().toolPresent(task);
}

bool MaintenanceScreenState::runAllEnabled() const
{
    return !anyTaskRunning() && !recommendedTasks().isEmpty();
}

// Gives a reason only when the button is grey for lack of tasks. During a run it stays silent,
// since the button is then grey for another reason.
std::optional<QString> MaintenanceScreenState::runAllHint() const
{
    if (anyTaskRunning() || !recommendedTasks().isEmpty())
        return std::nullopt;
    // Missing tools take precedence: if one recommended task lacks its tool and another has
    // nothing to do, the text names the tool. Only the file name is shown, so a path like
    // /usr/bin/abc becomes abc.
    QStringList missing;
    for (const MaintenanceTask task : MaintenanceTasks::all())
        if (MaintenanceTasks::recommended(task) && !store().toolPresent(task))
            missing.append(QFileInfo(MaintenanceTasks::macTool(task)).fileName());
    if (missing.isEmpty())
        return QStringLiteral("Zalecane zadania nie mają teraz nic do zrobienia.");
    return QStringLiteral("Ten komputer nie ma narzędzi zalecanych zadań: ")
        + missing.join(QStringLiteral(", ")) + u'.';
}

bool MaintenanceScreenState::runEnabled(MaintenanceTask task) const
{
    return !anyTaskRunning() && isRunnable(task);
}

// The order of the checks matters: a missing tool is reported for any task, and the snapshot list
// is read only once it is loaded. Otherwise a list not yet read would pass for an empty one.
std::optional<QString> MaintenanceScreenState::extraLine(MaintenanceTask task) const
{
    if (!store().toolPresent(task))
        return MaintenanceTasks::missingToolText(task);
    if (task != MaintenanceTask::snapshots)
        return std::nullopt;
    if (!store().snapshotsLoaded())
        return QStringLiteral("Sprawdzam migawki na dysku…");
    const QList<TimeMachineSnapshot>& snapshots = store().snapshots();
    if (snapshots.isEmpty())
        return QStringLiteral("Brak migawek na dysku - nic do usunięcia.");
    const QString count = QStringLiteral("Na dysku: ")
        + ov3Plural(snapshots.size(), QStringLiteral("migawka"), QStringLiteral("migawki"),
            QStringLiteral("migawek"));
    // Snapshots without a date still count in the total but are left out of the dates. Three
    // snapshots with one undated give the count 3 and two dates in brackets.
    QList<QDateTime> dates;
    for (const TimeMachineSnapshot& snapshot : snapshots)
        if (snapshot.date)
            dates.append(*snapshot.date);
    if (dates.isEmpty())
        return count;
    // The limit looks at the number of snapshots, not of dates: 3 are listed one by one, 4 are
    // shortened to the earliest and latest date. The check above guarantees at least one date,
    // without which these iterators could not be dereferenced.
    if (snapshots.size() > 3) {
        const auto [earliest, latest] = std::minmax_element(dates.cbegin(), dates.cend());
        return count + QStringLiteral(", od ") + snapshotDate(*earliest, services_.zone)
            + QStringLiteral(" do ") + snapshotDate(*latest, services_.zone);
    }
    QStringList texts;
    for (const QDateTime& date : dates)
        texts.append(snapshotDate(date, services_.zone));
    return count + QStringLiteral(" (") + texts.join(QStringLiteral(", ")) + u')';
}

// Reads the same stored outcome as failureText and tests it the opposite way, so a task shows a
// success or a failure, not both. With no outcome stored, neither has a text.
std::optional<QString> MaintenanceScreenState::successLine(MaintenanceTask task) const
{
    const auto outcome = store().outcomes().constFind(task);
    if (outcome == store().outcomes().cend() || !outcome->outcome.succeeded())
        return std::nullopt;
    return QStringLiteral("Wykonano ") + OV3::Format::time(outcome->date) + QStringLiteral(" - ")
        + outcome->outcome.text;
}

std::optional<QString> MaintenanceScreenState::failureText(MaintenanceTask task) const
{
    const auto outcome = store().outcomes().constFind(task);
    if (outcome == store().outcomes().cend() || outcome->outcome.succeeded())
        return std::nullopt;
    return outcome->outcome.text;
}

// The date is converted to the given zone first, so 12:30 UTC reads 14:30 in a zone two hours
// ahead. The locale is fixed to Polish whatever the system uses, and days and hours have no
// leading zero: 07:05 becomes 7:05.
QString MaintenanceScreenState::snapshotDate(const QDateTime& date, const QTimeZone& zone)
{
    return QLocale(QStringLiteral("pl_PL"))
        .toString(date.toTimeZone(zone), QStringLiteral("d MMM, H:mm"));
}

bool MaintenanceScreenState::internetBusy() const
{
    return store().sprawdzamInternet() || store().naprawiamInternet();
}

// No title means that a check or repair is under way; busyText then has the words to show.
std::optional<QString> MaintenanceScreenState::headerButtonTitle() const
{
    if (internetBusy())
        return std::nullopt;
    return store().diagnoza() ? QStringLiteral("Sprawdź jeszcze raz")
                              : QStringLiteral("Sprawdź połączenie");
}

// Meant to be read while internetBusy is true. A repair takes precedence over a check, and with
// neither running the text would still be the one for a check.
QString MaintenanceScreenState::busyText() const
{
    return store().naprawiamInternet() ? QStringLiteral("Naprawiam…")
                                       : QStringLiteral("Sprawdzam…");
}

// A running check or repair is not tested here, because headerButtonTitle already gives no title
// then. repairEnabled does test it, as the repair buttons have no such signal.
bool MaintenanceScreenState::headerButtonEnabled() const
{
    return !anyTaskRunning();
}

bool MaintenanceScreenState::repairEnabled() const
{
    return !anyTaskRunning() && !internetBusy();
}

// A diagnosis comes first, so a report the store still holds stays visible during a new check.
// Without one, a running check or a repair result leaves the body empty, and the hint remains for
// when there is none of these.
MaintenanceScreenState::InternetBody MaintenanceScreenState::body() const
{
    if (store().diagnoza())
        return InternetBody::report;
    if (store().sprawdzamInternet() || store().wynikNaprawy())
        return InternetBody::nothing;
    return InternetBody::idleHint;
}

OV3InfoTone MaintenanceScreenState::tone(StanSprawdzenia stan)
{
    switch (stan) {
    case StanSprawdzenia::uwaga:
        return OV3InfoTone::warn;
    case StanSprawdzenia::zle:
        return OV3InfoTone::bad;
    case StanSprawdzenia::ok:
    case StanSprawdzenia::nieznany:
        // An unknown state is toned like a good one, as plain information, so a check without an
        // answer does not look like a fault.
        break;
    }
    return OV3InfoTone::info;
}

std::optional<QString> MaintenanceScreenState::warningLine(KrokNaprawy krok)
{
    switch (krok) {
    case KrokNaprawy::wylaczPosrednika:
        return QStringLiteral(
            "W firmie, szkole albo urzędzie internet może chodzić WYŁĄCZNIE przez tego pośrednika "
            "- po wyłączeniu strony przestaną się otwierać. Rób to tylko, jeśli to Twój prywatny "
            "Mac.");
    case KrokNaprawy::adresyStronAutomatycznie:
        return QStringLiteral(
            "Jeśli te serwery ustawiłeś świadomie (np. blokada reklam albo filtr dla dzieci) albo "
            "ustawiła je firma, przestaną działać. Nazwy wewnętrzne w firmie też.");
    case KrokNaprawy::drogiRuchu:
        return QStringLiteral(
            "Na kilka sekund Mac nie ma żadnej drogi do internetu: przerwie pobierania, rozmowy "
            "wideo i połączenia VPN. Zaraz po tym pobieramy nowy adres, żeby internet wrócił sam.");
    case KrokNaprawy::ustawGodzineNatychmiast:
        return QStringLiteral(
            "Zegar przeskoczy jednym ruchem. Możesz zostać wylogowany ze stron i komunikatorów, a "
            "kopia Time Machine może ruszyć od razu. Żadne pliki ani hasła nie znikają.");
    // A step without a text here has no warning line.
    default:
        return std::nullopt;
    }
}

// Only the first letter is raised and the rest kept, so "gotowe na Macu" becomes "Gotowe na Macu".
// An empty message stays empty.
QString MaintenanceScreenState::doneLine(KrokNaprawy krok)
{
    const QString text = KrokiNaprawy::komunikatSukcesu(krok);
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

QString MaintenanceScreenState::failedLine(KrokNaprawy krok)
{
    return QStringLiteral("Nie udało się: ") + KrokiNaprawy::nazwa(krok).toLower();
}

QString MaintenanceScreenState::idleHint()
{
    return QStringLiteral(
        "Sprawdzenie niczego na Macu nie zmienia i nie prosi o hasło - to tylko kilka pytań o "
        "stan połączenia. O hasło administratora poprosi dopiero naprawa.");
}

void MaintenanceScreenState::appeared()
{
    store().screenOpened();
}

void MaintenanceScreenState::run(const QList<MaintenanceTask>& tasks)
{
    store().run(tasks);
}

// The tasks are worked out at the moment of the call, so one that has meanwhile become impossible
// to run is not included.
void MaintenanceScreenState::runAll()
{
    run(recommendedTasks());
}

void MaintenanceScreenState::dismissError(MaintenanceTask task)
{
    store().dismissOutcome(task);
}

// When the store declines the check, an open question stays as it is. When it accepts, the
// question is dropped, and changed is emitted here because the store does not know about that
// step.
void MaintenanceScreenState::sprawdzInternet()
{
    if (!store().sprawdzInternet())
        return;
    potwierdzanyKrok_.reset();
    Q_EMIT changed();
}

void MaintenanceScreenState::naprawInternet(const QList<KrokNaprawy>& kroki)
{
    store().naprawInternet(kroki);
}

// Hands over the steps stored in the diagnosis itself, without asking for confirmation. With no
// diagnosis nothing happens.
void MaintenanceScreenState::naprawBezpieczne()
{
    if (const auto& diagnoza = store().diagnoza())
        naprawInternet(diagnoza->kroki);
}

// Starts no repair, it only records the question. There is room for one step, so asking about a
// second replaces the first.
void MaintenanceScreenState::pytajOKrok(KrokNaprawy krok)
{
    potwierdzanyKrok_ = krok;
    Q_EMIT changed();
}

void MaintenanceScreenState::potwierdzKrok()
{
    // The step is taken out before anything else happens, so listeners to changed already find no
    // open question. A second call finds it empty and starts nothing, which keeps one confirmation
    // to one repair request.
    const std::optional<KrokNaprawy> krok = std::exchange(potwierdzanyKrok_, std::nullopt);
    Q_EMIT changed();
    if (krok)
        naprawInternet({ *krok });
}

// Drops the question without calling the store, so nothing is repaired; the signal lets the views
// remove it.
void MaintenanceScreenState::odrzucKrok()
{
    potwierdzanyKrok_.reset();
    Q_EMIT changed();
}

void MaintenanceScreenState::otworzStroneLogowania()
{
    store().otworzStroneLogowania();
}
