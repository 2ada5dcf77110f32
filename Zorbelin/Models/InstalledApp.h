#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

// One application bundle as the registry found it. The screen, the leftover search and a
// removal run share the same record and refer to it by id; a new scan makes new records
// (new ids) for the same bundles. The path is kept as the file system spells it, so the
// move goes by its bytes even for a name that is not valid UTF-8.
struct InstalledApp {
    QUuid id = QUuid::createUuid();
    // The bundle's path as the listing produced it.
    QByteArray path;
    QString name;
    std::optional<QString> bundleID;
    std::optional<QString> version;
    // Space on disk: the allocated size of everything in it but folders and links.
    qint64 size = 0;
    std::optional<QDateTime> modificationDate;
    bool isAppleSystem = false;

    bool operator==(const InstalledApp&) const = default;
};

using InstalledAppPtr = std::shared_ptr<const InstalledApp>;

// The orders the uninstaller's list can be shown in.
enum class InstalledAppSort { largest, smallest, newest, oldest, nameAscending, nameDescending };

QString rawValue(InstalledAppSort sort);
std::optional<InstalledAppSort> installedAppSortFromRawValue(QStringView raw);

// Whether a comes before b in the order; a strict weak order in which only records with the
// same name and path tie.
bool comesBefore(InstalledAppSort sort, const InstalledApp& a, const InstalledApp& b);
// A new list in the order, records that tie keeping their order.
QList<InstalledAppPtr> sorted(InstalledAppSort sort, QList<InstalledAppPtr> apps);
