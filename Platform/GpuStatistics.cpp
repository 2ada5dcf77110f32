/*
 * Lists the graphics cards under the DRM folder and turns the busy figure of each into a property
 * dictionary. The folder is scanned anew at each call, and a card without a readable figure still
 * takes its place in the list.
 */
#include "Platform/GpuStatistics.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace Platform
{

template <> std::shared_ptr<GpuStatistics> Seam<GpuStatistics>::makeDefault()
{
    return std::make_shared<LinuxGpuStatistics>();
}

LinuxGpuStatistics::LinuxGpuStatistics(QString drmRoot)
    : drmRoot_(std::move(drmRoot))
{
}

std::optional<QList<PlistValue>> LinuxGpuStatistics::accelerators() const
{
    static const QRegularExpression card(QStringLiteral("^card(\\d+)$"));
    const QDir drm(drmRoot_);
    if (!drm.exists())
        return std::nullopt;
    QList<std::pair<int, QString>> cards;
    // The wildcard lets "card0-HDMI-A-1" through as well; the anchored pattern then keeps "card0"
    // and takes 0 as its number.
    for (const QString& name : drm.entryList(
             { QStringLiteral("card*") }, QDir::Dirs | QDir::System | QDir::NoDotAndDotDot)) {
        const auto match = card.match(name);
        if (match.hasMatch())
            cards.append({ match.captured(1).toInt(), name });
    }
    // Pairs compare by number first, so "card2" comes before "card10".
    std::sort(cards.begin(), cards.end());

    QList<PlistValue> accelerators;
    for (const auto& [number, name] : cards) {
        PlistValue::Dictionary statistics;
        QFile busy(drm.filePath(name + QStringLiteral("/device/gpu_busy_percent")));
        if (busy.open(QIODevice::ReadOnly)) {
            bool ok = false;
            const qint64 percent = busy.readAll().trimmed().toLongLong(&ok);
            // Text that is not a number leaves the entry out, rather than reporting a load of 0.
            if (ok)
                statistics.emplace_back(
                    QStringLiteral("Device Utilization %"), PlistValue::integer(percent));
        }
        accelerators.append(PlistValue::dictionary({ { QStringLiteral("PerformanceStatistics"),
            PlistValue::dictionary(std::move(statistics)) } }));
    }
    return accelerators;
}

} // namespace Platform
