/*
 * Turns application, installer, journal and login item state into ready-made Polish texts and row
 * descriptions, and turns clicks into calls on those services. Getters compute their answer when
 * called, so a view redraws by rereading them after the changed signal. That signal comes from the
 * setters here, from the manual check, and from four service signals wired up in the constructor.
 * Only the login switch value and two check flags are stored. Work that ends later, a check or an
 * undo, reports through callbacks that are written to survive this object.
 */
#include "Views3/Screens/Settings/SettingsScreenState.h"

#include "App/AppState.h"
#include "App/UpdateInstaller.h"
#include "DesignSystem3/Overlays/OV3ToastCenter.h"
#include "Foundation/ByteCountText.h"
#include "Foundation/OV3Plural.h"
#include "Models/AppVersion.h"
#include "Models/OV3Screen.h"
#include "Models/OnboardingState.h"
#include "Platform/LoginItem.h"
#include "Platform/Settings.h"
#include "Platform/Workspace.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/CleanupJournal.h"
#include "Services/Core/ErrorReportCenter.h"
#include "Views3/Components/MakerPages.h"
#include "Views3/Components/RestoredToast.h"

#include <QDateTime>
#include <QLocale>
#include <QPointer>

using Rodzaj = PowiadomieniaStanu::Rodzaj;
using Kind = SettingsScreenState::UpdateRow::Kind;
using Tone = SettingsScreenState::UpdateRow::Tone;

// The application state and the toast centre must be given, since they have no fallback. The other
// four services fall back to shared instances, and this has to happen before the connections
// below, because installer() and journal() dereference those pointers.
SettingsScreenState::SettingsScreenState(Services services, QObject* parent)
    : QObject(parent)
    , services_(services)
{
    Q_ASSERT(services_.app && services_.toasts);
    if (!services_.installer)
        services_.installer = &UpdateInstaller::shared();
    if (!services_.journal)
        services_.journal = &CleanupJournal::shared();
    if (!services_.reports)
        services_.reports = &ErrorReportCenter::shared();
    if (!services_.logger)
        services_.logger = &AppLogger::shared();
    // Four sources feed one signal that carries no hint of what changed, so a listener has to
    // reread whatever it shows. With this object as the receiver, Qt drops the connections when it
    // is destroyed.
    connect(&app(), &AppState::updateStateChanged, this, &SettingsScreenState::changed);
    connect(&app(), &AppState::fullDiskAccessChanged, this, &SettingsScreenState::changed);
    connect(&installer(), &UpdateInstaller::phaseChanged, this, &SettingsScreenState::changed);
    connect(&journal(), &CleanupJournal::entriesChanged, this, &SettingsScreenState::changed);
}

void SettingsScreenState::appeared()
{
    // The login item can be changed outside the application, so the cached value is compared with
    // the system's on each showing. The cache starts as false, so a first showing signals only if
    // the item is enabled.
    const bool enabled = Platform::loginItem().status() == Platform::LoginItem::Status::enabled;
    if (enabled == launchAtLogin_)
        return;
    launchAtLogin_ = enabled;
    Q_EMIT changed();
}

void SettingsScreenState::setLaunchAtLogin(bool enabled)
{
    // The switch moves at once to the requested position, before the system is asked. The status
    // read at the end then confirms it or moves it back, which is why changed is emitted twice.
    launchAtLogin_ = enabled;
    Q_EMIT changed();
    Platform::LoginItem& item = Platform::loginItem();
    const QString action = enabled ? QStringLiteral("register") : QStringLiteral("unregister");
    // Both calls return an error text on failure and nothing on success, so a filled optional is
    // the bad case.
    const std::optional<QString> failure = enabled ? item.registerItem() : item.unregisterItem();
    if (failure)
        logger().error(
            QStringLiteral("login item ") + action + QStringLiteral(" failed: ") + *failure,
            QStringLiteral("settings"));
    else
        logger().write(QStringLiteral("INFO"), QStringLiteral("settings"),
            QStringLiteral("login item ") + action + QStringLiteral(" ok status=")
                + QString::number(int(item.status())));
    // A registration left waiting for the user's approval shows as off.
    launchAtLogin_ = item.status() == Platform::LoginItem::Status::enabled;
    // Emitted after a failure too, so a switch that was moved ahead of the result returns to the
    // real state.
    Q_EMIT changed();
}

QString SettingsScreenState::versionTitle() const
{
    return QStringLiteral("Wersja v") + AppVersion::shortVersion();
}

QString SettingsScreenState::versionDetail() const
{
    // A build that cannot check claims neither a daily check nor a last one.
    if (app().updateConfigurationMissing())
        return QStringLiteral("Nic nie instaluje się samo.");
    const std::optional<QDateTime>& attempt = app().lastUpdateCheckAttempt();
    if (!attempt)
        return QStringLiteral("Sprawdzamy raz dziennie. Nic nie instaluje się samo.");
    // The date is in local time with an unpadded day and a two-digit month: 5 March 2025 reads
    // 5.03.2025.
    return QStringLiteral("Sprawdzamy raz dziennie. Ostatnio: ") + shortDate(*attempt);
}

QString SettingsScreenState::shortDate(const QDateTime& date)
{
    return QLocale(QLocale::Polish, QLocale::Poland)
        .toString(date.toLocalTime(), QStringLiteral("d.MM.yyyy"));
}

// The order of the tests is the priority. A running manual check hides everything else, a failed
// check hides a known offer, and an offer hides the two rows that depend on whether a manual check
// has finished here.
SettingsScreenState::UpdateRow SettingsScreenState::updateRow() const
{
    const QString retry = QStringLiteral("Spróbuj ponownie");
    if (isCheckingUpdate_)
        return { Kind::checking, QStringLiteral("Sprawdzam…"), Tone::ink2, std::nullopt, false };
    if (app().updateCheckFailed()) {
        // Without update configuration a retry could not succeed, so the row carries the help link
        // and no button. Otherwise it carries the retry button and no link.
        const bool help = app().updateConfigurationMissing();
        return { Kind::checkFailed, app().updateCheckErrorMessage(), Tone::ink2,
            help ? std::nullopt : std::optional(retry), help };
    }
    // The installer's phase counts only while an update is on offer; with none, a phase left from
    // an earlier download does not show.
    if (const std::optional<AppUpdateInfo>& update = app().availableUpdate()) {
        const UpdateInstaller::Phase& phase = installer().phase();
        switch (phase.kind) {
        case UpdateInstaller::Phase::Kind::downloading:
            return { Kind::downloading, UpdateInstaller::progressText(phase.progress), Tone::ink2,
                QStringLiteral("Anuluj"), false };
        case UpdateInstaller::Phase::Kind::opening:
            return { Kind::opening, QStringLiteral("Otwieram instalator…"), Tone::ink2,
                std::nullopt, false };
        case UpdateInstaller::Phase::Kind::failed:
            return { Kind::downloadFailed, phase.text, Tone::warn, retry, false };
        case UpdateInstaller::Phase::Kind::idle:
            return { Kind::offered, {}, Tone::ink2,
                QStringLiteral("Pobierz ") + update->latestVersion, false };
        }
    }
    // The up-to-date claim needs a manual check finished during this object's life. A new screen
    // therefore starts by offering a check, even if a background one has already run.
    if (!updateCheckCompleted_)
        return { Kind::unchecked, {}, Tone::ink2, QStringLiteral("Sprawdź aktualizacje"), false };
    return { Kind::upToDate, QStringLiteral("Masz najnowszą wersję"), Tone::ok,
        QStringLiteral("Sprawdź ponownie"), false };
}

void SettingsScreenState::updateRowAction()
{
    // The row is worked out again at the click, so the action follows the present state even if
    // the drawn button is older. Kinds without a button do nothing.
    switch (updateRow().kind) {
    case Kind::checkFailed:
    case Kind::unchecked:
    case Kind::upToDate:
        checkForUpdates();
        break;
    case Kind::downloading:
        installer().cancel();
        break;
    case Kind::downloadFailed:
        // The same offer again, straight away and without the sheet.
        if (const std::optional<AppUpdateInfo>& update = app().availableUpdate())
            installer().downloadAndOpen(update->downloadURL);
        break;
    case Kind::offered:
        app().setActiveSheet(ActiveSheet::update);
        break;
    case Kind::checking:
    case Kind::opening:
        break;
    }
}

void SettingsScreenState::checkForUpdates()
{
    if (isCheckingUpdate_)
        return;
    // Set before the check starts: if the callback ran straight away, setting the flag afterwards
    // would leave the row checking for good.
    isCheckingUpdate_ = true;
    Q_EMIT changed();
    // The check ends in the application state when the screen is gone; only this screen's
    // flags are dropped with it.
    app().checkForUpdates([self = QPointer(this)] {
        if (!self)
            return;
        self->isCheckingUpdate_ = false;
        // Marks the check as finished, not as successful. After a failure updateRow() still shows
        // the error, because it tests for that first.
        self->updateCheckCompleted_ = true;
        Q_EMIT self->changed();
    });
}

void SettingsScreenState::openHelpMail()
{
    if (const std::optional<QUrl> url = MakerPages::supportMail())
        Platform::workspace().openUrl(*url);
}

bool SettingsScreenState::notificationEnabled(Rodzaj rodzaj) const
{
    return PowiadomieniaStanu::czyWlaczone(rodzaj);
}

void SettingsScreenState::setNotificationEnabled(Rodzaj rodzaj, bool enabled)
{
    // The value goes straight to the settings and no copy is kept here, so the signal is what
    // makes a view read it again.
    Platform::settings().setValue(PowiadomieniaStanu::switchKey(rodzaj), enabled);
    Q_EMIT changed();
}

bool SettingsScreenState::telemetryEnabled() const
{
    // A missing key reads as false, so telemetry stays off until it has been switched on.
    return Platform::settings().boolValue(OnboardingState::analyticsOptInKey(), false);
}

void SettingsScreenState::setTelemetryEnabled(bool enabled)
{
    // Only the key: the web-service client reads it before each event it would send.
    Platform::settings().setValue(OnboardingState::analyticsOptInKey(), enabled);
    Q_EMIT changed();
}

bool SettingsScreenState::hasFullDiskAccess() const
{
    return app().hasFullDiskAccess();
}

void SettingsScreenState::requestFullDiskAccess()
{
    // Access is not granted by this call. A later change arrives through fullDiskAccessChanged,
    // which the constructor forwards as changed.
    app().setActiveSheet(ActiveSheet::fdaWarning);
}

bool SettingsScreenState::showsHistory() const
{
    return !journal().entries().isEmpty();
}

QList<SettingsScreenState::HistoryRow> SettingsScreenState::history() const
{
    const QList<CleanupEntry>& entries = journal().entries();
    // One reading of the clock serves all rows, so their relative dates agree with each other.
    const QDateTime now = app().clock().now();
    QList<HistoryRow> rows;
    // Takes the tail of the journal: with 30 entries it starts at index 18 and gives 12 rows. With
    // 5 the difference is negative, and the lower bound of 0 keeps all five.
    for (const CleanupEntry& entry :
        entries.mid(std::max<qsizetype>(0, entries.size() - historyLength))) {
        HistoryRow row;
        row.id = entry.id;
        row.title = moduleTitle(entry.module);
        row.detail = CleanupJournal::relativeLabel(entry.date, now) + QStringLiteral(" · ")
            + ov3Plural(entry.count, QStringLiteral("element"), QStringLiteral("elementy"),
                QStringLiteral("elementów"))
            + QStringLiteral(" · ") + OV3::Format::fileSize(entry.bytes);
        // The first match wins. An entry already undone shows as restored whatever else holds, and
        // one being undone shows its progress instead of a button that could start it twice.
        row.end = entry.undone              ? HistoryRow::End::restored
            : journal().isUndoing(entry.id) ? HistoryRow::End::undoing
            : entry.canUndo()               ? HistoryRow::End::undo
                                            : HistoryRow::End::emptied;
        rows.append(row);
    }
    return rows;
}

QString SettingsScreenState::moduleTitle(const QString& module)
{
    // The modules that write the journal go by their screens' titles.
    const OV3Screen screen = OV3Screens::fromRawValue(module).value_or(OV3Screen::settings);
    // An unknown module name was mapped to the settings screen above, which has no case here, so
    // it gets the general title, as does a known screen outside the list.
    switch (screen) {
    case OV3Screen::junk:
    case OV3Screen::dup:
    case OV3Screen::large:
    case OV3Screen::privacy:
    case OV3Screen::uninstaller:
        return OV3Screens::titlebarTitle(screen);
    default:
        return QStringLiteral("Sprzątanie");
    }
}

void SettingsScreenState::undo(const QUuid& id)
{
    // The toast centre outlives this screen; the outcome is told only where it was asked for.
    QPointer<OV3ToastCenter> toasts(services_.toasts);
    QPointer<CleanupJournal> ownJournal(&journal());
    // Taken at the click, so the toast keeps this place even if the user has moved on when the
    // undo ends.
    const QString place = toasts->place();
    // An entry may count more than it moved (a junk clean counts the files inside each folder
    // it moved): all of it back is its own count, as its row says; part of it is counted in
    // files only where each item moved was one.
    qint64 counted = 0;
    // Both numbers are copied now because the callback may run after this screen is gone; it
    // captures no pointer to it.
    qsizetype items = 0;
    for (const CleanupEntry& entry : journal().entries())
        if (entry.id == id) {
            counted = entry.count;
            items = entry.moved.size();
        }
    const auto tell = [toasts, ownJournal, id, place, counted, items](
                          const QList<CleanupEntry::Moved>& restored) {
        if (!toasts)
            return;
        // Asked when the outcome arrives, so it describes this attempt. Nothing restored and no
        // problem reported is taken to mean that the Trash no longer holds the items.
        const QString problem = ownJournal ? ownJournal->undoProblem(id) : QString();
        // Say one folder was moved and counted as 340 files: restoring it gives 1 of 1 items, so
        // the toast says 340. With 5 files moved as 5 items and 3 back, it says 3 files. With 340
        // files in 4 folders and 2 back, the file count is unknown, so it speaks of 2 items. The
        // empty case is tested first, so an unknown id, with 0 items, never passes for a full
        // restore.
        OV3ToastItem told = restored.isEmpty()
            ? (problem.isEmpty() ? OV3ToastItem(QStringLiteral("Nie udało się przywrócić."),
                   QStringLiteral("Elementów nie ma już w Koszu. Mógł zostać opróżniony."))
                                 : RestoredToast::afterUndo(0, problem))
            : restored.size() == items ? RestoredToast::item(counted)
            : counted == items         ? RestoredToast::item(restored.size())
                                       : RestoredToast::itemsOf(restored.size());
        if (!restored.isEmpty() && !problem.isEmpty())
            told.message = QStringLiteral("Reszta została w Koszu i można ją przywrócić później. ")
                + problem;
        told.place = place;
        toasts->show(std::move(told));
    };
    // An entry undone already, or gone, restores nothing and says so; one being undone
    // tells its own outcome when it ends.
    if (!journal().undoInBackground(id, tell) && !journal().isUndoing(id))
        tell({});
}

QString SettingsScreenState::requirementsDetail()
{
    return QStringLiteral("macOS 13 lub nowszy. Jedna wersja dla Maców z Apple Silicon (M1 i "
                          "nowsze) i Intel. Ten Mac: ")
        + AppLogger::machineArchitecture() + QLatin1Char('.');
}

QString SettingsScreenState::serviceDetail() const
{
    const qint64 total = journal().totalReclaimed();
    // With nothing reclaimed yet, a general sentence replaces the total, so the row never boasts
    // of zero bytes.
    if (total < 1)
        return QStringLiteral("15 lat napraw Maców nauczyło nas: najpierw Kosz, potem usuwanie.");
    return QStringLiteral("Od instalacji Zorbelin odzyskał ") + OV3::Format::fileSize(total)
        + QStringLiteral(". Najpierw Kosz, potem usuwanie.");
}

void SettingsScreenState::reportBug()
{
    services_.reports->setPending(ErrorReportRequest::make(
        ErrorReportRequest::Source::manual, QString(), QStringLiteral("manual")));
}

std::optional<QUrl> SettingsScreenState::supportMailUrl()
{
    return MakerPages::supportMail(
        QStringLiteral("Zorbelin v") + AppVersion::shortVersion() + QStringLiteral(" - pytanie"));
}

void SettingsScreenState::openSupportMail()
{
    // Without a support address there is no URL, and the click does nothing.
    if (const std::optional<QUrl> url = supportMailUrl())
        Platform::workspace().openUrl(*url);
}

QString SettingsScreenState::footerProductLine()
{
    // The text ends in a separator dot, so it reads as the first part of a longer line.
    return QStringLiteral("Zorbelin v") + AppVersion::shortVersion() + QStringLiteral(" · ")
        + MakerPages::companyName() + QStringLiteral(" ·");
}
