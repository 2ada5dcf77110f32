/*
 * Builds the files and folders of a pretend Mac on disk for tests. Paths go through resolve(),
 * which picks the fake root or the fake home by the leading slash, then makeFolders() creates the
 * parents, and file() or fileOfSize() writes the contents. The methods for caches, logs, backups,
 * launch jobs, bundles and browser data mostly compose a path and hand it to these. The FakePaths
 * object made in the constructor is shared with whoever calls paths(), so a folder named in it
 * later is seen there too.
 */
#include "support/MacHomeBuilder.h"

#include "support/TestEnvironment.h"

#include "Platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMap>

#include <cerrno>
#include <cstring>

#include <fcntl.h>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

// The folders all derive from dir_, which is declared first and so exists before the body reads
// its path.
MacHomeBuilder::MacHomeBuilder(const QString& userName)
    : dir_(TestEnvironment::root() + QStringLiteral("/mac-XXXXXX"))
    , userName_(userName)
    , paths_(std::make_shared<FakePaths>())
{
    paths_->root = dir_.path();
    paths_->homeFolder = dir_.path() + QStringLiteral("/Users/") + userName_;
    paths_->applicationSupportFolder
        = paths_->homeFolder + QStringLiteral("/Library/Application Support");
    paths_->desktopFolder = paths_->homeFolder + QStringLiteral("/Desktop");
    paths_->temporaryFolder = dir_.path() + QStringLiteral("/tmp");
    // Only named here, not created by the loop below; macTemporaryItem() creates it with the first
    // item.
    paths_->macTemporaryFolder = dir_.path() + QStringLiteral("/private/var/folders/zb/uid501/T");
    for (const QString& path : { paths_->homeFolder, paths_->applicationSupportFolder,
             paths_->desktopFolder, paths_->temporaryFolder })
        QDir().mkpath(path);
}

QString MacHomeBuilder::root() const
{
    return paths_->root;
}

QString MacHomeBuilder::home() const
{
    return paths_->homeFolder;
}

QString MacHomeBuilder::dataFolder() const
{
    // Gives the name only; nothing here creates the folder.
    return paths_->applicationSupportFolder + QStringLiteral("/Orvelune");
}

QString MacHomeBuilder::system(const QString& absoluteMacPath) const
{
    // Plain joining, so the path must bring its own leading slash: "/Library/Caches" becomes
    // <root>/Library/Caches.
    return root() + absoluteMacPath;
}

QString MacHomeBuilder::inHome(const QString& relativePath) const
{
    // QDir::filePath returns an absolute argument unchanged, so the path has to be relative to
    // land in the home.
    return QDir(home()).filePath(relativePath);
}

QString MacHomeBuilder::resolve(const QString& path) const
{
    // An absolute path that this class returned must not be passed in again: it begins with a
    // slash, so the root would be put in front of it a second time.
    return path.startsWith(u'/') ? system(path) : inHome(path);
}

void MacHomeBuilder::makeFolders(const QString& absolute) const
{
    // The Trash is private on a Mac, and the Trash refuses one that is not.
    const QString trash = inHome(QStringLiteral(".Trash"));
    // The slash in the prefix test keeps a sibling such as ".Trash-old" from matching. The home is
    // made first because mkdir creates only the last folder of a path, and the Trash must exist
    // before mkpath below, which would otherwise create it with the default mode.
    if ((absolute == trash || absolute.startsWith(trash + u'/')) && !QFileInfo::exists(trash)) {
        QDir().mkpath(home());
        ::mkdir(QFile::encodeName(trash).constData(), 0700);
    }
    QDir().mkpath(absolute);
}

QString MacHomeBuilder::folder(const QString& path)
{
    const QString absolute = resolve(path);
    makeFolders(absolute);
    return absolute;
}

QString MacHomeBuilder::file(const QString& path, const QByteArray& contents)
{
    const QString absolute = resolve(path);
    makeFolders(QFileInfo(absolute).absolutePath());
    QFile out(absolute);
    // Truncating means a second call for the same path replaces the contents rather than adding to
    // them.
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(contents);
    return absolute;
}

QString MacHomeBuilder::fileOfSize(const QString& path, qint64 bytes)
{
    // Real bytes, not a sparse file, so allocated sizes are what a walker expects.
    const QString absolute = file(path);
    QFile out(absolute);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const QByteArray chunk(64 * 1024, 'z');
        // The last piece is cut to what is left. For 100,000 bytes it writes 65,536, then 34,464,
        // and the count falls below zero, which ends the loop; for 0 bytes the file stays empty.
        for (qint64 left = bytes; left > 0; left -= chunk.size())
            out.write(chunk.constData(), std::min<qint64>(left, chunk.size()));
    }
    return absolute;
}

QString MacHomeBuilder::symlink(const QString& path, const QString& target)
{
    // Only the link's own path is resolved. The target is stored as given, so it may be relative
    // or point at nothing, and an absolute one is not moved below the fake root.
    const QString absolute = resolve(path);
    makeFolders(QFileInfo(absolute).absolutePath());
    ::symlink(target.toUtf8().constData(), absolute.toUtf8().constData());
    return absolute;
}

void MacHomeBuilder::touch(const QString& absolutePath, const QDateTime& modified)
{
    const qint64 ms = modified.toMSecsSinceEpoch();
    timeval times[2];
    // Access and modification time are set alike, split into seconds and microseconds: 1,500 ms
    // gives 1 s and 500,000 µs. lutimes changes a symbolic link itself, not what it points to.
    times[0].tv_sec = times[1].tv_sec = ms / 1000;
    times[0].tv_usec = times[1].tv_usec = (ms % 1000) * 1000;
    ::lutimes(absolutePath.toUtf8().constData(), times);
}

QString MacHomeBuilder::aged(const QString& absolutePath, double days)
{
    // A day is a flat 24 hours, whatever the clock changes, and may be a fraction: 0.5 goes back
    // 43,200,000 ms.
    touch(absolutePath, QDateTime::currentDateTime().addMSecs(-qint64(days * 86'400'000)));
    return absolutePath;
}

QString MacHomeBuilder::cacheFile(const QString& bundle, const QString& relative, qint64 bytes)
{
    // Both values go into one arg() call, which replaces the markers in a single pass, so a "%2"
    // inside the bundle name would stay as it is.
    return fileOfSize(QStringLiteral("Library/Caches/%1/%2").arg(bundle, relative), bytes);
}

QString MacHomeBuilder::containerCacheFile(
    const QString& bundle, const QString& relative, qint64 bytes)
{
    return fileOfSize(
        QStringLiteral("Library/Containers/%1/Data/Library/Caches/%2").arg(bundle, relative),
        bytes);
}

QString MacHomeBuilder::appLog(const QString& folder, const QString& file, qint64 bytes)
{
    // A loose file gets its own form, since an empty folder name would leave a double slash in the
    // path.
    const QString relative = folder.isEmpty()
        ? QStringLiteral("Library/Logs/") + file
        : QStringLiteral("Library/Logs/%1/%2").arg(folder, file);
    return fileOfSize(relative, bytes);
}

QString MacHomeBuilder::crashReport(const QString& relative, bool system, qint64 bytes)
{
    // The leading slash is the whole difference: resolve() puts the first below the root and the
    // second below the home.
    const QString base = system ? QStringLiteral("/Library/Logs/DiagnosticReports/")
                                : QStringLiteral("Library/Logs/DiagnosticReports/");
    return fileOfSize(base + relative, bytes);
}

QString MacHomeBuilder::deviceBackup(const QString& folderName, const DeviceBackup& backup)
{
    using Platform::PlistValue;
    // The local variable hides the method of the same name already in its own initializer, hence
    // this->.
    const QString folder = this->folder(
        QStringLiteral("Library/Application Support/MobileSync/Backup/") + folderName);
    // The folder is absolute by now, and fileOfSize() would put it below the root once more, so
    // the home and its slash are cut off. With the home "/r/Users/tester", 15 characters long, the
    // cut is at 16 and leaves "Library/…".
    fileOfSize(folder.mid(home().size() + 1) + QStringLiteral("/Manifest.db"), backup.bytes);
    const auto format = backup.binary ? Platform::PropertyList::Format::binary
                                      : Platform::PropertyList::Format::xml;
    // Two different cases for a test: without writeInfo there is no Info.plist at all, while with
    // it and no names or date the file still exists and holds only the target type.
    if (backup.writeInfo) {
        PlistValue::Dictionary info;
        if (backup.deviceName)
            info.emplace_back(
                QStringLiteral("Device Name"), PlistValue::string(*backup.deviceName));
        if (backup.productName)
            info.emplace_back(
                QStringLiteral("Product Name"), PlistValue::string(*backup.productName));
        if (backup.lastBackup)
            info.emplace_back(
                QStringLiteral("Last Backup Date"), PlistValue::date(*backup.lastBackup));
        info.emplace_back(
            QStringLiteral("Target Type"), PlistValue::string(QStringLiteral("Device")));
        Platform::PropertyList::writeFile(
            folder + QStringLiteral("/Info.plist"), PlistValue::dictionary(info), format);
    }
    if (backup.snapshotState) {
        const PlistValue status = PlistValue::dictionary(
            { { QStringLiteral("SnapshotState"), PlistValue::string(*backup.snapshotState) },
                { QStringLiteral("IsFullBackup"), PlistValue::boolean(false) } });
        Platform::PropertyList::writeFile(folder + QStringLiteral("/Status.plist"), status, format);
    }
    return folder;
}

QString MacHomeBuilder::download(const QString& name, qint64 bytes, double ageDays)
{
    // Aged last, because writing the file sets its modification time to now.
    return aged(fileOfSize(QStringLiteral("Downloads/") + name, bytes), ageDays);
}

QString MacHomeBuilder::trashItem(const QString& relative, qint64 bytes)
{
    return fileOfSize(QStringLiteral(".Trash/") + relative, bytes);
}

QString MacHomeBuilder::externalVolume(const QString& name, uid_t uid)
{
    // The Trash folder is made as well, but the volume's root is what the caller gets.
    const QString volume = folder(QStringLiteral("/Volumes/") + name);
    folder(QStringLiteral("/Volumes/%1/.Trashes/%2").arg(name).arg(uid));
    return volume;
}

QString MacHomeBuilder::macTemporaryItem(const QString& relative, qint64 bytes, double ageDays)
{
    // The folder in paths_ is already absolute, so this joins and writes directly instead of going
    // through file(), which would add the root again.
    const QString path = paths_->macTemporaryFolder + u'/' + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    if (out.open(QIODevice::WriteOnly))
        out.write(QByteArray(bytes, 't'));
    // Closed before the ageing: bytes still in the buffer would otherwise be written afterwards
    // and bring the modification time back to now.
    out.close();
    return aged(path, ageDays);
}

QString MacHomeBuilder::userCacheFolder()
{
    // Set only on request, so a test that does not call this keeps whatever FakePaths holds by
    // default.
    paths_->macUserCacheFolder = dir_.path() + QStringLiteral("/private/var/folders/zb/uid501/C");
    QDir().mkpath(paths_->macUserCacheFolder);
    return paths_->macUserCacheFolder;
}

QString MacHomeBuilder::userLaunchAgent(const QString& fileName, const LaunchJob& job)
{
    // No leading slash here, so the job lands in the home; the two methods below have one and land
    // in the system's folders.
    return launchJob(QStringLiteral("Library/LaunchAgents/") + fileName, job);
}

QString MacHomeBuilder::systemLaunchAgent(const QString& fileName, const LaunchJob& job)
{
    return launchJob(QStringLiteral("/Library/LaunchAgents/") + fileName, job);
}

QString MacHomeBuilder::launchDaemon(const QString& fileName, const LaunchJob& job)
{
    return launchJob(QStringLiteral("/Library/LaunchDaemons/") + fileName, job);
}

// Each optional entry tells absent from false: runAtLoad set to false writes the key with false,
// while an unset one writes no key. An empty list of arguments, when given, is written as an empty
// array; an empty environment is left out, so an empty dictionary cannot be asked for.
QString MacHomeBuilder::launchJob(const QString& path, const LaunchJob& job)
{
    using Platform::PlistValue;
    PlistValue::Dictionary entries;
    if (job.label)
        entries.emplace_back(QStringLiteral("Label"), PlistValue::string(*job.label));
    if (job.program)
        entries.emplace_back(QStringLiteral("Program"), PlistValue::string(*job.program));
    if (job.programArguments) {
        PlistValue::Array arguments;
        for (const QString& argument : *job.programArguments)
            arguments.push_back(PlistValue::string(argument));
        entries.emplace_back(
            QStringLiteral("ProgramArguments"), PlistValue::array(std::move(arguments)));
    }
    if (!job.environment.isEmpty()) {
        PlistValue::Dictionary environment;
        // QMap iterates in key order, so the variables are written sorted by name, whatever order
        // the test added them in.
        for (auto it = job.environment.begin(); it != job.environment.end(); ++it)
            environment.emplace_back(it.key(), PlistValue::string(it.value()));
        entries.emplace_back(
            QStringLiteral("EnvironmentVariables"), PlistValue::dictionary(std::move(environment)));
    }
    if (job.runAtLoad)
        entries.emplace_back(QStringLiteral("RunAtLoad"), PlistValue::boolean(*job.runAtLoad));
    if (job.keepAlive)
        entries.emplace_back(QStringLiteral("KeepAlive"), PlistValue::boolean(*job.keepAlive));
    if (job.onDemand)
        entries.emplace_back(QStringLiteral("OnDemand"), PlistValue::boolean(*job.onDemand));
    if (job.disabled)
        entries.emplace_back(QStringLiteral("Disabled"), PlistValue::boolean(*job.disabled));
    const QString absolute = file(path,
        Platform::PropertyList::toBytes(PlistValue::dictionary(std::move(entries)),
            job.binary ? Platform::PropertyList::Format::binary
                       : Platform::PropertyList::Format::xml));
    const QByteArray encoded = QFile::encodeName(absolute);
    // The owner is changed only after the contents are written, and the group is kept (-1). The
    // mode comes last because chown can clear set-ID bits; setting it explicitly also makes it
    // independent of the umask.
    if (job.owner)
        ::chown(encoded.constData(), *job.owner, gid_t(-1));
    ::chmod(encoded.constData(), job.mode);
    return absolute;
}

QString MacHomeBuilder::appBundle(const QString& path, const Platform::PlistValue& info)
{
    const QString bundle = folder(path);
    QDir().mkpath(bundle + QStringLiteral("/Contents/MacOS"));
    // A none value gives a bundle without an Info.plist. The MacOS folder stays empty either way:
    // no executable is made.
    if (!info.isNone())
        Platform::PropertyList::writeFile(bundle + QStringLiteral("/Contents/Info.plist"), info,
            Platform::PropertyList::Format::xml);
    return bundle;
}

QString MacHomeBuilder::xprotectBundle(const QString& path, const XProtectBundle& bundle)
{
    const QString resources = folder(path + QStringLiteral("/Contents/Resources"));
    // Points at the optionals instead of copying the contents. Below, *contents is the optional
    // and **contents its bytes, so a value that is present but empty still makes an empty file.
    const std::pair<const char*, const std::optional<QByteArray>*> files[] = {
        { "XProtect.yara", &bundle.rules },
        { "XPScripts.yr", &bundle.scriptRules },
        { "XProtect.meta.plist", &bundle.metadata },
    };
    for (const auto& [name, contents] : files) {
        if (*contents)
            file(path + QStringLiteral("/Contents/Resources/") + QLatin1String(name), **contents);
    }
    // Cutting the suffix off again gives the absolute path of the bundle itself.
    return resources.chopped(QStringLiteral("/Contents/Resources").size());
}

QStringList MacHomeBuilder::safariData(qint64 bytes)
{
    QStringList made;
    // The returned paths keep this order.
    for (const char* path : { "Library/Safari/History.db", "Library/Safari/History.db-wal",
             "Library/Safari/LocalStorage/https_example.pl_0.localstorage",
             "Library/Cookies/Cookies.binarycookies", "Library/Caches/com.apple.Safari/Cache.db" })
        made << fileOfSize(QString::fromLatin1(path), bytes);
    return made;
}

QStringList MacHomeBuilder::chromiumProfile(
    const QString& dataFolder, const QString& profile, const QStringList& entries, qint64 bytes)
{
    // The profile's databases are files; everything else Chromium keeps there is a folder.
    static const QStringList files { QStringLiteral("Network/Cookies"), QStringLiteral("Cookies"),
        QStringLiteral("History"), QStringLiteral("History-wal"), QStringLiteral("History-journal"),
        QStringLiteral("Visited Links"), QStringLiteral("Top Sites"), QStringLiteral("Web Data") };
    QStringList made;
    for (const QString& entry : entries) {
        const QString path = dataFolder + u'/' + profile + u'/' + entry;
        // An entry not in the list above counts as a folder: "History" becomes the file
        // <profile>/History, while "Cache" becomes <profile>/Cache/data_0. The path returned is
        // that of the file inside, not of the folder. A new database entry has to be added to the
        // list, or it is made as a folder.
        made << fileOfSize(files.contains(entry) ? path : path + QStringLiteral("/data_0"), bytes);
    }
    return made;
}

QString MacHomeBuilder::securePreferences(
    const QString& dataFolder, const QString& profile, const QJsonObject& extensions)
{
    // Apart from the extensions, the contents are constant: the values under "protection" and
    // "super_mac" do not change with the settings passed in.
    const QJsonObject preferences {
        { QStringLiteral("extensions"),
            QJsonObject { { QStringLiteral("settings"), extensions },
                { QStringLiteral("ui"),
                    QJsonObject { { QStringLiteral("developer_mode"), false } } } } },
        { QStringLiteral("protection"),
            QJsonObject { { QStringLiteral("macs"), QJsonObject {} } } },
        { QStringLiteral("super_mac"),
            QStringLiteral("3A5F0C1E9B7D2468ACE13579BDF02468ACE13579BDF02468ACE13579BDF0246") },
    };
    return file(dataFolder + u'/' + profile + QStringLiteral("/Secure Preferences"),
        QJsonDocument(preferences).toJson(QJsonDocument::Compact));
}

QStringList MacHomeBuilder::firefoxProfile(
    const QString& folder, const QStringList& entries, bool withCache, qint64 bytes)
{
    // The reverse of chromiumProfile(): here the folders are listed and anything else is a file.
    // "storage/default" becomes storage/default/entry, while "cookies.sqlite" is written under its
    // own name.
    static const QStringList folders { QStringLiteral("sessionstore-backups"),
        QStringLiteral("storage/default"), QStringLiteral("storage/permanent"),
        QStringLiteral("cache2"), QStringLiteral("startupCache"), QStringLiteral("thumbnails") };
    QStringList made;
    const QString profile
        = QStringLiteral("Library/Application Support/Firefox/Profiles/") + folder;
    for (const QString& entry : entries) {
        const QString path = profile + u'/' + entry;
        made << fileOfSize(folders.contains(entry) ? path + QStringLiteral("/entry") : path, bytes);
    }
    // This cache lies below Library/Caches under the same profile name, apart from a "cache2"
    // among the entries, which goes into the profile itself.
    if (withCache)
        made << fileOfSize(
            QStringLiteral("Library/Caches/Firefox/Profiles/%1/cache2/entries/0A1B").arg(folder),
            bytes);
    return made;
}

QStringList MacHomeBuilder::messagesData(qint64 bytes)
{
    return { fileOfSize(QStringLiteral("Library/Messages/chat.db"), bytes),
        fileOfSize(QStringLiteral("Library/Messages/Attachments/3f/03/IMG_0042.HEIC"), bytes) };
}

QStringList MacHomeBuilder::messengerData(const QString& messenger, qint64 bytes)
{
    // The names must match exactly, case included. An unknown one finds an empty list, so nothing
    // is written and an empty list comes back. Slack has two files, so 4,096 bytes each take 8,192
    // in all.
    static const QMap<QString, QStringList> locations {
        { QStringLiteral("Slack"),
            { QStringLiteral("Library/Application Support/Slack/Cache/Cache_Data/data_0"),
                QStringLiteral("Library/Application Support/Slack/logs/browser.log") } },
        { QStringLiteral("Discord"),
            { QStringLiteral("Library/Application Support/discord/Cache/Cache_Data/data_1") } },
        { QStringLiteral("WhatsApp"),
            { QStringLiteral("Library/Caches/net.whatsapp.WhatsApp/Cache.db") } },
        { QStringLiteral("Signal"),
            { QStringLiteral(
                "Library/Application Support/Signal/attachments.noindex/ab/abcdef") } },
        { QStringLiteral("Telegram"),
            { QStringLiteral(
                "Library/Group Containers/6N38VWS5BX.ru.keepcoder.Telegram/stable/media/1.jpg") } },
        { QStringLiteral("Zoom"),
            { QStringLiteral("Documents/Zoom/2024-03-01 Spotkanie/video.mp4") } },
        { QStringLiteral("Teams"),
            { QStringLiteral("Library/Application Support/Microsoft/Teams/Cache/data_0") } },
    };
    QStringList made;
    for (const QString& path : locations.value(messenger))
        made << fileOfSize(path, bytes);
    return made;
}

MacHomeBuilder::Reserved MacHomeBuilder::reservedFileOfSize(const QString& path, qint64 bytes)
{
    // Creates the parents and an empty file, which is then reopened as a descriptor because
    // fallocate needs one.
    const QString absolute = file(path);
    const QByteArray native = QFile::encodeName(absolute);
    const int fd = ::open(native.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    // Holds the error number, or 0 while nothing has failed. It is taken right after each failing
    // call, before close or unlink can overwrite errno.
    int refused = fd < 0 ? errno : 0;
    if (fd >= 0) {
        // posix_fallocate would write zeros where the file system cannot reserve blocks.
        if (::fallocate(fd, 0, 0, off_t(bytes)) != 0)
            refused = errno;
        ::close(fd);
    }
    // The empty refusal is what made() tests. With mode 0, fallocate also raises the file's size,
    // so it reports the full length; a length of 0 is refused as invalid.
    if (refused == 0)
        return { absolute, {} };
    ::unlink(native.constData());
    // The path is still filled in on refusal, though the file is already removed, so callers have
    // to ask made() first.
    return { absolute,
        QStringLiteral("cannot reserve %1 bytes for %2: %3")
            .arg(bytes)
            .arg(absolute, QString::fromLocal8Bit(std::strerror(refused))) };
}
