/*
 * Converts between the history's JSON array and a list of samples, and holds the two list rules
 * its users share, the time window and the time order. Nothing is appended in place: a sample is
 * added by writing the full list again.
 */
#include "Services/Health/BatteryHistoryFile.h"

#include "Platform/OwnFile.h"
#include "Platform/RegularFile.h"

#include "Services/Core/LogFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace BatteryHistoryFile
{

QString standard()
{
    return QDir(LogFiles::folder()).filePath(QStringLiteral("battery-history.json"));
}

std::optional<QList<BatteryPoint>> read(const QString& path)
{
    // Far more points than years of readings leave.
    constexpr qint64 largestHistory = 64 * 1024 * 1024;
    const std::optional<QByteArray> bytes
        = Platform::FileSystem::readRegularFile(path, largestHistory);
    if (!bytes)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &error);
    // An empty array passes and gives an empty list, which callers can tell from the nullopt of a
    // failure.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<BatteryPoint> points;
    for (const QJsonValue& item : document.array()) {
        const auto point = BatteryPoint::fromJson(item);
        if (!point)
            return std::nullopt;
        points.append(*point);
    }
    return points;
}

QList<BatteryPoint> within(
    const QList<BatteryPoint>& samples, const QDateTime& now, std::chrono::milliseconds window)
{
    const QDateTime cutOff = now.addMSecs(-window.count());
    QList<BatteryPoint> kept;
    // Both ends belong to the window: with seven days, a sample exactly seven days old is kept,
    // and so is one dated now.
    for (const BatteryPoint& point : samples)
        if (point.czas >= cutOff && point.czas <= now)
            kept.append(point);
    return kept;
}

QList<BatteryPoint> inTimeOrder(QList<BatteryPoint> samples)
{
    const auto earlier
        = [](const BatteryPoint& a, const BatteryPoint& b) { return a.czas < b.czas; };
    // A list already in order costs one pass and no sort; equal times count as ordered.
    if (!std::is_sorted(samples.cbegin(), samples.cend(), earlier))
        std::stable_sort(samples.begin(), samples.end(), earlier);
    return samples;
}

bool write(const QString& path, const QList<BatteryPoint>& samples)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QJsonArray array;
    for (const BatteryPoint& point : samples)
        array.append(point.toJson());
    // writeOwnFile() hands back the failure, so an empty result means the file was written.
    return !Platform::FileSystem::writeOwnFile(
        path, QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace BatteryHistoryFile
