#include "Services/Health/BatteryHistory.h"

#include "Foundation/Clock.h"
#include "Services/Health/BatteryHistoryFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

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
    static BatteryHistory* const history
        = new BatteryHistory(BatteryHistoryFile::standard(), Clock::system());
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
    const auto points = BatteryHistoryFile::read(plik_);
    if (!points)
        return;
    punkty_ = BatteryHistoryFile::within(*points, clock_->now(), okno);
    Q_EMIT punktyChanged();
}

double BatteryHistory::czasNaBaterii(std::optional<QDateTime> od) const
{
    const QDateTime now = clock_->now();
    const QDateTime start = od.value_or(now.addMSecs(-windowMs()));
    // Walked in time order: a file written while the clock was set back holds the same hours
    // twice, and in file order each would count twice.
    const QList<BatteryPoint> inTime = BatteryHistoryFile::inTimeOrder(punkty_);
    qint64 totalMs = 0;
    for (qsizetype i = 0; i + 1 < inTime.size(); ++i) {
        const BatteryPoint& a = inTime[i];
        const QDateTime& next = inTime[i + 1].czas;
        if (a.czas < start || a.czas >= now || a.naZasilaczu)
            continue;
        const qint64 gap = a.czas.msecsTo(next);
        // Each stretch lies between the start and now, so the total never exceeds them.
        if (gap > 0 && gap < longestCountedGapMs)
            totalMs += a.czas.msecsTo(std::min(next, now));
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
