#pragma once

#include <QDBusVariant>
#include <QObject>

#include <atomic>
#include <optional>

namespace Platform
{

// Keeps the settings portal's "enable animations" answer and follows its change signal, so
// a read costs no round trip. Knows nothing when there is no session bus or no portal.
class AccessibilityPortal : public QObject
{
    Q_OBJECT
public:
    AccessibilityPortal();
    std::optional<bool> animations() const;

public Q_SLOTS:
    void settingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);

private:
    std::atomic<bool> known_ = false;
    std::atomic<bool> animations_ = true;
};

} // namespace Platform
