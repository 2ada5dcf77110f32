#pragma once

#include "App/MaintenanceStore.h"
#include "DesignSystem3/Surfaces/OV3InfoBox.h"
#include "DesignSystem3/Theme/OV3Theme.h"

#include <QObject>
#include <QPointer>
#include <QTimeZone>

#include <optional>

// What the maintenance screen knows and does, without drawing: the tasks, snapshots, check
// and repair of the application's maintenance store, and the screen's own view state (the
// risky step whose confirmation is open). Main thread.
class MaintenanceScreenState : public QObject
{
    Q_OBJECT
public:
    struct Services {
        MaintenanceStore* store = nullptr;
        // The Mac's time zone, for the snapshot dates.
        QTimeZone zone = QTimeZone::systemTimeZone();
    };

    // What stands under the internet card's header besides the after-repair box.
    enum class InternetBody { report, nothing, idleHint };

    explicit MaintenanceScreenState(Services services, QObject* parent = nullptr);

    MaintenanceStore& store() const { return *services_.store; }
    OV3::Theme theme() const { return OV3::Theme::autoTheme; }

    // The tasks.
    bool isRunning(MaintenanceTask task) const;
    bool anyTaskRunning() const;
    bool isRunnable(MaintenanceTask task) const;
    QList<MaintenanceTask> recommendedTasks() const;
    // The "ZALECANE" badge: a recommended task this machine has the tool for. One that cannot
    // run here is recommended to no one.
    bool showsRecommended(MaintenanceTask task) const;
    bool runAllEnabled() const;
    // Why the run-all button cannot run anything; none while it can, or while a task runs.
    std::optional<QString> runAllHint() const;
    bool runEnabled(MaintenanceTask task) const;
    std::optional<QString> extraLine(MaintenanceTask task) const;
    // The success line of a task's last outcome, none after a failure or without one.
    std::optional<QString> successLine(MaintenanceTask task) const;
    std::optional<QString> failureText(MaintenanceTask task) const;
    static QString snapshotDate(const QDateTime& date, const QTimeZone& zone);

    // The internet card.
    const std::optional<KrokNaprawy>& potwierdzanyKrok() const { return potwierdzanyKrok_; }
    bool internetBusy() const;
    // None while something runs: the progress line stands there instead.
    std::optional<QString> headerButtonTitle() const;
    QString busyText() const;
    bool headerButtonEnabled() const;
    // "Napraw to" and every risky step's "Wykonaj".
    bool repairEnabled() const;
    InternetBody body() const;
    static OV3InfoTone tone(StanSprawdzenia stan);
    static std::optional<QString> warningLine(KrokNaprawy krok);
    static QString doneLine(KrokNaprawy krok);
    static QString failedLine(KrokNaprawy krok);
    static QString idleHint();

    // Actions.
    void appeared();
    void run(const QList<MaintenanceTask>& tasks);
    void runAll();
    void dismissError(MaintenanceTask task);
    void sprawdzInternet();
    void naprawInternet(const QList<KrokNaprawy>& kroki);
    // "Napraw to": every safe step of the report shown, in one run.
    void naprawBezpieczne();
    void pytajOKrok(KrokNaprawy krok);
    void potwierdzKrok();
    void odrzucKrok();
    void otworzStroneLogowania();

Q_SIGNALS:
    void changed();

private:
    Services services_;
    std::optional<KrokNaprawy> potwierdzanyKrok_;
};
