#pragma once

#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <optional>

// A newer version offered by the web service. The address is always HTTPS, with a host,
// without user name or password: a reply that breaks this is never stored.
struct AppUpdateInfo {
    // The longest notes kept, in UTF-16 units, far beyond any a release comes with: longer
    // notes are cut at the last line break within it.
    static constexpr qsizetype notesLimit = 64 * 1024;
    // The longest version text taken, far beyond any release's ("10.12.3-beta.4").
    static constexpr qsizetype versionLimit = 32;

    QString latestVersion;
    QUrl downloadURL;
    QString releaseNotes;

    bool operator==(const AppUpdateInfo&) const = default;
};

// What one "check_update" reply says, before it is applied to the state.
struct UpdateCheckOutcome {
    enum class Kind {
        noUpdate,
        update,
        // An update was announced with an unusable version or address.
        invalidUpdate,
        // No usable answer at all.
        failed,
    };

    Kind kind = Kind::failed;
    // Only for Kind::update.
    std::optional<AppUpdateInfo> update;
    // The reply said that this build has no valid key, whatever its success flag says.
    bool configurationMissing = false;

    // A version as the service may give one: letters, digits and ".", "-", "+", starting
    // with a letter or a digit, at most `AppUpdateInfo::versionLimit` long. The text is
    // shown in buttons and titles, so markup, spaces and controls never pass.
    static bool isAcceptableVersion(const QString& version);

    // Empty unless the check failed.
    QString errorMessage() const;

    // success and data are the reply's flag and its whole reply object.
    static UpdateCheckOutcome fromReply(bool success, const std::optional<QJsonObject>& data);
    // "https" in any letter case, a host, no user name, no password.
    static bool isAcceptableDownloadURL(const QUrl& url);
};
