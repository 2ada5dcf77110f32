#include "Platform/Settings.h"

#include <QSettings>

namespace Platform {

template <>
std::shared_ptr<Settings> Seam<Settings>::makeDefault()
{
    return std::make_shared<LinuxSettings>();
}

bool Settings::boolValue(const QString& key, bool whenAbsent) const
{
    const auto stored = value(key);
    return stored ? stored->toBool() : whenAbsent;
}

QString Settings::stringValue(const QString& key, const QString& whenAbsent) const
{
    const auto stored = value(key);
    return stored ? stored->toString() : whenAbsent;
}

LinuxSettings::LinuxSettings()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            QStringLiteral("Orvelune"),
                                            QStringLiteral("Zorbelin")))
{
}

LinuxSettings::LinuxSettings(const QString& iniFile)
    : settings_(std::make_unique<QSettings>(iniFile, QSettings::IniFormat))
{
}

LinuxSettings::~LinuxSettings() = default;

std::optional<QVariant> LinuxSettings::value(const QString& key) const
{
    std::lock_guard lock(mutex_);
    if (!settings_->contains(key))
        return std::nullopt;
    return settings_->value(key);
}

void LinuxSettings::setValue(const QString& key, const QVariant& value)
{
    std::lock_guard lock(mutex_);
    settings_->setValue(key, value);
    settings_->sync();
}

void LinuxSettings::remove(const QString& key)
{
    std::lock_guard lock(mutex_);
    settings_->remove(key);
    settings_->sync();
}

} // namespace Platform
