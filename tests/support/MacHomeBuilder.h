#pragma once

#include "support/FakePaths.h"
#include "support/TemporaryFolder.h"

#include "Platform/PropertyList.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include <sys/types.h>

// A fake Mac in a temporary folder of its own: a system root with the home folder at
// <root>/Users/<name>, and the folders the file manager names. Engines see it through
// paths(), which a test installs with Platform::ScopedSeam<Platform::Paths>.
class MacHomeBuilder
{
public:
    explicit MacHomeBuilder(const QString& userName = QStringLiteral("tester"));

    QString root() const;
    QString home() const;
    // Our own per-user data folder, <home>/Library/Application Support/Orvelune.
    QString dataFolder() const;
    std::shared_ptr<FakePaths> paths() const { return paths_; }

    // Absolute path of a macOS system path ("/Library/Caches") inside the fake root.
    QString system(const QString& absoluteMacPath) const;
    // Absolute path of a path relative to the fake home ("Library/Caches").
    QString inHome(const QString& relativePath) const;

    // Each writes below the fake root when the path begins with "/", else below the home,
    // creating parent folders, and returns the absolute path made.
    QString folder(const QString& path);
    QString file(const QString& path, const QByteArray& contents = {});
    QString fileOfSize(const QString& path, qint64 bytes);
    QString symlink(const QString& path, const QString& target);
    // Sets the modification time of an existing path.
    void touch(const QString& absolutePath, const QDateTime& modified);

    // Realistic macOS content. Ages are days before now; sizes are real bytes.

    // Sets the modification time to `days` before now and returns the path.
    QString aged(const QString& absolutePath, double days);
    // ~/Library/Caches/<bundle>/<relative>.
    QString cacheFile(const QString& bundle, const QString& relative, qint64 bytes);
    // ~/Library/Containers/<bundle>/Data/Library/Caches/<relative>.
    QString containerCacheFile(const QString& bundle, const QString& relative, qint64 bytes);
    // ~/Library/Logs/<folder>/<file>, or a loose file of the log folder when folder is empty.
    QString appLog(const QString& folder, const QString& file, qint64 bytes);
    // A crash report in the user's (or the system's) DiagnosticReports folder.
    QString crashReport(const QString& relative, bool system = false, qint64 bytes = 2048);

    struct DeviceBackup {
        std::optional<QString> deviceName;
        std::optional<QString> productName;
        std::optional<QDateTime> lastBackup;
        // Status.plist's SnapshotState; no Status.plist when absent.
        std::optional<QString> snapshotState;
        bool writeInfo = true;
        bool binary = false;
        qint64 bytes = 8192;
    };
    // ~/Library/Application Support/MobileSync/Backup/<folder> with Info.plist and
    // Status.plist as the backup describes.
    QString deviceBackup(const QString& folder, const DeviceBackup& backup);
    // ~/Downloads/<name>, `ageDays` old.
    QString download(const QString& name, qint64 bytes, double ageDays);
    // ~/.Trash/<relative>.
    QString trashItem(const QString& relative, qint64 bytes);
    // <root>/Volumes/<name> with the Trash folder .Trashes/<uid>; returns the volume root.
    QString externalVolume(const QString& name, uid_t uid);
    // An item of the Mac's per-user temporary folder, `ageDays` old.
    QString macTemporaryItem(const QString& relative, qint64 bytes, double ageDays);
    // Names the per-user cache folder (which Linux has not) and creates it.
    QString userCacheFolder();

    // A launchd job's property list. Entries left empty are not written.
    struct LaunchJob {
        std::optional<QString> label {};
        std::optional<QString> program {};
        std::optional<QStringList> programArguments {};
        QMap<QString, QString> environment {};
        std::optional<bool> runAtLoad {};
        std::optional<bool> keepAlive {};
        // The older key that KeepAlive replaced (false: kept alive).
        std::optional<bool> onDemand {};
        // The job's own Disabled key.
        std::optional<bool> disabled {};
        bool binary = false;
        // The file's owner and mode, as a system folder's files are (root, 0644); the test's
        // own user and 0644 when not given.
        std::optional<uid_t> owner {};
        mode_t mode = 0644;
    };
    // <file> in ~/Library/LaunchAgents, /Library/LaunchAgents or /Library/LaunchDaemons.
    QString userLaunchAgent(const QString& fileName, const LaunchJob& job);
    QString systemLaunchAgent(const QString& fileName, const LaunchJob& job);
    QString launchDaemon(const QString& fileName, const LaunchJob& job);
    // A property list of the job anywhere ("/" below the root, else below the home).
    QString launchJob(const QString& path, const LaunchJob& job);

    // An application bundle <path> (ending in ".app") with Contents/MacOS, and
    // Contents/Info.plist holding `info` unless it is a none value.
    QString appBundle(const QString& path, const Platform::PlistValue& info);

    // An XProtect bundle at a macOS path ("/Library/Apple/System/Library/CoreServices/
    // XProtect.bundle"): Contents/Resources with the rule file, the script rules and the
    // metadata list, each written as given and left out when absent.
    struct XProtectBundle {
        std::optional<QByteArray> rules {};
        std::optional<QByteArray> scriptRules {};
        std::optional<QByteArray> metadata {};
    };
    QString xprotectBundle(const QString& path, const XProtectBundle& bundle);

    // Browser and messenger data, each file `bytes` long; every one returns what it made.
    // Safari's history, cookies, local storage and cache.
    QStringList safariData(qint64 bytes = 4096);
    // Entries of a Chromium-family profile ("Cache", "Network/Cookies", "History", …) in
    // <dataFolder>/<profile>; a folder entry holds one file.
    QStringList chromiumProfile(const QString& dataFolder, const QString& profile,
        const QStringList& entries, qint64 bytes);
    // The "Secure Preferences" file of a Chromium-family profile in <dataFolder>/<profile>,
    // holding `extensions` (entries by identifier) under "extensions" → "settings", beside
    // the integrity keys the browser keeps there.
    QString securePreferences(
        const QString& dataFolder, const QString& profile, const QJsonObject& extensions);
    // A Firefox profile folder: the entries ("cookies.sqlite", "storage/default", …) under
    // Application Support, and its cache folder when asked.
    QStringList firefoxProfile(
        const QString& folder, const QStringList& entries, bool withCache, qint64 bytes);
    // Messages' history database and one attachment.
    QStringList messagesData(qint64 bytes = 4096);
    // A messenger's caches where it keeps them: "Slack", "Discord", "WhatsApp", "Signal",
    // "Telegram", "Zoom" or "Teams".
    QStringList messengerData(const QString& messenger, qint64 bytes = 4096);

private:
    QString resolve(const QString& path) const;
    // mkpath, with ~/.Trash made private (0700), as on a Mac, when it is among the folders.
    void makeFolders(const QString& absolute) const;

    TemporaryFolder dir_;
    QString userName_;
    std::shared_ptr<FakePaths> paths_;

public:
    // A file whose blocks are reserved with fallocate(2), never written: sizes too large to
    // write in a test, yet occupying what they say. Either the path made or, when the file
    // system will not reserve them (no support, not enough space), why not; nothing is
    // left behind then.
    struct Reserved {
        QString path;
        QString refusal;
        bool made() const { return refusal.isEmpty(); }
    };
    Reserved reservedFileOfSize(const QString& path, qint64 bytes);
};
