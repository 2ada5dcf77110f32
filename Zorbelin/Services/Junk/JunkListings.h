#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

// The listings that pick whole items for the modes that do not take a folder's every file,
// and the two measures of a single item. Read-only; every failure to read is an omission, a
// zero size or a zero age. Paths are the file system's bytes; below each folder named here
// nothing is reached through a link.
class JunkListings
{
public:
    explicit JunkListings(std::function<bool(const QString&)> isProtected);

    // Old items two levels down, and empty first-level folders that are old themselves.
    QList<QByteArray> stareKopieProgramow(const QByteArray& folder, int minAgeDays) const;
    // The Data/Library/Caches folder of each application container. An application owns
    // its container and may make any part of that path a link, so each step is opened from
    // the one before without following one; the visitor gets the folder open.
    void forEachContainerCache(const QByteArray& folder,
        const std::function<void(const QByteArray& path, int cache)>& visit) const;
    QList<QByteArray> katalogiCachesWKontenerach(const QByteArray& folder) const;
    // Old regular files of the folder's first level with one of the extensions.
    QList<QByteArray> stareInstalatory(
        const QByteArray& folder, const QSet<QString>& extensions, int minAgeDays) const;

    // Allocated bytes of a file, a link, or everything below a folder.
    static qint64 sizeOf(const QByteArray& path);
    // Whole minutes since the last modification; 0 when the date cannot be read.
    static qint64 ageInMinutes(const QByteArray& path);

private:
    bool isProtected(const QByteArray& path) const;

    std::function<bool(const QString&)> isProtected_;
};
