/*
 * Reads the battery in two ways and tells the screen through changed(). readBattery() logs and
 * lets any outcome replace the stored reading, while refreshTick() runs silently on the clock and
 * stores only a successful one. appeared() sets up both and disappeared() drops the loop.
 */
#include "Views3/Screens/Health/BatteryScreenState.h"

#include "Services/Core/AppLogger.h"

BatteryScreenState::BatteryScreenState(Services services, QObject* parent)
    : QObject(parent)
    , services_(std::move(services))
{
}

BatteryScreenState::~BatteryScreenState() = default;

BatteryTexts::Phase BatteryScreenState::phase() const
{
    return BatteryTexts::phaseOf(info_.has_value(), loading_, didRead_, readUnavailable_);
}

void BatteryScreenState::readBattery()
{
    const QString category = QStringLiteral("health");
    // Set before the signal, so listeners see the read in progress.
    loading_ = true;
    Q_EMIT changed();
    services_.logger->write(
        QStringLiteral("INFO"), category, QStringLiteral("battery health read start"));
    const BatteryReadResult result = services_.read();
    switch (result.kind) {
    case BatteryReadResult::Kind::available:
        info_ = result.info;
        readUnavailable_ = false;
        services_.logger->write(QStringLiteral("INFO"), category,
            QStringLiteral("battery health read done: health=")
                + QString::number(info_->healthPercent()) + u'%');
        break;
    case BatteryReadResult::Kind::absent:
        info_.reset();
        readUnavailable_ = false;
        services_.logger->write(QStringLiteral("INFO"), category,
            QStringLiteral("battery health read: no internal battery"));
        break;
    case BatteryReadResult::Kind::unavailable:
        info_.reset();
        readUnavailable_ = true;
        services_.logger->error(
            QStringLiteral("battery health read: measurement unavailable"), category);
        break;
    }
    // Both flags settle before the second signal, because phase() is worked out from them when the
    // screen refreshes.
    didRead_ = true;
    loading_ = false;
    Q_EMIT changed();
}

void BatteryScreenState::appeared()
{
    // The flags are checked when the callback runs, not when it is queued, as a read may have
    // happened in between.
    services_.clock->after(std::chrono::milliseconds(0), this, [this] {
        if (!didRead_ && !loading_)
            readBattery();
    });
    if (!loop_)
        loop_ = services_.clock->start(refreshInterval, true, [this] { refreshTick(); });
}

void BatteryScreenState::disappeared()
{
    // Leaves loop_ empty, so the next appeared() starts a new one.
    loop_.reset();
}

void BatteryScreenState::refreshTick()
{
    if (loading_)
        return;
    // A failed refresh keeps the last good reading and says nothing.
    const BatteryReadResult result = services_.read();
    if (result.kind != BatteryReadResult::Kind::available)
        return;
    // readUnavailable_ and didRead_ keep what the last logged read set.
    info_ = result.info;
    Q_EMIT changed();
}
