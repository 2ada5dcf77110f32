#include "Platform/Settings.h"

#include <QEvent>
#include <QSettings>

namespace Platform
{

template <> std::shared_ptr<Settings> Seam<Settings>::makeDefault()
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

namespace
{

// QSettings also writes its file from its thread's event loop after a change; here only the
// store's writer does, so that no write runs on the main thread or outside the store's lock.
class WrittenByTheStore : public QSettings
{
public:
    using QSettings::QSettings;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            return true;
        return QSettings::event(event);
    }
};

} // namespace

LinuxSettings::LinuxSettings()
    : LinuxSettings(std::make_unique<WrittenByTheStore>(QSettings::IniFormat, QSettings::UserScope,
        QStringLiteral("Orvelune"), QStringLiteral("Zorbelin")))
{
}

LinuxSettings::LinuxSettings(const QString& iniFile)
    : LinuxSettings(std::make_unique<WrittenByTheStore>(iniFile, QSettings::IniFormat))
{
}

LinuxSettings::LinuxSettings(std::unique_ptr<QSettings> settings)
    : settings_(std::move(settings))
    , writer_([this] { writeWhenChanged(); })
{
}

LinuxSettings::~LinuxSettings()
{
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    wake_.notify_one();
    writer_.join();
}

std::optional<QVariant> LinuxSettings::value(const QString& key) const
{
    std::lock_guard lock(mutex_);
    if (!settings_->contains(key))
        return std::nullopt;
    return settings_->value(key);
}

void LinuxSettings::setValue(const QString& key, const QVariant& value)
{
    {
        std::lock_guard lock(mutex_);
        settings_->setValue(key, value);
        pending_ = true;
    }
    wake_.notify_one();
}

void LinuxSettings::remove(const QString& key)
{
    {
        std::lock_guard lock(mutex_);
        settings_->remove(key);
        pending_ = true;
    }
    wake_.notify_one();
}

void LinuxSettings::flush()
{
    std::lock_guard lock(mutex_);
    settings_->sync();
    pending_ = false;
}

void LinuxSettings::writeWhenChanged()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_ || closing_; });
        if (pending_) {
            pending_ = false;
            settings_->sync();
        }
        if (closing_)
            return;
    }
}

} // namespace Platform
