#pragma once

#include "Services/Updates/PowiadomieniaStanu.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

class AppLogger;
class AppState;
class CleanupJournal;
class ErrorReportCenter;
class OV3ToastCenter;
class QDateTime;
class UpdateInstaller;

// Everything the settings screen shows and does, without drawing: the start-at-login
// switch, the version row and its update row, the switches, the access card, the cleanup
// history with its undo and the help actions. The switches are user defaults, the login item
// is the system's, the update check and the download belong to the application state and the
// update installer, the history to the journal: only the manual check's two flags are its
// own, and they go with the screen.
//
// Main thread.
class SettingsScreenState : public QObject
{
    Q_OBJECT
public:
    struct Services {
        AppState* app = nullptr;
        OV3ToastCenter* toasts = nullptr;
        // The shared objects when none are given.
        UpdateInstaller* installer = nullptr;
        CleanupJournal* journal = nullptr;
        ErrorReportCenter* reports = nullptr;
        AppLogger* logger = nullptr;
    };

    // What the end of the version row shows, the first that holds.
    struct UpdateRow {
        enum class Kind {
            checking,
            checkFailed,
            downloading,
            opening,
            downloadFailed,
            offered,
            unchecked,
            upToDate,
        };
        enum class Tone { ink2, warn, ok };

        Kind kind = Kind::unchecked;
        // Empty when the row shows no text.
        QString status;
        Tone tone = Tone::ink2;
        // The button's title; none when the row has no button.
        std::optional<QString> button;
        // "Pomoc" in place of the retry: this build is not configured for update checks.
        bool helpLink = false;

        bool operator==(const UpdateRow&) const = default;
    };

    struct HistoryRow {
        enum class End { restored, undo, undoing, emptied };

        QUuid id;
        QString title;
        QString detail;
        End end = End::undo;

        bool operator==(const HistoryRow&) const = default;
    };

    static constexpr int historyLength = 12;

    explicit SettingsScreenState(Services services, QObject* parent = nullptr);

    // The screen was shown: the switch reads the login item again.
    void appeared();

    bool launchAtLogin() const { return launchAtLogin_; }
    void setLaunchAtLogin(bool enabled);

    QString versionTitle() const;
    QString versionDetail() const;
    UpdateRow updateRow() const;
    // What the update row's button does.
    void updateRowAction();
    // One manual check at a time; a second call while one runs does nothing.
    void checkForUpdates();
    // "mailto:" the support address, without a subject.
    void openHelpMail();
    static QString shortDate(const QDateTime& date);

    bool notificationEnabled(PowiadomieniaStanu::Rodzaj rodzaj) const;
    void setNotificationEnabled(PowiadomieniaStanu::Rodzaj rodzaj, bool enabled);
    bool telemetryEnabled() const;
    void setTelemetryEnabled(bool enabled);

    bool hasFullDiskAccess() const;
    // The System Settings pane with its guide, through the application state.
    void requestFullDiskAccess();

    bool showsHistory() const;
    // The twelve newest entries, oldest first.
    QList<HistoryRow> history() const;
    static QString moduleTitle(const QString& module);
    // Undoes the entry and tells the user in a toast how many files came back.
    void undo(const QUuid& id);

    static QString requirementsDetail();
    QString serviceDetail() const;
    void reportBug();
    // A new message to the support address, its subject the product and version.
    void openSupportMail();
    static std::optional<QUrl> supportMailUrl();
    static QString footerProductLine();

Q_SIGNALS:
    void changed();

private:
    AppState& app() const { return *services_.app; }
    UpdateInstaller& installer() const { return *services_.installer; }
    CleanupJournal& journal() const { return *services_.journal; }
    AppLogger& logger() const { return *services_.logger; }

    Services services_;
    bool launchAtLogin_ = false;
    bool isCheckingUpdate_ = false;
    bool updateCheckCompleted_ = false;
};
