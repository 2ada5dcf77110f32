/*
 * Turns fixed lists of locations and the browser profiles found on disk into the table of cleaning
 * targets. Fixed rows become targets without a look at the disk, while browser rows are built from
 * the profile folders and entries that exist at that moment. A separate pass then names the
 * browser folders that are there but cannot be opened, since the row builders see those as empty.
 * Both passes must agree on which folder names count as profiles and on how they are shown.
 */
#include "Services/Privacy/PrivacyCleaner.h"

#include "Platform/Paths.h"
#include "Services/FileWalk/FolderListing.h"
#include "Services/FileWalk/RawPath.h"
#include "Services/Privacy/PrivacyMeasure.h"

#include <QSet>

#include <algorithm>

namespace PrivacyCleaner
{

namespace
{

using FileWalk::RawPath::join;
using PrivacyMeasure::exists;
using PrivacyMeasure::isFolder;

// A path starting with a slash belongs under the system root, any other under the home folder. The
// initializer_list merely points at its elements, so rows are kept as constants and passed by
// reference, not copied. A null dangerWarning means there is none.
struct Row {
    PrivacyCategory category;
    const char* name;
    std::initializer_list<const char*> paths;
    bool requiresFDA;
    bool selectedByDefault;
    const char* dangerWarning;
};

// dataFolder is the parent of the profile folders; cacheFolder is one location for the whole
// browser, not for a profile. nameBase starts the row names and the passed-over names alike.
struct ChromiumBrowser {
    PrivacyCategory category;
    const char* nameBase;
    const char* dataFolder;
    const char* cacheFolder;
};

// Both the table and the passed-over check loop over this array, so an entry added here is covered
// by both. Its order is the order of the rows in the table.
const ChromiumBrowser chromiumBrowsers[] = {
    { PrivacyCategory::chrome, "Google Chrome", "Library/Application Support/Google/Chrome",
        "Library/Caches/Google/Chrome" },
    { PrivacyCategory::brave, "Brave", "Library/Application Support/BraveSoftware/Brave-Browser",
        "Library/Caches/BraveSoftware" },
    { PrivacyCategory::edge, "Microsoft Edge", "Library/Application Support/Microsoft Edge",
        "Library/Caches/Microsoft Edge" },
    { PrivacyCategory::opera, "Opera", "Library/Application Support/com.operasoftware.Opera",
        "Library/Caches/com.operasoftware.Opera" },
    { PrivacyCategory::vivaldi, "Vivaldi", "Library/Application Support/Vivaldi",
        "Library/Caches/com.vivaldi.Vivaldi" },
    { PrivacyCategory::arc, "Arc", "Library/Application Support/Arc/User Data",
        "Library/Caches/company.thebrowser.Browser" },
};

// Paths are relative to a profile folder and may reach deeper, as Network/Cookies does. The
// profile folder itself is not a target, so whatever is not named here stays. History-wal and
// History-journal are SQLite side files that can hold recent data, so they are listed beside
// History.
const char* const chromiumProfileEntries[]
    = { "Cache", "Code Cache", "Service Worker", "GPUCache", "Application Cache", "Media Cache",
          "Local Storage", "Session Storage", "IndexedDB", "databases", "File System", "Storage",
          "Shared Dictionary", "Download Service", "Sessions", "Network/Cookies", "Cookies",
          "History", "History-wal", "History-journal", "Visited Links", "Top Sites", "Web Data" };

// The two storage entries are recognised by their exact text in isFirefoxOriginStore. If one were
// respelled here alone, it would be taken as an ordinary entry and go whole, with the extensions'
// data inside it.
const char* const firefoxProfileEntries[] = { "cookies.sqlite", "cookies.sqlite-wal",
    "cookies.sqlite-shm", "webappsstore.sqlite", "webappsstore.sqlite-wal",
    "webappsstore.sqlite-shm", "formhistory.sqlite", "sessionstore-backups", "storage/default",
    "storage/permanent", "cache2", "startupCache", "thumbnails" };

// Carried by the row for the conversation database and not by the one for attachments.
constexpr const char* chatHistoryWarning
    = "Usuwa historię rozmów na zawsze. Z włączoną synchronizacją iMessage w iCloud zniknie też "
      "z iPhone - zostaw odznaczone, jeśli nie masz pewności.";

// Kept apart from laterRows so that table can place it before the other browsers. The row asks for
// full disk access: without that, it is shown as blocked even when none of these paths can be
// seen.
const Row safariRow { PrivacyCategory::safari, "Safari - historia, cookies i dane stron",
    { "Library/Safari/History.db", "Library/Safari/History.db-wal", "Library/Safari/History.db-shm",
        "Library/Safari/Downloads.plist", "Library/Safari/RecentlyClosedTabs.plist",
        "Library/Safari/LastSession.plist", "Library/Safari/SearchDescriptions.plist",
        "Library/Safari/LocalStorage", "Library/Safari/Databases", "Library/Safari/Favicon Cache",
        "Library/Cookies/Cookies.binarycookies", "Library/Caches/com.apple.Safari",
        "Library/Caches/com.apple.Safari.SafeBrowsing", "Library/WebKit/com.apple.Safari",
        "Library/HTTPStorages/com.apple.Safari",
        "Library/Saved Application State/com.apple.Safari.savedState",
        "Library/Containers/com.apple.Safari/Data/Library/Caches",
        "Library/Containers/com.apple.Safari/Data/Library/WebKit",
        "Library/Containers/com.apple.Safari/Data/Library/HTTPStorages",
        "Library/Containers/com.apple.Safari/Data/Library/Safari/LocalStorage",
        "Library/Containers/com.apple.Safari/Data/Library/Safari/Databases" },
    true, true, nullptr };

// One row's location may lie inside another's: DiagnosticReports has its own row and is also below
// Library/Logs. Measuring counts those bytes once, but moving Library/Logs takes the inner folder
// along.
const Row laterRows[] = {
    { PrivacyCategory::messages, "Wiadomości / iMessage - załączniki",
        { "Library/Messages/Attachments", "Library/Messages/Archive/Attachments" }, true, false,
        nullptr },
    { PrivacyCategory::messages, "Wiadomości / iMessage - historia rozmów",
        { "Library/Messages/chat.db", "Library/Messages/chat.db-wal",
            "Library/Messages/chat.db-shm" },
        true, false, chatHistoryWarning },
    { PrivacyCategory::slack, "Slack (pliki tymczasowe - bez historii rozmów)",
        { "Library/Application Support/Slack/Cache", "Library/Application Support/Slack/Code Cache",
            "Library/Application Support/Slack/Service Worker",
            "Library/Application Support/Slack/logs", "Library/Caches/com.tinyspeck.slackmacgap" },
        false, true, nullptr },
    { PrivacyCategory::discord, "Discord (pliki tymczasowe - bez historii rozmów)",
        { "Library/Application Support/discord/Cache",
            "Library/Application Support/discord/Code Cache",
            "Library/Application Support/discord/Service Worker",
            "Library/Caches/com.hnc.Discord" },
        false, true, nullptr },
    { PrivacyCategory::whatsapp, "WhatsApp (pliki tymczasowe)",
        { "Library/Application Support/WhatsApp/Cache", "Library/Caches/WhatsApp",
            "Library/Caches/net.whatsapp.WhatsApp", "Library/Caches/desktop.WhatsApp" },
        false, true, nullptr },
    { PrivacyCategory::signal, "Signal (pliki tymczasowe i załączniki)",
        { "Library/Application Support/Signal/Cache",
            "Library/Application Support/Signal/attachments.noindex",
            "Library/Caches/org.whispersystems.signal-desktop" },
        false, false, nullptr },
    { PrivacyCategory::telegram, "Telegram (pliki tymczasowe)",
        { "Library/Group Containers/6N38VWS5BX.ru.keepcoder.Telegram",
            "Library/Caches/ru.keepcoder.Telegram" },
        false, true, nullptr },
    { PrivacyCategory::zoom, "Zoom (pliki tymczasowe i nagrania)",
        { "Library/Application Support/zoom.us/AutoUpdater", "Library/Caches/us.zoom.xos",
            "Documents/Zoom" },
        false, false, nullptr },
    { PrivacyCategory::teams, "Microsoft Teams (pliki tymczasowe - bez historii rozmów)",
        { "Library/Application Support/Microsoft/Teams/Cache",
            "Library/Application Support/Microsoft/Teams/Code Cache",
            "Library/Application Support/Microsoft/Teams/Service Worker",
            "Library/Caches/com.microsoft.teams" },
        false, true, nullptr },
    { PrivacyCategory::crashReports, "Raporty awarii",
        { "Library/Logs/DiagnosticReports", "/Library/Logs/DiagnosticReports" }, false, true,
        nullptr },
    { PrivacyCategory::diagnosticLogs, "Dzienniki diagnostyczne",
        { "Library/Logs", "Library/Caches/CrashReporter" }, false, true, nullptr },
    { PrivacyCategory::quicklook, "QuickLook (miniatury podglądu plików - odtwarzane na żądanie)",
        { "Library/Caches/com.apple.QuickLookDaemon",
            "Library/Caches/com.apple.quicklook.thumbnailcache" },
        false, true, nullptr },
    { PrivacyCategory::recentDocs, "Ostatnie dokumenty (lista ostatnio otwieranych plików)",
        { "Library/Application Support/com.apple.sharedfilelist" }, false, true, nullptr },
    { PrivacyCategory::spotlight, "Spotlight (indeks wyszukiwania macOS - bezpieczny do usunięcia)",
        { "Library/Metadata/CoreSpotlight" }, false, true, nullptr },
    { PrivacyCategory::downloadHistory,
        "Historia pobierań (rejestr kwarantanny macOS - skąd pochodzi każdy pobrany plik)",
        { "Library/Preferences/com.apple.LaunchServices.QuarantineEventsV2",
            "Library/Preferences/com.apple.LaunchServices.QuarantineEventsV2-journal",
            "Library/Preferences/com.apple.LaunchServices.QuarantineEventsV2-wal",
            "Library/Preferences/com.apple.LaunchServices.QuarantineEventsV2-shm" },
        false, true, nullptr },
};

// A home row under the home folder; the one absolute row under the system root.
QByteArray located(const Platform::Paths& paths, const char* path)
{
    const QString text = QString::fromUtf8(path);
    // For example, "Library/Logs" ends up in the home folder, and
    // "/Library/Logs/DiagnosticReports" below the system root.
    return FileWalk::RawPath::fromText(
        text.startsWith(u'/') ? paths.system(text) : paths.inHome(text));
}

// Paths are added whether or not they exist. The measurement drops missing ones, and needs the
// full list for a row that is hidden by missing disk access.
PrivacyTarget fixedTarget(const Platform::Paths& paths, const Row& row)
{
    PrivacyTarget target;
    target.category = row.category;
    target.name = QString::fromUtf8(row.name);
    for (const char* path : row.paths)
        target.paths << located(paths, path);
    target.requiresFDA = row.requiresFDA;
    target.selectedByDefault = row.selectedByDefault;
    // The measurement tests whether a warning is set at all, so a row without one must leave the
    // field untouched; an empty text could count as a warning and unselect the row.
    if (row.dangerWarning)
        target.dangerWarning = QString::fromUtf8(row.dangerWarning);
    return target;
}

// Callers pass locations they have just found on disk. The fields not set here keep the defaults
// of PrivacyTarget.
PrivacyTarget browserTarget(PrivacyCategory category, QString name, QList<QByteArray> paths)
{
    PrivacyTarget target;
    target.category = category;
    target.name = std::move(name);
    target.paths = std::move(paths);
    target.selectedByDefault = true;
    return target;
}

// Profile names come from disk as bytes; they are shown as text, which may not be UTF-8.
QString shownName(const QByteArray& folderName)
{
    return FileWalk::RawPath::display(folderName);
}

// Gives the entries that exist, in the order of chromiumProfileEntries. An empty result makes
// chromiumProfiles drop the profile.
QList<QByteArray> profilePaths(const QByteArray& dataFolder, const QByteArray& profile)
{
    const QByteArray folder = join(dataFolder, profile);
    QList<QByteArray> found;
    for (const char* entry : chromiumProfileEntries) {
        const QByteArray path = join(folder, entry);
        if (exists(path))
            found << path;
    }
    return found;
}

// A folder of profiles that is a link, or lies behind one, holds none of this browser's.
QList<QByteArray> namesIn(const QByteArray& folder)
{
    const std::optional<Platform::HeldFolder> held = PrivacyMeasure::openFolder(folder);
    if (!held)
        return {};
    // A failed listing gives the same empty list as a folder with nothing in it. Callers that must
    // tell a closed folder from an empty one use unopenable.
    return FileWalk::listNames(held->descriptor(), true).value_or(QList<QByteArray> {});
}

// The space after "Profile" is part of the test: "Profile 1" matches, "Profiles" and "System
// Profile" do not. Other folders in the data folder belong to the browser itself and are not
// searched.
bool isChromiumProfileName(const QByteArray& name)
{
    return name == "Default" || name.startsWith("Profile ") || name == "Guest Profile";
}

// Gives one row per profile when at least two profiles hold something, and otherwise a single row
// for the whole browser, or none.
QList<PrivacyTarget> chromiumProfiles(const Platform::Paths& paths, const ChromiumBrowser& browser)
{
    const QByteArray dataFolder = located(paths, browser.dataFolder);
    // Without the data folder there is no row, even if the cache folder exists.
    if (!exists(dataFolder))
        return {};
    const QByteArray cacheFolder = located(paths, browser.cacheFolder);
    const bool hasCache = exists(cacheFolder);

    QList<QByteArray> names;
    for (const QByteArray& name : namesIn(dataFolder))
        if (isChromiumProfileName(name))
            names << name;
    // The order is by bytes: "Default", "Guest Profile", "Profile 1", "Profile 10", "Profile 2".
    // It also decides which profile comes first and so receives the shared cache below.
    std::sort(names.begin(), names.end());

    QList<std::pair<QByteArray, QList<QByteArray>>> profiles;
    for (const QByteArray& name : names) {
        QList<QByteArray> found = profilePaths(dataFolder, name);
        // Profiles without traces are dropped before the count. "Default" with a history and an
        // empty "Profile 1" make one profile, so the browser gets the single row with no profile
        // name.
        if (!found.isEmpty())
            profiles.append({ name, std::move(found) });
    }

    const QString base = QString::fromUtf8(browser.nameBase);
    QList<PrivacyTarget> rows;
    if (profiles.size() > 1) {
        for (qsizetype i = 0; i < profiles.size(); ++i) {
            QList<QByteArray> rowPaths = profiles[i].second;
            // The cache belongs to the browser as a whole, so it goes to one row alone. With
            // "Default" and "Profile 1", the first row holds the cache and its own entries, the
            // second just its own; adding it to both would count and move it twice.
            if (i == 0 && hasCache)
                rowPaths.prepend(cacheFolder);
            QString name = base;
            name += QStringLiteral(" - ");
            name += shownName(profiles[i].first);
            name += QStringLiteral(" (historia, cookies, pliki tymczasowe)");
            rows << browserTarget(browser.category, name, rowPaths);
        }
        return rows;
    }
    // At most one profile is left here. The row may hold the cache alone, the profile's entries
    // alone or both; with neither, no row is made.
    QList<QByteArray> rowPaths;
    if (hasCache)
        rowPaths << cacheFolder;
    if (!profiles.isEmpty())
        rowPaths << profiles.front().second;
    if (!rowPaths.isEmpty()) {
        QString name = base;
        name += QStringLiteral(" (historia, cookies, pliki tymczasowe i dane stron)");
        rows << browserTarget(browser.category, name, rowPaths);
    }
    return rows;
}

// Firefox keeps every extension's own storage (an ad blocker's settings and lists) and its
// own "chrome" origin beside the sites' data: those origins stay, and the storage folder
// goes as its other origins. A folder that holds neither goes whole, as it always did.
bool firefoxOriginStays(const QByteArray& origin)
{
    // Firefox writes an origin as a folder name with the colon and slashes turned into plus signs,
    // so "moz-extension" and its "://" become "moz-extension+++". A site's folder starts with
    // "https+++" and does not match. "chrome" must match in full.
    return origin.startsWith("moz-extension+++") || origin == "chrome";
}

bool isFirefoxOriginStore(const char* entry)
{
    // qstrcmp compares the characters; == on two const char pointers would compare addresses.
    return qstrcmp(entry, "storage/default") == 0 || qstrcmp(entry, "storage/permanent") == 0;
}

// Adds either the store itself or the origins in it that may go. A store with "chrome" and one
// site adds the site's folder alone, one with just "chrome" adds nothing, and an empty one is
// added whole.
void addFirefoxStore(const QByteArray& store, QList<QByteArray>& found)
{
    QList<QByteArray> origins = namesIn(store);
    if (std::none_of(origins.cbegin(), origins.cend(), firefoxOriginStays)) {
        found << store;
        return;
    }
    std::sort(origins.begin(), origins.end());
    for (const QByteArray& origin : origins)
        if (!firefoxOriginStays(origin))
            found << join(store, origin);
}

// Joins two trees that use the same profile names: the data under Application Support and the
// cache under Caches. A name found in either is enough for a row, so a cache whose profile is gone
// is still offered.
QList<PrivacyTarget> firefoxProfiles(const Platform::Paths& paths)
{
    const QByteArray support = located(paths, "Library/Application Support/Firefox/Profiles");
    const QByteArray caches = located(paths, "Library/Caches/Firefox/Profiles");
    QSet<QByteArray> unique;
    for (const QByteArray& folder : { support, caches })
        for (const QByteArray& name : namesIn(folder))
            unique.insert(name);
    QList<QByteArray> names(unique.begin(), unique.end());
    // A QSet has no fixed order and may differ from run to run; sorting keeps the rows in the same
    // order.
    std::sort(names.begin(), names.end());

    QList<PrivacyTarget> rows;
    for (const QByteArray& name : names) {
        QList<QByteArray> found;
        // The cache location is the profile's folder: a stray file beside the profiles is
        // none, as it is none under Application Support, where no entry lies inside it; nor
        // is a link, which leads to a folder of someone else's choosing.
        const QByteArray cache = join(caches, name);
        if (isFolder(cache))
            found << cache;
        const QByteArray profile = join(support, name);
        for (const char* entry : firefoxProfileEntries) {
            const QByteArray path = join(profile, entry);
            if (!exists(path))
                continue;
            // A store is split here, after the check that it exists, because some of its origins
            // may have to stay. If nothing in it may go, the profile can still end up without a
            // row.
            if (isFirefoxOriginStore(entry))
                addFirefoxStore(path, found);
            else
                found << path;
        }
        if (found.isEmpty())
            continue;
        QString rowName = QStringLiteral("Firefox - ");
        rowName += shownName(name);
        rowName += QStringLiteral(" (cookies, dane stron, pliki tymczasowe)");
        rows << browserTarget(PrivacyCategory::firefox, rowName, found);
    }
    return rows;
}

// A folder that is there and no link, which this user may not open: what it holds cannot
// be known, so it cannot be said to hold nothing.
bool unopenable(const QByteArray& folder)
{
    // The first test is needed because openFolder also fails for a missing folder or a link, and
    // neither is to be reported. It asks through the parent, so it works even when the folder
    // itself is closed.
    return isFolder(folder) && !PrivacyMeasure::openFolder(folder);
}

// The browsers' data folders and profiles that could not be opened, named as their rows.
QStringList passedOverProfiles(const Platform::Paths& paths)
{
    QStringList passedOver;
    for (const ChromiumBrowser& browser : chromiumBrowsers) {
        const QByteArray dataFolder = located(paths, browser.dataFolder);
        const QString base = QString::fromUtf8(browser.nameBase);
        if (unopenable(dataFolder)) {
            // With the data folder closed its profiles cannot be named, so the browser's name
            // stands for all of them. When just a profile is closed, the entry is the browser's
            // name, " - " and the profile's.
            passedOver << base;
            continue;
        }
        QList<QByteArray> names = namesIn(dataFolder);
        std::sort(names.begin(), names.end());
        for (const QByteArray& name : names)
            if (isChromiumProfileName(name) && unopenable(join(dataFolder, name)))
                passedOver << base + QStringLiteral(" - ") + shownName(name);
    }
    const QByteArray firefox = located(paths, "Library/Application Support/Firefox/Profiles");
    // Returning at once is right only while Firefox is the last browser checked; one added below
    // this point would be missed.
    if (unopenable(firefox))
        return passedOver << QStringLiteral("Firefox");
    QList<QByteArray> names = namesIn(firefox);
    std::sort(names.begin(), names.end());
    // No test on the name is needed here: a stray file beside the profiles is no folder, so
    // unopenable answers false for it.
    for (const QByteArray& name : names)
        if (unopenable(join(firefox, name)))
            passedOver << QStringLiteral("Firefox - ") + shownName(name);
    return passedOver;
}

} // namespace

QList<PrivacyTarget> targets()
{
    return table().targets;
}

// The rows and the passed-over names are located from one Paths object, taken at the start. The
// order in which rows are added shows in the listing too, where rows of equal size keep it.
Table table()
{
    const auto paths = Platform::Seam<Platform::Paths>::current();
    Table found;
    // This is a reference into found, so the rows added below are already in the returned value.
    QList<PrivacyTarget>& table = found.targets;
    table << fixedTarget(*paths, safariRow);
    for (const ChromiumBrowser& browser : chromiumBrowsers)
        table << chromiumProfiles(*paths, browser);
    table << firefoxProfiles(*paths);
    for (const Row& row : laterRows)
        table << fixedTarget(*paths, row);
    found.passedOver = passedOverProfiles(*paths);
    return found;
}

} // namespace PrivacyCleaner
