#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// The listings that pick whole items for the modes that do not take a folder's every file,
// and the two measures of a single item. Read-only; every failure to read is an omission, a
// zero size or a zero age.
class JunkListings
{
public:
    explicit JunkListings(std::function<bool(const QString&)> isProtected);

    // Old items two levels down, and empty first-level folders that are old themselves.
    QStringList stareKopieProgramow(const QString& folder, int minAgeDays) const;
    // The Data/Library/Caches folder of each application container.
    QStringList katalogiCachesWKontenerach(const QString& folder) const;
    // Old regular files of the folder's first level with one of the extensions.
    QStringList stareInstalatory(
        const QString& folder, const QSet<QString>& extensions, int minAgeDays) const;

    // Allocated bytes of a file, a link, or everything below a folder.
    static qint64 sizeOf(const QString& path);
    // Whole minutes since the last modification; 0 when the date cannot be read.
    static qint64 ageInMinutes(const QString& path);

private:
    std::function<bool(const QString&)> isProtected_;
};
