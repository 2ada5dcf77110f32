#include "Services/Health/BatteryHistory.h"

#include "Foundation/Clock.h"
#include "Services/Core/LogFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace
{

constexpr qint64 longestCountedGapMs = 900'000;

qint64 windowMs()
{
    return std::chrono::milliseconds(BatteryHistory::okno).count();
}

} // namespace

BatteryHistory& BatteryHistory::shared()
{
    static BatteryHistory* const history = new BatteryHistory(
        QDir(LogFiles::folder()).filePath(QStringLiteral("battery-history.json")), Clock::system());
    return *history;
}

BatteryHistory::BatteryHistory(QString plik, const Clock& clock, QObject* parent)
    : QObject(parent)
    , plik_(std::move(plik))
    , clock_(&clock)
{
    QDir().mkpath(QFileInfo(plik_).absolutePath());
    wczytaj();
}

void BatteryHistory::wczytaj()
{
    QFile file(plik_);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return;
    QList<BatteryPoint> points;
    for (const QJsonValue& item : document.array()) {
        const auto point = BatteryPoint::fromJson(item);
        // One bad element discards the whole file, as the standard decoder would.
        if (!point)
            return;
        points.append(*point);
    }
    const QDateTime cutOff = clock_->now().addMSecs(-windowMs());
    QList<BatteryPoint> kept;
    for (const BatteryPoint& point : points)
        if (point.czas >= cutOff)
            kept.append(point);
    punkty_ = kept;
    Q_EMIT punktyChanged();
}

double BatteryHistory::czasNaBaterii(std::optional<QDateTime> od) const
{
    const QDateTime start = od.value_or(clock_->now().addMSecs(-windowMs()));
    qint64 totalMs = 0;
    for (qsizetype i = 0; i + 1 < punkty_.size(); ++i) {
        const BatteryPoint& a = punkty_[i];
        if (a.czas < start || a.naZasilaczu)
            continue;
        const qint64 gap = a.czas.msecsTo(punkty_[i + 1].czas);
        if (gap > 0 && gap < longestCountedGapMs)
            totalMs += gap;
    }
    return double(totalMs) / 1000.0;
}

QList<BatteryPoint> BatteryHistory::punktyLadowania() const
{
    QList<BatteryPoint> starts;
    for (qsizetype i = 0; i + 1 < punkty_.size(); ++i)
        if (!punkty_[i].naZasilaczu && punkty_[i + 1].naZasilaczu)
            starts.append(punkty_[i + 1]);
    return starts;
}
